#!/usr/bin/env bash
# Starts the real program on the current display, closes it with Ctrl+W typed
# through the X server, and checks the start-up log and the exit status.
set -u
program=$1
log=$(mktemp)
trap 'rm -f "$log"' EXIT

"$program" 2> "$log" &
pid=$!
for _ in $(seq 100); do grep -qx 'Started.' "$log" && break; sleep 0.1; done
window=$(xdotool search --name '^Vellimor Bridge' | head -n 1)
if [ -z "$window" ]; then
    echo "no window titled Vellimor Bridge"; cat "$log"; kill "$pid"; exit 1
fi
xdotool windowfocus --sync "$window"
xdotool key --clearmodifiers ctrl+w
for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$pid" 2>/dev/null; then
    echo "still running after Ctrl+W"; cat "$log"; kill "$pid"; exit 1
fi
wait "$pid"
status=$?
cat "$log"

fail=0
[ "$status" -eq 0 ] || { echo "exit status $status"; fail=1; }
# The start lines in their order, before anything the events wrote.
order=$(grep -xE 'initializing random seed|Starting \.\.\.|Started\.' "$log" | tr '\n' '|')
[ "$order" = 'initializing random seed|Starting ...|Started.|' ] || { echo "start lines: $order"; fail=1; }
grep -qx 'event.text.unicode=23' "$log" || { echo "Ctrl+W did not arrive as text 23"; fail=1; }
exit $fail
