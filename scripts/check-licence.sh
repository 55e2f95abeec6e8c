#!/bin/sh
# SPDX-License-Identifier: MIT
# Fails when a tracked source file (C++, CMake, shell, Python, QML, the CI and packaging
# files) has no SPDX licence line among its first three lines, and names the files.
set -eu
cd "$(dirname "$0")/.."

missing=$(git ls-files -- '*.cpp' '*.h' '*.in' '*.cmake' 'CMakeLists.txt' '*/CMakeLists.txt' \
    '*.sh' '*.py' '*.qml' '*.yml' '*.yaml' '*.supp' '*Dockerfile' '.ci/run' \
    | while read -r file; do
        head -n 3 "$file" | grep -q 'SPDX-License-Identifier: MIT' || echo "$file"
    done)
if [ -n "$missing" ]; then
    printf '%s\n' "$missing"
    echo "check-licence: the files above have no 'SPDX-License-Identifier: MIT' line" >&2
    exit 1
fi
echo "check-licence: every source file names its licence"
