#!/bin/sh
# The viewer and the session bus: with a private session bus it never asks the screen saver to be
# inhibited; without one it starts none (a D-Bus library would autolaunch one that outlives it),
# and it leaves no process behind.
# Usage: session_bus_test.sh <qov executable>; exit status 77 means skipped (a tool is missing).
set -eu
qov=$1
here=$(cd "$(dirname "$0")" && pwd)

for tool in dbus-run-session dbus-monitor dbus-launch Xvfb xdpyinfo; do
  if ! command -v $tool >/dev/null; then
    echo "session_bus_test: skipped: $tool is not installed (apt-get install dbus-bin dbus-x11 xvfb x11-utils)"
    exit 77
  fi
done
if [ -z "${QOV_E2E_DISPLAY:-}" ]; then
  exec "$here/../../scripts/with-xvfb" "$0" "$@"
fi
export DISPLAY=$QOV_E2E_DISPLAY

fail() {
  echo "session_bus_test: FAILED: $*" >&2
  exit 1
}

log="" before="" monitor=""
cleanup() {
  [ -z "$monitor" ] || kill "$monitor" 2>/dev/null || true
  rm -f ${log:+"$log"} ${before:+"$before"}
}
trap cleanup EXIT
trap 'exit 130' INT TERM HUP

# Runs the viewer for a moment with the given variables, then ends it as a user would.
play() {
  env "$@" "$qov" &
  viewer=$!
  sleep 1.5
  kill -TERM $viewer
  wait $viewer || fail "the viewer ($*) ended with status $?"
}

# Everything said to the screen saver on a private session bus, while the viewer plays on it.
if [ "${1:-}" = on-private-bus ]; then
  qov=$2
  log=$(mktemp)
  dbus-monitor --session "interface='org.freedesktop.ScreenSaver'" >"$log" 2>&1 &
  monitor=$!
  # The monitor's first words come once it watches the bus.
  tries=0
  until [ -s "$log" ]; do
    tries=$((tries + 1))
    [ $tries -le 100 ] || fail "dbus-monitor did not start watching the bus"
    sleep 0.05
  done
  play
  if grep -q "member=Inhibit" "$log"; then
    cat "$log" >&2
    fail "the viewer asked the screen saver to be inhibited"
  fi
  echo "session_bus_test: no call to the screen saver on a private session bus"
  exit 0
fi
dbus-run-session -- "$0" on-private-bus "$qov"

# No session bus at all: the viewer must not start one. Any bus process that runs afterwards and
# did not run before is the viewer's.
bus_processes() {
  { pgrep -u "$(id -u)" -x dbus-daemon || true; pgrep -u "$(id -u)" -x dbus-launch || true; } | sort
}
before=$(mktemp)
bus_processes >"$before"
play -u DBUS_SESSION_BUS_ADDRESS
sleep 0.3
new=$(bus_processes | comm -13 "$before" -)
[ -z "$new" ] || fail "a session bus was started and left running: $(ps -o pid,args -p $new)"
echo "session_bus_test: no session bus started where there was none, nothing left behind"
