# Sourced by the scripts that drive the real program with real X input
# (smoke.sh, analysis.sh). They set $log (the program's standard error) and
# $pid (the program) before calling these.

# Fails the script with `$1` and the program's log.
stop() {
    echo "$1"; cat "$log"; kill "$pid" 2>/dev/null; exit 1
}
# Waits for the program's 'Started.' line (after `$1`, when given).
wait_started() {
    for _ in $(seq 100); do grep -qx 'Started.' "$log" && return 0; sleep 0.1; done
    stop "no 'Started.' line${1:+ $1}"
}
# The program's window. Esc re-creates the window, so it is looked up before
# each use, by its name and by this process (tests running beside this one
# open windows of the same name).
find_window() {
    local id=""
    for _ in $(seq 50); do
        id=$(xdotool search --onlyvisible --pid "$pid" --name '^Vellimor Bridge' 2>/dev/null | tail -n 1)
        [ -n "$id" ] && break
        sleep 0.1
    done
    echo "$id"
}
# A picture of the program's window in `$1`. Other tests may open and close
# windows on the same display meanwhile, which can fail one attempt.
screenshot() {
    local window
    for _ in 1 2 3; do
        window=$(find_window)
        [ -n "$window" ] && xwd -id "$window" -silent > "$1" 2>/dev/null && return 0
        sleep 0.3
    done
    stop "xwd could not take a screenshot"
}
# A picture of the program's window in `$1` once two taken a moment apart are
# the same: the program has drawn what its last event or its worker did (on
# a loaded machine, or under the sanitizers, that may take a while).
settled_screenshot() {
    local previous="$1.previous"
    screenshot "$previous"
    for _ in $(seq 40); do
        sleep 0.3
        screenshot "$1"
        cmp -s "$1" "$previous" && { rm -f "$previous"; return 0; }
        cp "$1" "$previous"
    done
    rm -f "$previous"
    stop "the window did not settle"
}
# Key `$1` (xdotool's name) to the program's window, then a moment for it.
send_key() {
    local window
    window=$(find_window)
    [ -n "$window" ] || stop "no window titled Vellimor Bridge before key $1"
    xdotool windowfocus --sync "$window"
    xdotool key --clearmodifiers "$1"
    sleep 0.5
}
