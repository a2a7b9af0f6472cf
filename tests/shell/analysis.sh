#!/usr/bin/env bash
# The real program on a virtual display: End records the first deal; its
# analysis reaches the evening file (the double-dummy table, par contract
# and score) and the table, where A hides the panel and A shows it again;
# Ctrl+W closes the program cleanly.
set -u
program=$1
# Real input goes to whatever window is under the pointer or has the focus:
# a display of its own keeps the windows of tests running beside it away.
if [ -z "${VB_ANALYSIS_DISPLAY:-}" ]; then
    VB_ANALYSIS_DISPLAY=1 exec xvfb-run -a -s "-screen 0 1920x1080x24 -noreset" bash "$0" "$@"
fi
log=$(mktemp)
shown=$(mktemp)
hidden=$(mktemp)
again=$(mktemp)
home=$(mktemp -d)
export XDG_DATA_HOME=$home/data XDG_CONFIG_HOME=$home/config XDG_CACHE_HOME=$home/cache
evening=$XDG_DATA_HOME/vellimor-bridge/evening.pbn
trap 'rm -f "$log" "$shown" "$hidden" "$again"; rm -rf "$home"' EXIT

"$program" 2> "$log" &
pid=$!

fail=0
source "$(dirname "$0")/driving.sh"

wait_started

send_key End
# The analysis runs on its own thread; the file is written again when it is in.
for _ in $(seq 100); do grep -q '^\[OptimumScore ' "$evening" 2>/dev/null && break; sleep 0.1; done
grep -qx '\[OptimumResultTable "Declarer;Denomination\\2R;Result\\2R"\]' "$evening" ||
    { echo "no OptimumResultTable tag in the evening file"; fail=1; }
rows=$(grep -cE '^[NESW] +(S|H|D|C|NT) +([0-9]|1[0-3])$' "$evening")
[ "$rows" -eq 20 ] || { echo "$rows rows of the table, not 20"; fail=1; }
grep -qE '^\[ParContract "(Pass|(NS|EW|N|E|S|W) [1-7](S|H|D|C|NT)X?(,(NS|EW|N|E|S|W) [1-7](S|H|D|C|NT)X?)*)"\]$' "$evening" ||
    { echo "no ParContract tag"; fail=1; }
grep -qE '^\[OptimumScore "(NS|EW) [0-9]+"\]$' "$evening" || { echo "no OptimumScore tag"; fail=1; }
# Only the recorded deal has them: one of each in the file.
[ "$(grep -c '^\[OptimumResultTable ' "$evening")" -eq 1 ] || { echo "analysis tags on more than one deal"; fail=1; }

# The panel is on the table: A takes it away, A brings the same picture back.
settled_screenshot "$shown"
send_key a
settled_screenshot "$hidden"
send_key a
settled_screenshot "$again"
cmp -s "$shown" "$hidden" && { echo "A did not hide the analysis"; fail=1; }
cmp -s "$shown" "$again" || { echo "A did not bring the analysis back as it was"; fail=1; }

send_key ctrl+w
for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$pid" 2>/dev/null && stop "still running after Ctrl+W"
wait "$pid"
status=$?
[ "$status" -eq 0 ] || { echo "exit status $status"; fail=1; }
grep -qx 'analysis hidden' "$log" && grep -qx 'analysis shown' "$log" ||
    { echo "no log lines for A"; fail=1; }
if grep -q 'Assertion failed\|no analysis' "$log"; then echo "a fault in the log"; fail=1; fi

# Closed while deals are being analysed: the program ends at once (a solver
# step left running must not hold it up or crash its exit), and the file is
# whole. Three more Ends queue three analyses; Ctrl+W follows at once.
"$program" 2> "$log" &
pid=$!
wait_started "at the second start"
window=$(find_window)
xdotool windowfocus --sync "$window"
xdotool key --clearmodifiers End End End ctrl+w
for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$pid" 2>/dev/null && stop "still running after Ctrl+W during an analysis"
wait "$pid"
status=$?
[ "$status" -eq 0 ] || { echo "exit status $status after a close during an analysis"; fail=1; }
grep -q '^\[Board "5"\]' "$evening" || { echo "the evening file lacks the deals ended before the close"; fail=1; }
grep -q '^\[VellimorHistory ' "$evening" || { echo "the evening file is not whole"; fail=1; }
if grep -q 'Assertion failed' "$log"; then echo "an assertion failed"; fail=1; fi
[ "$fail" -eq 0 ] || cat "$log"
exit $fail
