#!/usr/bin/env bash
# Installs what the build and the tests need (Debian 12, as root), builds the
# program, the tests, the benchmarks and the tools, and runs every test twice:
# in an optimised build, and with AddressSanitizer and UndefinedBehaviorSanitizer.
# Tests that need a window run on a virtual 1920x1080 screen (Xvfb).
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/setup.sh
install_packages "${GAME_PACKAGES[@]}" "${TEST_PACKAGES[@]}"

jobs=$(nproc)
# Mesa's software renderer draws on one thread: the same pixels every run, and
# no driver threads competing with the tests. Its shader cache on disk would
# start a thread of its own (and write to the home folder): off.
export LP_NUM_THREADS=0
export MESA_SHADER_CACHE_DISABLE=true
# -noreset: by default the server resets whenever its last client leaves and
# refuses connections meanwhile, which fails tests that start in parallel.
screen=(xvfb-run -a -s "-screen 0 1920x1080x24 -noreset")

# Runs a step and prints how long it took, in seconds.
timed() {
    local what=$1 start
    shift
    start=$(date +%s)
    "$@"
    echo "$what took $(( $(date +%s) - start )) s"
}

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
timed "optimised build" cmake --build build -j"$jobs"
timed "optimised tests" "${screen[@]}" ctest --test-dir build --output-on-failure -j"$jobs"
# The cases that root cannot see fail (it reads and writes past permissions)
# skipped themselves above: they run again as an unprivileged user.
timed "unprivileged tests" bash tools/unprivileged-tests.sh build

cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DVB_SANITIZE=ON -DVB_BENCH=OFF -DVB_TOOLS=OFF
timed "sanitizer build" cmake --build build-asan -j"$jobs"
# Leak checking is on (tests/lsan.supp names the GL driver's leftovers). Its
# tracer can crash at exit while stopping the driver's threads; with the
# renderer on one thread and no shader cache there are none. On some machines
# it still crashes now and then after every test of a run has passed: that
# run is made again (tests/sanitizer/rerun-after-tracer-crash.sh).
# VB_LEAK_CHECK=0 turns leak checking off.
export ASAN_OPTIONS="abort_on_error=1:detect_leaks=${VB_LEAK_CHECK:-1}"
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
# The long evening plays 60 deals here (500 in the optimised run): the same
# mix of endings, at a tenth of the sanitizers' cost.
export VB_EVENING_DEALS="${VB_EVENING_DEALS:-60}"
timed "sanitizer tests" "${screen[@]}" ctest --test-dir build-asan --output-on-failure -j"$jobs"
