#!/usr/bin/env bash
# Kills the real program with SIGKILL in the middle of an evening and starts
# it again: the screen must come back as it was. On a virtual display of its
# own, with the evening and the view in temporary XDG folders: three calls
# clicked and the side panel dragged wider with real X input, the deal
# ended by End and its analysis panel hidden by A, a screenshot of the whole
# screen, SIGKILL, a new start, a screenshot again.
#
# The two pictures must be the same, byte for byte. Letters are drawn from
# the font's glyph pages, where each letter lies where the order of its first
# use put it; the program keeps that order beside the evening (in the cache
# folder), so the program started again, drawing the whole table at once,
# fills its pages as the program that drew the start screen and then each
# call did. (Without it, a few smoothed letter edges came out a step lighter
# or darker.)
set -u
program=$1
# Real input goes to whatever window is under the pointer or has the focus:
# a display of its own keeps the windows of tests running beside it away.
if [ -z "${VB_RESTART_DISPLAY:-}" ]; then
    VB_RESTART_DISPLAY=1 exec xvfb-run -a -s "-screen 0 1920x1080x24 -noreset" bash "$0" "$@"
fi
work=$(mktemp -d)
export XDG_DATA_HOME=$work/data XDG_CONFIG_HOME=$work/config XDG_CACHE_HOME=$work/cache
evening=$XDG_DATA_HOME/vellimor-bridge/evening.pbn
view=$XDG_CONFIG_HOME/vellimor-bridge/view.conf
pid=""
trap '[ -n "$pid" ] && kill -9 "$pid" 2>/dev/null; rm -rf "$work"' EXIT

stop() {
    echo "$1"
    for log in "$work"/log*; do echo "--- $log"; cat "$log"; done
    exit 1
}

# Starts the program with log file $1 and waits for its window.
start() {
    "$program" 2> "$1" &
    pid=$!
    for _ in $(seq 300); do grep -qx 'Started.' "$1" && break; sleep 0.1; done
    grep -qx 'Started.' "$1" || stop "no 'Started.' line in $1"
    window=""
    for _ in $(seq 100); do
        window=$(xdotool search --onlyvisible --pid "$pid" --name '^Vellimor Bridge' 2>/dev/null |
            tail -n 1)
        [ -n "$window" ] && break
        sleep 0.1
    done
    [ -n "$window" ] || stop "no window titled Vellimor Bridge"
}

# A picture of the whole screen in $1, once two taken a moment apart are the
# same: the program has drawn what its last event did (on a loaded machine
# that may take a while).
stable_screenshot() {
    local previous=$work/previous.xwd
    xwd -root -silent > "$previous" || stop "xwd failed"
    for _ in $(seq 60); do
        sleep 0.5
        xwd -root -silent > "$1" || stop "xwd failed"
        cmp -s "$1" "$previous" && return 0
        cp "$1" "$previous"
    done
    stop "the screen did not settle"
}

# A click at ($1, $2) in the window; waits until the screen shows its effect.
click() {
    local before=$work/before.xwd after=$work/after.xwd
    stable_screenshot "$before"
    xdotool mousemove --window "$window" "$1" "$2" click 1
    for _ in $(seq 60); do
        sleep 0.2
        xwd -root -silent > "$after"
        cmp -s "$before" "$after" || return 0
    done
    stop "the click at $1,$2 changed nothing on the screen"
}

start "$work/log1"
eval "$(xdotool getwindowgeometry --shell "$window")"
[ "$WIDTH" = 1536 ] && [ "$HEIGHT" = 864 ] || stop "the first start gave a ${WIDTH}x${HEIGHT} window"

# The bidding box of the first deal (North deals) in the default window:
# 1C, then 1D, then Pass, all in the first line of the auction.
click 243 368
click 428 368
click 243 323
# The handle between the table and the score sheet (0.2 of the width from
# the right edge), dragged 80 pixels to the left.
xdotool mousemove --window "$window" 1229 600 mousedown 1
for x in 1210 1190 1170 1149; do xdotool mousemove --window "$window" "$x" 600; sleep 0.1; done
xdotool mouseup 1
# End ends the deal while bidding: its analysis is offered over the score
# sheet, and A hides it. What the players hid must stay hidden.
xdotool mousemove --window "$window" 700 400
stable_screenshot "$work/bidding.xwd"
xdotool key End
for _ in $(seq 60); do
    sleep 0.2
    xwd -root -silent > "$work/ended.xwd"
    cmp -s "$work/bidding.xwd" "$work/ended.xwd" || break
done
cmp -s "$work/bidding.xwd" "$work/ended.xwd" && stop "End changed nothing on the screen"
stable_screenshot "$work/ended.xwd"
xdotool key a
for _ in $(seq 100); do
    grep -qx 'analysis.shown=0' "$view" 2>/dev/null && break
    sleep 0.1
done
grep -qx 'analysis.shown=0' "$view" || stop "the hidden analysis panel was not kept in $view"
# The pointer off the window, so that nothing is lit.
xdotool mousemove 5 5
stable_screenshot "$work/first.xwd"

grep -q '^1C 1D Pass' "$evening" || stop "the evening file does not hold the three calls"
side=$(sed -n 's/^handle\.side=//p' "$view")
awk -v s="$side" 'BEGIN { exit !(s > 0.23) }' || stop "the dragged side panel was not kept: $side"
kill -9 "$pid"
wait "$pid" 2>/dev/null
pid=""

start "$work/log2"
grep -qx "resumed evening $evening: 2 deals" "$work/log2" || stop "no line saying the evening was resumed"
stable_screenshot "$work/second.xwd"
kill "$pid"
wait "$pid" 2>/dev/null
pid=""

# cmp -l lists each differing byte with both values in octal.
read -r bytes worst < <(cmp -l "$work/first.xwd" "$work/second.xwd" | awk '
    function octal(s,    v, i) { v = 0; for (i = 1; i <= length(s); ++i) v = v * 8 + substr(s, i, 1); return v }
    { d = octal($2) - octal($3); if (d < 0) d = -d; if (d > worst) worst = d; ++n }
    END { print n + 0, worst + 0 }')
echo "bytes that differ: $bytes, by at most $worst"
[ "$bytes" -eq 0 ] || stop "the screen after the restart differs from the screen before the kill"
[ -s "$XDG_CACHE_HOME/vellimor-bridge/glyph-pages" ] || stop "no glyph page order kept"
exit 0
