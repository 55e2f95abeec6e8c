#!/bin/sh
# SPDX-License-Identifier: MIT
# Installs the Debian 12 packages needed to build Tessera for one Qt major (--qt6, the
# default, or --qt5) and, with the options below, to run its tests and tools around it.
# Runs apt-get directly as root, through sudo otherwise; installs only what is missing.
#
#   scripts/install-deps.sh [--qt6|--qt5] [--tests] [--sanitizers] [--benchmarks] [--fuzzers]
#                           [--docs] [--format] [--workflow] [--abi] [--tidy] [--packages]
set -eu

usage() {
    echo "usage: $0 [--qt6|--qt5] [--tests] [--sanitizers] [--benchmarks] [--fuzzers] [--docs] [--format] [--workflow] [--abi] [--tidy] [--packages]" >&2
    exit 2
}

major=6
options=""
for arg in "$@"; do
    case "$arg" in
    --qt6) major=6 ;;
    --qt5) major=5 ;;
    --tests | --sanitizers | --benchmarks | --fuzzers | --docs | --format | --workflow | --abi | --tidy | --packages) options="$options $arg" ;;
    *) usage ;;
    esac
done

packages="cmake make g++ pkg-config libzip-dev libicu-dev libssl-dev libzxing-dev"
# The calendar library writes iCalendar with libical (which brings tzdata for its time zones).
packages="$packages libical-dev"
# qt6-base-dev brings its tools (moc) and the OpenGL headers that Qt6Gui's package wants; the
# declarative packages are for the QML module and the viewer (the -tools ones write its type
# information with qmlplugindump, which loads QtQml.Models, and run qmllint and the qml tool);
# the SQLite driver of Qt SQL is the pass store's database.
case $major in
6) packages="$packages qt6-base-dev qt6-declarative-dev qt6-declarative-dev-tools qml6-module-qtqml-models libqt6sql6-sqlite" ;;
5) packages="$packages qtbase5-dev qtdeclarative5-dev qtdeclarative5-dev-tools libqt5sql5-sqlite" ;;
esac
# lrelease compiles the catalogues in translations/; the -dev packages hold its CMake package.
case $major in
6) packages="$packages qt6-l10n-tools qt6-tools-dev" ;;
5) packages="$packages qttools5-dev-tools qttools5-dev" ;;
esac
for option in $options; do
    case "$option" in
    # The QML module's test loads QtQuick and its windows; the render tests read PDFs; the
    # replay tests of the fuzz targets write their seeds with Python; the desktop files are
    # checked by the desktop's own validators and MIME database; qml-qt6 and qml run the
    # QML-only example.
    --tests)
        case $major in
        6) packages="$packages qml6-module-qtquick qml6-module-qtquick-window qml6-module-qtqml-workerscript qml-qt6" ;;
        5) packages="$packages qml-module-qtquick2 qml-module-qtquick-window2 qml" ;;
        esac
        # Qt's own catalogues: the programs' tests check Qt's texts in German.
        case $major in
        6) packages="$packages qt6-translations-l10n" ;;
        5) packages="$packages qttranslations5-l10n" ;;
        esac
        packages="$packages poppler-utils python3 desktop-file-utils appstream shared-mime-info"
        ;;
    --sanitizers) ;; # gcc's sanitizer runtimes come with g++ (libasan, libubsan, libtsan)
    --benchmarks) packages="$packages libbenchmark-dev python3" ;;
    --fuzzers) packages="$packages clang libclang-rt-14-dev python3" ;;
    --docs) packages="$packages doxygen" ;;
    --format) packages="$packages clang-format-14" ;;
    --workflow) packages="$packages python3 python3-yaml" ;; # .ci/check-workflow.py
    --abi) packages="$packages abigail-tools" ;; # abidw and abidiff for scripts/check-abi.sh
    # clang-tidy-14 brings run-clang-tidy-14, a Python script.
    --tidy) packages="$packages clang-tidy-14 python3" ;;
    # scripts/build-packages.sh: cpack's dependency list (dpkg-shlibdeps, file), Debian's build
    # flags, lintian; scripts/check-packages.sh: debootstrap.
    --packages) packages="$packages dpkg-dev file lintian debootstrap" ;;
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
