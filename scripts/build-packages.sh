#!/bin/sh
# SPDX-License-Identifier: MIT
# Builds Tessera's Debian packages: a Release build for /usr into build-deb/ (build-deb-qt5/
# with --qt5) with Debian's hardening flags, cpack's DEB generator (cmake/Packaging.cmake),
# then lintian over the .deb files; any lintian error fails. Needs
# scripts/install-deps.sh --packages (and --qt5 for the Qt 5 packages).
#
#   scripts/build-packages.sh [--qt5] [extra cmake arguments]
set -eu
cd "$(dirname "$0")/.."

major=6
build="build-deb"
if [ "${1:-}" = "--qt5" ]; then
    major=5
    build="build-deb-qt5"
    shift
fi
jobs=${TESSERA_JOBS:-3}

# CFLAGS, CXXFLAGS and LDFLAGS as Debian builds its own packages (hardening, optimisation);
# CMake reads them when it first configures the build folder.
eval "$(dpkg-buildflags --export=sh)"
# The libraries live in the linker's own folder: no run paths in the installed files.
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
    -DCMAKE_SKIP_INSTALL_RPATH=ON -DBUILD_TESTING=OFF -DTESSERA_BUILD_EXAMPLES=ON \
    -DTESSERA_QT_MAJOR_VERSION="$major" "$@"
cmake --build "$build" -j "$jobs"
rm -f "$build"/*.deb
(cd "$build" && cpack -G DEB)

# Lintian's warnings are printed; its errors fail the build.
lintian --fail-on error --tag-display-limit 0 "$build"/*.deb
echo "build-packages: $(find "$build" -maxdepth 1 -name "*.deb" | wc -l) packages in $build/, no lintian errors"
