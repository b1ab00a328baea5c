# Sourced by the end-to-end tests: a virtual X screen of their own, and the wait for the program
# to end once its window is closed. Both use the caller's $work folder and fail function.

# Starts Xvfb on a free display and exports DISPLAY; sets xvfb_pid. -displayfd picks the display
# and reports it once the server is ready, so parallel tests never race for a display number.
start_xvfb() {
    Xvfb -displayfd 3 -nolisten tcp -screen 0 1280x1024x24 3>"$work/display" 2>"$work/xvfb.log" &
    xvfb_pid=$!
    for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
    [ -s "$work/display" ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
    export DISPLAY=:$(cat "$work/display")
}

# Waits up to 30 s for the program $app_pid to end after its window was closed, and fails
# unless it ended with status 0. Clears app_pid.
expect_clean_exit() {
    local status=
    for _ in $(seq 300); do
        if ! kill -0 "$app_pid" 2>/dev/null; then
            wait "$app_pid"; status=$?; break
        fi
        sleep 0.1
    done
    [ -n "$status" ] || fail "the program was still running 30 s after its window was closed"
    app_pid=
    [ "$status" -eq 0 ] || fail "the program exited with status $status"
}
