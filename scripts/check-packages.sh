#!/bin/sh
# SPDX-License-Identifier: MIT
# Installs the Debian packages that scripts/build-packages.sh made into a fresh Debian 12 root
# (debootstrap, then chroot), builds examples/consumer there against them, runs its programs
# on a sample pass, then purges the packages and the packages they brought, and fails when a
# file is left under /usr that no package owns. Runs as root, through sudo otherwise; needs
# debootstrap (scripts/install-deps.sh --packages) and Debian's package archive.
#
#   scripts/check-packages.sh [BUILD_FOLDER]      (build-deb by default)
#
# The root with the build tools is made once and kept as a tarball, with the packages apt
# fetched, in TESSERA_DEB_CACHE (~/.cache/tessera/debian-12 by default).
set -eu
cd "$(dirname "$0")/.."
src=$(pwd)
build=$(cd "${1:-build-deb}" && pwd)
mirror=${TESSERA_DEB_MIRROR:-http://deb.debian.org/debian}
cache=${TESSERA_DEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/tessera/debian-12}

if [ "$(id -u)" -ne 0 ]; then
    exec sudo TESSERA_DEB_CACHE="$cache" TESSERA_DEB_MIRROR="$mirror" "$0" "$build"
fi

started=$(date +%s)
say() {
    echo "check-packages: [$(($(date +%s) - started)) s] $*"
}

debs=$(ls "$build"/*.deb)
sample="$build/examples/boardingpass.pkpass"
[ -f "$sample" ] || {
    echo "check-packages: no sample pass $sample (build with the examples)" >&2
    exit 1
}

root=$(mktemp -d "${TMPDIR:-/tmp}/tessera-debian-12.XXXXXX")
cleanup() {
    umount "$root/proc" 2>/dev/null || true
    rm -rf "$root"
}
trap cleanup EXIT INT TERM

mkdir -p "$cache/archives"
if [ ! -f "$cache/root.tar.gz" ]; then
    say "making a Debian 12 root with the build tools (once; kept in $cache)"
    debootstrap --variant=minbase --include=cmake,g++,make,pkg-config bookworm "$root/new" "$mirror" \
        >"$cache/debootstrap.log" 2>&1 || {
        tail -20 "$cache/debootstrap.log" >&2
        exit 1
    }
    rm -f "$root/new/var/cache/apt/archives/"*.deb
    tar -C "$root/new" -czf "$cache/root.tar.gz.part" .
    mv "$cache/root.tar.gz.part" "$cache/root.tar.gz"
    rm -rf "$root/new"
fi
say "unpacking the root"
tar -C "$root" -xzf "$cache/root.tar.gz"
mount -t proc proc "$root/proc" 2>/dev/null || true
cp /etc/resolv.conf "$root/etc/resolv.conf"
# No services start in the root (the packages' dependencies bring some).
printf '#!/bin/sh\nexit 101\n' >"$root/usr/sbin/policy-rc.d"
chmod 755 "$root/usr/sbin/policy-rc.d"
cp "$cache/archives/"*.deb "$root/var/cache/apt/archives/" 2>/dev/null || true
mkdir -p "$root/check/debs"
cp $debs "$root/check/debs/"
cp -r "$src/examples/consumer" "$root/check/consumer"
cp "$sample" "$root/check/sample.pkpass"
in_root() {
    chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/check/home LANG=C.UTF-8 \
        DEBIAN_FRONTEND=noninteractive QT_QPA_PLATFORM=offscreen "$@"
}
in_root mkdir -p /check/home
in_root sh -c 'find /usr | LC_ALL=C sort >/check/usr-before.txt'
# Runs a command in the root with its output in /check/LOG, shown when it fails.
logged() {
    log=$1
    shift
    in_root "$@" >"$root/check/$log" 2>&1 || {
        tail -30 "$root/check/$log" >&2
        echo "check-packages: failed: $*" >&2
        exit 1
    }
}

say "installing the packages"
names=""
for deb in $debs; do
    names="$names $(dpkg-deb -f "$deb" Package)"
done
logged update.log apt-get update
logged install.log sh -c 'apt-get install -y --no-install-recommends /check/debs/*.deb'
cp -n "$root/var/cache/apt/archives/"*.deb "$cache/archives/" 2>/dev/null || true

say "building examples/consumer against them"
major=$(grep '^TESSERA_QT_MAJOR_VERSION:' "$build/CMakeCache.txt" | cut -d= -f2)
logged configure.log cmake -S /check/consumer -B /check/consumer-build -DTESSERA_QT_MAJOR="$major"
logged build.log cmake --build /check/consumer-build
for program in consumer render-consumer network-consumer store-consumer; do
    [ -x "$root/check/consumer-build/$program" ] || continue
    in_root sh -c "cd /check/home && /check/consumer-build/$program /check/sample.pkpass" \
        >"$root/check/$program.txt" 2>&1 || {
        echo "check-packages: $program failed:" >&2
        cat "$root/check/$program.txt" >&2
        exit 1
    }
done
version=$(grep '^CMAKE_PROJECT_VERSION:' "$build/CMakeCache.txt" | cut -d= -f2)
grep -qx "tessera: $version" "$root/check/consumer.txt" || {
    echo "check-packages: the consumer printed" >&2
    cat "$root/check/consumer.txt" >&2
    exit 1
}
if in_root test -x /usr/bin/tessera; then
    in_root tessera --version >/dev/null
fi

say "purging the packages"
# shellcheck disable=SC2086
logged purge.log dpkg --purge $names
logged autoremove.log apt-get autoremove --purge -y
in_root sh -c 'find /usr | LC_ALL=C sort >/check/usr-after.txt'
left=$(LC_ALL=C comm -13 "$root/check/usr-before.txt" "$root/check/usr-after.txt")
unowned=""
for path in $left; do
    in_root dpkg -S "$path" >/dev/null 2>&1 || unowned="$unowned $path"
done
if [ -n "$unowned" ]; then
    echo "check-packages: left under /usr after purging, owned by no package:" >&2
    printf '  %s\n' $unowned >&2
    exit 1
fi
say "installed, used and purged cleanly:$names"
