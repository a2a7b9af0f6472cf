#!/usr/bin/env bash
# Runs one test program of the sanitizer build (CMake puts it before each
# test's command). At exit the leak checker stops the process with a tracer
# thread of its own; on some machines that tracer crashes inside the checker's
# scan of memory ("Tracer caught signal 11"), after every test of the run has
# passed, and the process aborts with nothing found. A run that ends so is
# made again, three runs at most. The crash is in the scan of the threads'
# own storage (thread_local data and the loader's): a run made again scans
# without it (use_tls=0). That takes roots away and never hides a leak; the
# loader's one allocation reached only from there is in lsan.supp. Any
# other failure stands as it is, and a run whose tests failed is never made
# again.
set -u
log=$(mktemp)
trap 'rm -f "$log"' EXIT
runs=3
for run in $(seq "$runs"); do
    if [ "$run" -eq 1 ]; then
        "$@" >"$log" 2>&1
    else
        LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}use_tls=0" "$@" >"$log" 2>&1
    fi
    status=$?
    cat "$log"
    if [ "$status" -eq 0 ] || [ "$run" -eq "$runs" ] ||
        ! grep -q "Tracer caught signal" "$log" ||
        ! grep -q "LeakSanitizer has encountered a fatal error" "$log" ||
        ! grep -q '^\[  PASSED  \]' "$log" ||
        grep -q '^\[  FAILED  \]' "$log"; then
        exit "$status"
    fi
    echo "the leak checker's tracer crashed after the tests passed: run $((run + 1)) of at most $runs"
done
