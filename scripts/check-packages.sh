#!/bin/sh
# SPDX-License-Identifier: MIT
# Installs the Debian packages that scripts/build-packages.sh made into a fresh Debian 12 root
# (debootstrap, then chroot), builds examples/consumer there against them, runs its programs
# on a sample pass, then purges them and fails when a
# file is left under /usr that no package owns. Runs as root, through sudo otherwise; needs
# debootstrap (scripts/install-deps.sh --packages) and Debian's package archive.
#
#   scripts/check-packages.sh [BUILD_FOLDER]                     (build-deb by default)
#   scripts/check-packages.sh --if-possible [BUILD_FOLDER]
#   scripts/check-packages.sh --quick [BUILD_FOLDER...]
#
# Besides the consumer, the full check does what a user of the desktop does: the thumbnailer
# run from its entry's Exec line as a file manager fills it in, the file types and their
# default application as xdg-mime tells them, the viewer's help without a display and the
# viewer opening a pass, `tessera ics` of the event ticket, and examples/qml-only under Qt's
# qml runner against the installed module.
#
# --if-possible, for CI: the full check where it can run, that is as root (or through sudo
# without a password), with debootstrap or a cached root, and with the mirror answering;
# otherwise it prints "check-packages: SKIPPED ..." with the reason and exits 0. Once it runs,
# any failure fails. TESSERA_FULL_PACKAGE_CHECK=required turns a skip into a failure.
#
# --quick, for CI: no Debian root and no network. The packages of all the folders given (the
# Qt 6 and the Qt 5 ones, say) go into one empty dpkg database (dpkg --root, dependencies not
# installed), which shows that they install together without a file in two packages, that
# each holds what it should, and that purging them leaves nothing.
# The root with the build tools is made once and kept as a tarball, with the packages apt
# fetched, in TESSERA_DEB_CACHE (~/.cache/tessera/debian-12 by default).
set -eu
cd "$(dirname "$0")/.."
src=$(pwd)
quick=""
possible=""
if [ "${1:-}" = "--quick" ]; then
    quick=--quick
    shift
elif [ "${1:-}" = "--if-possible" ]; then
    possible=--if-possible
    shift
fi
# Tells why the full check cannot run here: a skip, or a failure where it is required.
cannot() {
    if [ "${TESSERA_FULL_PACKAGE_CHECK:-}" = required ]; then
        echo "check-packages: failed: the full check cannot run: $*" >&2
        exit 1
    fi
    echo "check-packages: SKIPPED the full check in a fresh Debian 12 root: $*"
    exit 0
}
[ $# -gt 0 ] || set -- build-deb
folders=""
for folder in "$@"; do
    folders="$folders $(cd "$folder" && pwd)"
done
build=$(cd "$1" && pwd)
mirror=${TESSERA_DEB_MIRROR:-http://deb.debian.org/debian}
cache=${TESSERA_DEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/tessera/debian-12}

if [ "$(id -u)" -ne 0 ]; then
    if [ -n "$possible" ] && ! sudo -n true 2>/dev/null; then
        cannot "not root, and sudo asks for a password"
    fi
    # shellcheck disable=SC2086
    exec sudo TESSERA_DEB_CACHE="$cache" TESSERA_DEB_MIRROR="$mirror" \
        TESSERA_FULL_PACKAGE_CHECK="${TESSERA_FULL_PACKAGE_CHECK:-}" "$0" $quick $possible $folders
fi
if [ -n "$possible" ]; then
    if [ ! -f "$cache/root.tar.gz" ] && ! command -v debootstrap >/dev/null; then
        cannot "no debootstrap (scripts/install-deps.sh --packages) and no root in $cache"
    fi
    # debootstrap's own downloader; one short try, so that a machine without the network
    # learns it at once.
    command -v wget >/dev/null || cannot "no wget"
    wget -q -T 20 -t 1 -O /dev/null "$mirror/dists/bookworm/Release" \
        || cannot "$mirror/dists/bookworm/Release does not answer (no network?)"
fi

started=$(date +%s)
say() {
    echo "check-packages: [$(($(date +%s) - started)) s] $*"
}

if [ -n "$quick" ]; then
    # shellcheck disable=SC2086
    debs=$(for folder in $folders; do ls "$folder"/*.deb; done)
else
    debs=$(ls "$build"/*.deb)
fi
names=""
for deb in $debs; do
    names="$names $(dpkg-deb -f "$deb" Package)"
done

if [ -n "$quick" ]; then
    root=$(mktemp -d "${TMPDIR:-/tmp}/tessera-dpkg-root.XXXXXX")
    # A signal ends the script, and the end cleans up.
    trap 'rm -rf "$root"' EXIT
    trap 'exit 1' INT TERM
    mkdir -p "$root/var/lib/dpkg/updates" "$root/var/lib/dpkg/info" "$root/var/log"
    touch "$root/var/lib/dpkg/status"
    # The maintainer scripts run outside the root: the library packages' do nothing.
    dpkg_root() {
        dpkg --root="$root" --force-depends --force-script-chrootless "$@" >"$root/dpkg.log" 2>&1 || {
            tail -30 "$root/dpkg.log" >&2
            echo "check-packages: failed: dpkg $*" >&2
            exit 1
        }
    }
    # shellcheck disable=SC2086
    dpkg_root --install $debs
    # What each kind of package must hold (shell patterns below the root).
    for deb in $debs; do
        package=$(dpkg-deb -f "$deb" Package)
        case "$package" in
        lib*-dev) wanted="usr/include/Tessera*/Tessera/*.h usr/lib/*/libTessera*.so usr/lib/*/pkgconfig/Tessera*.pc usr/lib/*/cmake/Tessera*/*Targets.cmake" ;;
        lib*) wanted="usr/lib/*/libTessera*.so.*" ;;
        tessera-qml-*) wanted="usr/lib/*/qt*/qml/Tessera/qmldir usr/lib/*/qt*/qml/Tessera/libtesseraqmlplugin.so" ;;
        tessera-tool) wanted="usr/bin/tessera" ;;
        tessera-thumbnailer) wanted="usr/bin/tessera-thumbnailer usr/share/thumbnailers/tessera.thumbnailer usr/share/mime/packages/tessera.xml" ;;
        tessera-viewer) wanted="usr/bin/tessera-viewer usr/share/applications/*.desktop usr/share/metainfo/*.metainfo.xml usr/share/icons/hicolor/scalable/apps/*.svg" ;;
        *) wanted="" ;;
        esac
        files=$(dpkg --root="$root" -L "$package" | sed 's,^/,,')
        for pattern in $wanted "usr/share/doc/$package/copyright" "usr/share/doc/$package/changelog.Debian.gz"; do
            found=""
            for file in $files; do
                # shellcheck disable=SC2254
                case "$file" in $pattern) [ -e "$root/$file" ] && found=yes ;; esac
            done
            [ -n "$found" ] || {
                echo "check-packages: $package has no $pattern" >&2
                exit 1
            }
        done
    done
    if find "$root/usr" -name '*_p.h' | grep -q .; then
        echo "check-packages: internal headers packaged" >&2
        exit 1
    fi
    # shellcheck disable=SC2086
    dpkg_root --purge $names
    if [ -d "$root/usr" ] && [ -n "$(find "$root/usr" ! -type d)" ]; then
        echo "check-packages: left under /usr after purging:" >&2
        find "$root/usr" ! -type d >&2
        exit 1
    fi
    echo "check-packages: installed together and purged cleanly (dpkg --root):$names"
    exit 0
fi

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
trap cleanup EXIT
trap 'exit 1' INT TERM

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
# shellcheck disable=SC2086
cp $debs "$root/check/debs/"
cp -r "$src/examples/consumer" "$root/check/consumer"
cp "$sample" "$root/check/sample.pkpass"
# The desktop's part: a sample of each file type, the event ticket for the calendar, and the
# QML-only example as a user copies it.
mkdir -p "$root/check/passes" "$root/check/qml-only"
cp "$build/examples/"*.pkpass "$root/check/passes/"
cp "$src/examples/qml-only/main.qml" "$root/check/qml-only/"
in_root() {
    chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/check/home LANG=C.UTF-8 \
        DEBIAN_FRONTEND=noninteractive QT_QPA_PLATFORM=offscreen "$@"
}
in_root mkdir -p /check/home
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
logged update.log apt-get update
# What a desktop has beside our packages: the MIME and desktop-entry tools a file manager's
# "Open with" reads.
extras=""
if ls "$root/check/debs/"tessera-viewer_*.deb >/dev/null 2>&1; then
    extras="xdg-utils libfile-mimeinfo-perl desktop-file-utils"
fi
logged install.log sh -c "apt-get install -y --no-install-recommends /check/debs/*.deb $extras"
cp -n "$root/var/cache/apt/archives/"*.deb "$cache/archives/" 2>/dev/null || true

say "building examples/consumer against them"
major=$(grep '^TESSERA_QT_MAJOR_VERSION:' "$build/CMakeCache.txt" | cut -d= -f2)
logged configure.log cmake -S /check/consumer -B /check/consumer-build -DTESSERA_QT_MAJOR="$major"
logged build.log cmake --build /check/consumer-build
for program in consumer render-consumer network-consumer store-consumer calendar-consumer; do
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
in_root mkdir -p /check/out

# A file manager's thumbnail: the entry's Exec line with its fields filled in, run without a
# display as a file manager's sandbox does.
entry=/usr/share/thumbnailers/tessera.thumbnailer
if in_root test -f "$entry"; then
    say "the thumbnailer as a file manager runs it"
    exec_line=$(sed -n 's/^Exec=//p' "$root$entry")
    command=$(printf '%s\n' "$exec_line" | sed -e 's,%s,256,g' -e 's,%i,/check/sample.pkpass,g' \
        -e 's,%o,/check/out/thumbnail.png,g')
    # shellcheck disable=SC2086 # split into words as the file manager splits the line
    logged thumbnailer.log env -u QT_QPA_PLATFORM $command
    magic=$(od -An -tx1 -N8 "$root/check/out/thumbnail.png" | tr -d ' \n')
    [ "$magic" = 89504e470d0a1a0a ] || {
        echo "check-packages: the thumbnailer ($command) made no PNG" >&2
        exit 1
    }
fi

# The file types and who opens them, as the desktop's own tools tell.
if in_root test -x /usr/bin/tessera-viewer; then
    say "the file types, their application and the viewer"
    logged mime.log update-mime-database /usr/share/mime
    logged desktop.log update-desktop-database /usr/share/applications
    for kind in pkpass pkpasses; do
        cp "$sample" "$root/check/out/sample.$kind"
        type=$(in_root xdg-mime query filetype "/check/out/sample.$kind")
        [ "$type" = "application/vnd.apple.$kind" ] || {
            echo "check-packages: xdg-mime takes sample.$kind for \"$type\"" >&2
            exit 1
        }
        application=$(in_root xdg-mime query default "$type")
        [ "$application" = org.tessera.Viewer.desktop ] || {
            echo "check-packages: xdg-mime opens $type with \"$application\"" >&2
            exit 1
        }
    done
    logged viewer-help.log env -u QT_QPA_PLATFORM tessera-viewer --help
    grep -q -- '--help' "$root/check/viewer-help.log" || {
        echo "check-packages: tessera-viewer --help printed no help" >&2
        cat "$root/check/viewer-help.log" >&2
        exit 1
    }
    # The viewer opening a pass with what its package brings (the QML modules of its screens).
    logged viewer.log env QT_QUICK_BACKEND=software tessera-viewer --store /check/out/store \
        --screenshot /check/out/viewer.png /check/sample.pkpass
fi

# The tool's calendar file of an event ticket.
if in_root test -x /usr/bin/tessera && in_root test -f /check/passes/eventticket.pkpass; then
    say "tessera ics of the event ticket"
    logged ics.log tessera ics /check/passes/eventticket.pkpass -o /check/out/event.ics
    for line in BEGIN:VCALENDAR BEGIN:VEVENT DTSTART END:VCALENDAR; do
        grep -q "^$line" "$root/check/out/event.ics" || {
            echo "check-packages: tessera ics wrote no $line:" >&2
            cat "$root/check/out/event.ics" >&2
            exit 1
        }
    done
fi

# The QML-only example against the installed module (Qt's own import path, nothing set), with
# Qt's QML runner and the Qt Quick modules it imports, installed after the viewer's check so
# that they make up for nothing its package lacks (Qt 6's QtQuick needs QtQml's worker scripts).
qml=""
case "$names" in
*tessera-qml-qt6*)
    qml=/usr/lib/qt6/bin/qml
    runner="qml-qt6 qml6-module-qtquick qml6-module-qtquick-window qml6-module-qtqml-workerscript"
    ;;
*tessera-qml-qt5*)
    qml=/usr/lib/qt5/bin/qml
    runner="qml qml-module-qtquick2 qml-module-qtquick-window2"
    ;;
esac
if [ -n "$qml" ]; then
    say "the QML-only example with $qml"
    # shellcheck disable=SC2086 # a list of packages
    logged runner.log apt-get install -y --no-install-recommends $runner
    cp -n "$root/var/cache/apt/archives/"*.deb "$cache/archives/" 2>/dev/null || true
    logged qml-only.log env QT_QUICK_BACKEND=software "$qml" /check/qml-only/main.qml -- \
        /check/passes --list
    for line in boardingpass.pkpass eventticket.pkpass "card: ready"; do
        grep -q "$line" "$root/check/qml-only.log" || {
            echo "check-packages: the QML-only example printed no \"$line\":" >&2
            cat "$root/check/qml-only.log" >&2
            exit 1
        }
    done
fi

say "purging the packages"
# shellcheck disable=SC2086
in_root dpkg-query -L $names | LC_ALL=C sort -u >"$root/check/ours.txt"
# shellcheck disable=SC2086
logged purge.log dpkg --purge $names
# Of what our packages held, only folders that other packages own may stay; nothing named
# after us may be left anywhere under /usr (made by a script or a trigger, say).
# shellcheck disable=SC2016 # expanded by the shell in the root
in_root sh -c 'dpkg-query -L $(dpkg-query -W -f "\${Package} ") 2>/dev/null | LC_ALL=C sort -u >/check/owned.txt'
left=""
while read -r path; do
    if [ -e "$root$path" ] || [ -L "$root$path" ]; then
        grep -qxF "$path" "$root/check/owned.txt" || left="$left$path
"
    fi
done <"$root/check/ours.txt"
left="$left$(in_root find /usr -iname '*tessera*')"
if [ -n "$left" ]; then
    echo "check-packages: left under /usr after purging, owned by no package:" >&2
    echo "$left" >&2
    exit 1
fi
say "installed, used and purged cleanly:$names"
