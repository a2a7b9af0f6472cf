#!/usr/bin/env bash
# How long the real program takes to end once the close key has reached it,
# with deals being analysed: a fresh evening, three Ends 0.3 s apart (three
# deals queued for the solver), then Ctrl+W. strace (Debian package strace)
# timestamps what the program writes to standard error: from the line the
# W key makes to the end of the process, which leaves out the time the key
# takes through xdotool and the X server.
#   close-time.sh PROGRAM [RUNS]
set -u
program=$1
runs=${2:-5}
if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1920x1080x24 -noreset" bash "$0" "$@"
fi
export LP_NUM_THREADS=0 MESA_SHADER_CACHE_DISABLE=true
for run in $(seq "$runs"); do
    dir=$(mktemp -d)
    export XDG_DATA_HOME=$dir/data XDG_CONFIG_HOME=$dir/config XDG_CACHE_HOME=$dir/cache
    strace -f -ttt -e trace=write,exit_group -o "$dir/trace" "$program" 2> "$dir/log" &
    tracer=$!
    for _ in $(seq 100); do grep -qx 'Started.' "$dir/log" 2>/dev/null && break; sleep 0.1; done
    sleep 1
    window=$(xdotool search --onlyvisible --name '^Vellimor Bridge' | tail -n 1)
    xdotool windowfocus --sync "$window"
    for _ in 1 2 3; do xdotool key --clearmodifiers End; sleep 0.3; done
    sleep 0.2
    xdotool key --clearmodifiers ctrl+w
    wait "$tracer"
    key=$(grep 'event.key.code=22"' "$dir/trace" | tail -n 1 | awk '{print $2}')
    end=$(grep 'exited with' "$dir/trace" | tail -n 1 | awk '{print $2}')
    how=$(grep -q 'closed during an analysis' "$dir/log" && echo "during an analysis" || echo "solver stopped")
    awk -v k="$key" -v e="$end" -v r="$run" -v h="$how" \
        'BEGIN { printf "run %d: %.0f ms from the W key to the end (%s)\n", r, (e - k) * 1000, h }'
    rm -rf "$dir"
done
