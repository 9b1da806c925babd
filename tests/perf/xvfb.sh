# Sourced by the measuring scripts: starts a private Xvfb on the first free
# display, leaves its process in xvfb_pid and points DISPLAY at it.
start_xvfb() {
    exec 3<> <(:)
    Xvfb -displayfd 3 -screen 0 1024x768x24 >/dev/null 2>&1 &
    xvfb_pid=$!
    read -r -t 10 display <&3
    export DISPLAY=":$display"
}
