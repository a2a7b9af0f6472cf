#!/usr/bin/env bash
# The folders of src/ form layers: a file includes only headers of its own
# folder and of folders below it. Lists every include that breaks that.
set -u
src=$1
order=(base game box shapes text cards deal table shell)
rank() {
    local i
    for i in "${!order[@]}"; do
        [ "${order[$i]}" = "$1" ] && { echo "$i"; return; }
    done
    echo -1
}
fail=0
for dir in "$src"/*/; do
    folder=$(basename "$dir")
    own=$(rank "$folder")
    if [ "$own" -lt 0 ]; then
        echo "src/$folder is in no layer"; fail=1; continue
    fi
    while IFS=: read -r file line text; do
        target=$(sed -E 's/.*#include "([a-z]+)\/.*/\1/' <<<"$text")
        [ "$target" = "$folder" ] && continue
        other=$(rank "$target")
        # game and box share a layer above base: neither may include the other.
        if [ "$other" -lt 0 ] || [ "$other" -ge "$own" ] || { [ "$folder" = box ] && [ "$target" = game ]; }; then
            echo "${file#"$src"/}:$line: src/$folder includes src/$target"
            fail=1
        fi
    done < <(grep -n '#include "[a-z]*/' "$dir"*.h "$dir"*.cpp 2>/dev/null)
done
[ "$fail" = 0 ] && echo "every folder includes only folders below it"
exit "$fail"
