#!/usr/bin/env bash
# Renders every scene of vb-render and compares every pixel with the pictures
# in tests/data/pixels (made by the program as it was before the game moved
# out of the widgets): only the undo and redo buttons, and the hands switch of
# an open table, may differ. Each scene is rendered twice, in two runs of the
# renderer, and the runs must agree.
#   pixels.sh VB-RENDER OUT-DIR
# OUT-DIR receives each run's picture and, for a scene that differs, a
# picture of the differences.
set -u
render=$1
out=$2
top=$(cd "$(dirname "$0")/../.." && pwd)
refs=$top/tests/data/pixels
if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1920x1080x24 -noreset" bash "$0" "$@"
fi
# Mesa's software renderer on one thread draws the same pixels every run.
export LP_NUM_THREADS=0
# Scenes read the pictures/ folder from the top of the tree.
cd "$top" || exit 1
mkdir -p "$out"
rm -f "$out"/*.png

scenes=$("$render" --list 2> /dev/null) || { echo "vb-render --list failed"; exit 1; }
[ -n "$scenes" ] || { echo "vb-render lists no scene"; exit 1; }
passed=0
failed=0
for scene in $scenes; do
    ref=$refs/$scene.png
    if [ ! -f "$ref" ]; then
        echo "$scene: no reference picture $ref"
        failed=$((failed + 1))
        continue
    fi
    # The reference's size, from its PNG header.
    size=$(od -An -tu1 -j16 -N8 "$ref" | awk '{print $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8}')
    if "$render" "$scene" "$out/$scene.png" $size 2> "$out/$scene.log" &&
        "$render" --compare "$scene" "$ref" --same-as "$out/$scene.png" \
            --diff "$out/$scene-diff.png" 2>> "$out/$scene.log"; then
        passed=$((passed + 1))
    else
        echo "$scene: failed; the end of the renderer's log ($out/$scene.log):"
        tail -n 4 "$out/$scene.log" | sed 's/^/    /'
        failed=$((failed + 1))
    fi
done
# A reference without a scene means a scene was lost.
for ref in "$refs"/*.png; do
    scene=$(basename "$ref" .png)
    if ! grep -qx -- "$scene" <<< "$scenes"; then
        echo "$scene: a reference picture but no such scene"
        failed=$((failed + 1))
    fi
done
echo "pixels: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
