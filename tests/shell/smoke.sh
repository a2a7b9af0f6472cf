#!/usr/bin/env bash
# Starts the real program on a virtual display and drives it with real X
# input: a click where the waiting deck lies, End, Home, Esc twice (full
# screen and back), then Ctrl+W. Checks the log, a screenshot that is not
# blank, and the exit status.
set -u
program=$1
# Real input goes to whatever window is under the pointer or has the focus:
# a display of its own keeps the windows of tests running beside it away.
if [ -z "${VB_SMOKE_DISPLAY:-}" ]; then
    VB_SMOKE_DISPLAY=1 exec xvfb-run -a -s "-screen 0 1920x1080x24 -noreset" bash "$0" "$@"
fi
log=$(mktemp)
shot=$(mktemp)
shot_after_end=$(mktemp)
# The evening and the view go to folders of the test's own, never the user's.
home=$(mktemp -d)
export XDG_DATA_HOME=$home/data XDG_CONFIG_HOME=$home/config XDG_CACHE_HOME=$home/cache
trap 'rm -f "$log" "$shot" "$shot_after_end"; rm -rf "$home"' EXIT

"$program" 2> "$log" &
pid=$!

fail=0
source "$(dirname "$0")/driving.sh"

wait_started
window=$(find_window)
[ -n "$window" ] || stop "no window titled Vellimor Bridge"

# The waiting deck (East deals it next, seen from West) lies in the top right
# corner of a wide window: the side panel is 0.2 of the width, the deck at
# most 0.25 of the height; its region's centre is on the deck.
eval "$(xdotool getwindowgeometry --shell "$window")"
read -r deck_x deck_y < <(awk -v w="$WIDTH" -v h="$HEIGHT" 'BEGIN {
    p = 0.2 * w; dw = (p < 0.25 * w) ? p : 0.25 * w; dh = (p < 0.25 * h) ? p : 0.25 * h
    printf "%d %d\n", w - dw / 2, dh / 2 }')
xdotool windowfocus --sync "$window"
xdotool mousemove --window "$window" "$deck_x" "$deck_y" click 1
sleep 0.5
screenshot "$shot"

send_key End
# The next deal is on the table: another hand, the decks moved on. A busy
# machine (or a sanitizer build) may draw it later than the key's pause.
for _ in $(seq 20); do
    screenshot "$shot_after_end"
    cmp -s "$shot" "$shot_after_end" || break
    sleep 0.25
done
cmp -s "$shot" "$shot_after_end" && { echo "End did not change the table"; fail=1; }
send_key Home
# Esc makes a full-screen window, the second Esc the default window again.
# Each switch makes the window anew; on a busy machine (or in a sanitizer
# build) that can take longer than the key's pause, so the size is asked
# again for up to five seconds.
window_size_becomes() {
    for _ in $(seq 20); do
        eval "$(xdotool getwindowgeometry --shell "$(find_window)")"
        [ "$WIDTH" = "$1" ] && [ "$HEIGHT" = "$2" ] && return 0
        sleep 0.25
    done
    return 1
}
send_key Escape
window_size_becomes 1920 1080 || { echo "Esc gave a ${WIDTH}x${HEIGHT} window"; fail=1; }
send_key Escape
window_size_becomes 1536 864 || { echo "the second Esc gave ${WIDTH}x${HEIGHT}"; fail=1; }
send_key ctrl+w
for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$pid" 2>/dev/null; then
    stop "still running after Ctrl+W"
fi
wait "$pid"
status=$?
cat "$log"

[ "$status" -eq 0 ] || { echo "exit status $status"; fail=1; }
# The start lines in their order, before anything the events wrote.
order=$(grep -xE 'initializing random seed|Starting \.\.\.|touch: .*|Started\.' "$log" | sed 's/^touch: .*/touch/' | tr '\n' '|')
[ "$order" = 'initializing random seed|Starting ...|touch|Started.|' ] || { echo "start lines: $order"; fail=1; }
# The virtual screen offers XInput 2 but no touch device.
grep -qxE 'touch: XInput 2\.[0-9]+ on :[0-9.]+, no touch screen; mouse only until one is plugged in' "$log" ||
    { echo "no 'touch: ...' line saying what was found"; fail=1; }
# While the first deal is bid the waiting deck refuses the click: the press
# reached the deck, not the table's background.
grep -qx 'cancel_pointer: not selectable in Deck::PressPointer() from Client::ProcessEvents()' "$log" ||
    { echo "the click did not reach the waiting deck"; fail=1; }
# End, Home and Esc are commands, not logged keys (Escape 36, End 63, Home 64).
if grep -qxE 'event\.key\.code=(36|63|64)' "$log"; then echo "a command key was logged"; fail=1; fi
grep -qx "new evening: $XDG_DATA_HOME/vellimor-bridge/evening.pbn" "$log" ||
    { echo "no line saying a new evening began"; fail=1; }
[ -s "$XDG_DATA_HOME/vellimor-bridge/evening.pbn" ] || { echo "no evening file"; fail=1; }
[ -s "$XDG_CONFIG_HOME/vellimor-bridge/view.conf" ] || { echo "no view file"; fail=1; }
grep -qx 'event.text.unicode=23' "$log" || { echo "Ctrl+W did not arrive as text 23"; fail=1; }
if grep -q 'Assertion failed' "$log"; then echo "an assertion failed"; fail=1; fi

# The screenshot shows the table: more than a handful of distinct pixels.
colours=$(tail -c 4000000 "$shot" | od -An -v -tx4 -w4 | sort -u | wc -l)
[ "$colours" -gt 8 ] || { echo "the screenshot is blank ($colours colours)"; fail=1; }
exit $fail
