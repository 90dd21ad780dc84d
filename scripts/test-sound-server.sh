#!/usr/bin/env bash
# Private PulseAudio server for tests: a null sink behind a socket in a
# directory of its own, so tests never touch (or need) a desktop session.
#
#   scripts/test-sound-server.sh start   # prints PULSE_SERVER=unix:<dir>/native
#   scripts/test-sound-server.sh stop
#   eval "$(scripts/test-sound-server.sh start)"; export PULSE_SERVER
#
# `start` also writes <dir>/env (`export PULSE_SERVER=...`) for `source`.
# Both commands are idempotent. Works as root (pulseaudio only warns in
# per-user mode) and as a normal user; needs no D-Bus and no X11.
# KOVA_SOUND_DIR overrides the directory (default /tmp/kova-sound-<uid>).
set -euo pipefail

DIR="${KOVA_SOUND_DIR:-${TMPDIR:-/tmp}/kova-sound-$(id -u)}"
SOCKET="$DIR/native"
PIDFILE="$DIR/pid"
LOG="$DIR/pulseaudio.log"
SERVER="unix:$SOCKET"
START_TIMEOUT_TENTHS=50   # 5 s
STOP_TIMEOUT_TENTHS=30    # 3 s

die() { echo "test-sound-server: $*" >&2; exit 1; }

# Our daemon's pid, or nothing when it is not running. The command line
# check guards against a recycled pid.
server_pid() {
    [ -f "$PIDFILE" ] || return 0
    local pid
    pid="$(cat "$PIDFILE" 2>/dev/null || true)"
    [[ "$pid" =~ ^[0-9]+$ ]] || return 0
    if kill -0 "$pid" 2>/dev/null &&
        tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null | grep -q "pulseaudio.*$SOCKET"; then
        echo "$pid"
    fi
}

answers() {
    PULSE_SERVER="$SERVER" timeout 2 pactl info >/dev/null 2>&1
}

announce() {
    echo "export PULSE_SERVER=$SERVER" >"$DIR/env"
    echo "PULSE_SERVER=$SERVER"
}

start() {
    command -v pulseaudio >/dev/null || die "pulseaudio is not installed"
    command -v pactl >/dev/null || die "pactl (pulseaudio-utils) is not installed"

    if [ -n "$(server_pid)" ] && answers; then
        announce
        return 0
    fi
    stop >/dev/null

    mkdir -p "$DIR/home" "$DIR/runtime" "$DIR/state" "$DIR/config"
    chmod 700 "$DIR" "$DIR/runtime"
    rm -f "$SOCKET"

    # A clean environment: no user config, no session bus, no display, and
    # no inherited PULSE_SERVER pointing the daemon's helpers elsewhere.
    # setsid detaches it from the caller's terminal and process group.
    env -u DBUS_SESSION_BUS_ADDRESS -u DISPLAY -u WAYLAND_DISPLAY -u PULSE_SERVER \
        HOME="$DIR/home" XDG_RUNTIME_DIR="$DIR/runtime" XDG_CONFIG_HOME="$DIR/config" \
        PULSE_RUNTIME_PATH="$DIR/runtime" PULSE_STATE_PATH="$DIR/state" \
        setsid pulseaudio -n --daemonize=no --exit-idle-time=-1 --disallow-exit \
            --realtime=no --high-priority=no --use-pid-file=no --log-target=stderr \
            --load="module-null-sink sink_name=kova_test" \
            --load="module-native-protocol-unix socket=$SOCKET auth-anonymous=1" \
            </dev/null >"$LOG" 2>&1 &
    echo $! >"$PIDFILE"

    local i
    for ((i = 0; i < START_TIMEOUT_TENTHS; i++)); do
        if answers; then
            announce
            return 0
        fi
        [ -n "$(server_pid)" ] || break
        sleep 0.1
    done
    echo "test-sound-server: the server did not answer; log follows" >&2
    cat "$LOG" >&2 || true
    stop >/dev/null
    exit 1
}

stop() {
    local pid i
    pid="$(server_pid)"
    if [ -n "$pid" ]; then
        kill -TERM "$pid" 2>/dev/null || true
        for ((i = 0; i < STOP_TIMEOUT_TENTHS; i++)); do
            kill -0 "$pid" 2>/dev/null || break
            sleep 0.1
        done
        if kill -0 "$pid" 2>/dev/null; then kill -KILL "$pid" 2>/dev/null || true; fi
    fi
    rm -f "$PIDFILE" "$SOCKET" "$DIR/env"
    echo "test-sound-server: stopped"
}

case "${1:-}" in
    start) start ;;
    stop) stop ;;
    *) echo "usage: $0 start|stop" >&2; exit 2 ;;
esac
