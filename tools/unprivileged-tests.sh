#!/usr/bin/env bash
# Runs, as an unprivileged user, the test cases that only such a user can
# see fail: a folder it may not write, a picture it may not read. The test
# command runs as root (it installs packages), and root reads and writes
# past permissions, so there those cases skip themselves; here they run.
#
#   tools/unprivileged-tests.sh BUILD_FOLDER
#
# As root: the system user "vellimor-test" is made when missing (no home,
# no login), and the cases run under it with a home, XDG folders and a
# temporary folder of their own, on a virtual screen. A case that skips or
# does not run fails the script. Run as any other user, it has nothing to
# do: the ordinary test run ran those cases. Safe to run again.
set -euo pipefail
build=$(realpath "${1:?usage: $0 BUILD_FOLDER}")
user=${VB_TEST_USER:-vellimor-test}

# Test program, then its cases (a gtest filter).
cases=(
    "vellimor-files-tests StorageFolder.AReadOnlyFolderIsOneLineAndTheOldFileStays"
    "vellimor-tests PictureFiles.UnreadableFileCountsAsMissing:KeptEvening.AReadOnlyFolderDoesNotStopTheGame"
)

if [ "$(id -u)" -ne 0 ]; then
    echo "unprivileged tests: running as $(id -un), these cases ran with the others"
    exit 0
fi
if ! id -u "$user" >/dev/null 2>&1; then
    useradd --system --no-create-home --home-dir /nonexistent --shell /usr/sbin/nologin "$user"
fi

home=$(mktemp -d /tmp/vellimor-unprivileged.XXXXXX)
trap 'rm -rf "$home"' EXIT
mkdir -p "$home/config" "$home/data" "$home/cache" "$home/state" "$home/runtime" "$home/tmp" "$home/bin"
chmod 700 "$home/runtime"
chown -R "$user:" "$home"
chmod 755 "$home"

# The user's own environment: nothing of root's (its home, its display).
as_user() {
    (cd "$home" && setpriv --reuid="$user" --regid="$user" --init-groups \
        env -i PATH=/usr/local/bin:/usr/bin:/bin HOME="$home" USER="$user" LOGNAME="$user" \
        XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" XDG_CACHE_HOME="$home/cache" \
        XDG_STATE_HOME="$home/state" XDG_RUNTIME_DIR="$home/runtime" TMPDIR="$home/tmp" \
        LP_NUM_THREADS=0 MESA_SHADER_CACHE_DISABLE=true "$@")
}

failed=0
for entry in "${cases[@]}"; do
    program=${entry%% *}
    filter=${entry#* }
    binary="$build/tests/$program"
    [ -x "$binary" ] || { echo "unprivileged tests: no $binary (build it first)"; exit 1; }
    # A build folder the user cannot reach (under root's home, say): a copy.
    if ! as_user test -x "$binary"; then
        echo "unprivileged tests: $binary is out of $user's reach: a copy runs"
        cp "$binary" "$home/bin/$program"
        chown "$user:" "$home/bin/$program"
        binary="$home/bin/$program"
    fi
    expected=$(tr ':' '\n' <<<"$filter" | wc -l)
    echo "unprivileged tests: $program as $user: $filter"
    set +e
    output=$(as_user xvfb-run -a -s "-screen 0 1920x1080x24 -noreset" \
        "$binary" --gtest_filter="$filter" --gtest_color=no 2>&1)
    status=$?
    set -e
    echo "$output"
    if [ "$status" -ne 0 ]; then
        echo "unprivileged tests: $program failed (exit $status)"
        failed=1
    elif grep -q '^\[  SKIPPED \]' <<<"$output"; then
        echo "unprivileged tests: a case of $program skipped itself as $user"
        failed=1
    elif ! grep -q "^\[  PASSED  \] $expected test" <<<"$output"; then
        echo "unprivileged tests: $program did not pass its $expected cases"
        failed=1
    fi
done
exit "$failed"
