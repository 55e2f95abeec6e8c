#!/bin/sh
# Installs the Debian packages needed to build Tessera and, with --tests, to run its tests.
# Runs apt-get directly as root, through sudo otherwise; installs only what is missing.
set -eu

packages="cmake make g++ pkg-config qtbase5-dev libzip-dev libicu-dev libzxing-dev qtdeclarative5-dev libssl-dev"
for arg in "$@"; do
    case "$arg" in
    --tests) packages="$packages qml-module-qtquick2 qml-module-qtquick-window2 qt6-declarative-dev qml6-module-qtquick qml6-module-qtquick-window poppler-utils" ;;
    --sanitizers) ;; # gcc's sanitizer runtimes come with g++ (libasan, libubsan, libtsan)
    --benchmarks) packages="$packages libbenchmark-dev python3" ;;
    --fuzzers) packages="$packages clang libclang-rt-14-dev" ;;
    *) echo "usage: $0 [--tests] [--sanitizers] [--benchmarks] [--fuzzers]" >&2; exit 2 ;;
    esac
done

missing=""
for package in $packages; do
    dpkg-query -W -f '${Status}' "$package" 2>/dev/null | grep -q "install ok installed" \
        || missing="$missing $package"
done
[ -z "$missing" ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
    as_root=""
else
    as_root="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$as_root apt-get update
# shellcheck disable=SC2086
$as_root apt-get install -y --no-install-recommends $missing
