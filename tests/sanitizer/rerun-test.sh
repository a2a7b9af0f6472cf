#!/usr/bin/env bash
# The sanitizer run's wrapper makes a run again only when the leak checker's
# tracer crashed after every test passed. Each case gives a fake test program
# the endings of its runs in turn, and expects the wrapper's exit status and
# the number of runs it made.
set -u
wrapper="$(dirname "$0")/rerun-after-tracer-crash.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The fake program: reads its next ending from the list in $work/endings.
cat >"$work/fake" <<'FAKE'
#!/usr/bin/env bash
runs=$(( $(cat "$1/runs") + 1 )); echo "$runs" >"$1/runs"
ending=$(sed -n "${runs}p" "$1/endings")
case "$ending" in
pass)    echo "[  PASSED  ] 1 test."; exit 0 ;;
tracer)  echo "[  PASSED  ] 1 test."
         echo "Tracer caught signal 11: addr=0x1e78" >&2
         echo "==1==LeakSanitizer has encountered a fatal error." >&2; exit 134 ;;
failed-tracer)
         echo "[  FAILED  ] 1 test, listed below:"
         echo "Tracer caught signal 11: addr=0x1e78" >&2
         echo "==1==LeakSanitizer has encountered a fatal error." >&2; exit 134 ;;
leak)    echo "[  PASSED  ] 1 test."
         echo "==1==ERROR: LeakSanitizer: detected memory leaks" >&2; exit 134 ;;
esac
FAKE
chmod +x "$work/fake"

failures=0
# name | endings of the runs | expected status | expected runs
while IFS='|' read -r name endings status runs; do
    echo 0 >"$work/runs"
    tr ' ' '\n' <<<"$endings" >"$work/endings"
    bash "$wrapper" "$work/fake" "$work" >"$work/out" 2>&1
    got=$?
    made=$(cat "$work/runs")
    if [ "$got" -ne "$status" ] || [ "$made" -ne "$runs" ]; then
        echo "FAIL $name: status $got (expected $status), $made runs (expected $runs)"
        cat "$work/out"
        failures=$((failures + 1))
    else
        echo "ok   $name"
    fi
done <<'CASES'
a passing run is made once|pass|0|1
a tracer crash is run again|tracer pass|0|2
two tracer crashes, then a pass|tracer tracer pass|0|3
the tracer crashing every time fails after three runs|tracer tracer tracer pass|134|3
a failed test is not run again|failed-tracer pass|134|1
a leak found is not run again|leak pass|134|1
CASES
exit $((failures > 0))
