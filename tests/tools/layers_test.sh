#!/usr/bin/env bash
# The layers of the source tree, checked on its includes: layers_test.sh SOURCE_ROOT
# Each folder may include only the folders below it, so that the stage format, the play rules
# and the records build and test without a window, a sound device or Qt, and no platform code
# depends on a screen.
set -euo pipefail
cd "$1"
failures=0

# folder | the folders of this tree its files may include (a prefix of each include's path)
rules=(
    "stage|stage/"
    "game/play|game/play/ stage/"
    "game/records|game/records/ stage/"
    "sound|sound/ stage/"
    "game/platform|game/platform/ game/gfx/surface.h game/gfx/picture_header.h stage/ qt_common/ sound/"
    "editor|editor/ stage/ qt_common/ sound/"
)
for rule in "${rules[@]}"; do
    folder=${rule%%|*}
    allowed=${rule#*|}
    while IFS= read -r line; do
        file=${line%%:*}
        path=$(sed -E 's/.*#include "([^"]+)".*/\1/' <<<"${line#*:}")
        ok=0
        for prefix in $allowed; do
            [[ $path == "$prefix"* ]] && ok=1
        done
        if [ "$ok" = 0 ]; then
            echo "FAIL: $file includes $path, which $folder/ may not use"
            failures=$((failures + 1))
        fi
    done < <(grep -rn '^#include "' "$folder" --include='*.h' --include='*.cpp' | cut -d: -f1,3-)
done

# SDL and Qt only where the platforms and the editor's window are.
while IFS= read -r file; do
    case $file in
        game/platform/* | editor/qt/* | editor/main.cpp | qt_common/*) ;;
        *) echo "FAIL: $file includes SDL or Qt"; failures=$((failures + 1)) ;;
    esac
done < <(grep -rlE '^#include <(SDL|Q[A-Za-z]*[>/])' game stage editor qt_common \
    --include='*.h' --include='*.cpp')

[ "$failures" = 0 ] && echo "PASS"
exit $((failures > 0))
