#!/usr/bin/env bash
# The program on Wayland: under a headless compositor, which offers no seat,
# it reaches its first frame through Qt's Wayland platform, both on the first
# run's slides and on the notes page with its composer, and its window carries
# the app id the launcher entry is named after.
#   wayland_first_frame.sh PROGRAM APP_ID
set -euo pipefail
PROGRAM=$1
APP_ID=$2
WORK=$(mktemp -d)
COMPOSITOR=""
cleanup() {
  [ -n "$COMPOSITOR" ] && kill "$COMPOSITOR" 2>/dev/null && wait "$COMPOSITOR" 2>/dev/null
  rm -rf "$WORK"
}
trap cleanup EXIT
export XDG_RUNTIME_DIR="$WORK/runtime"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
SOCKET=quillery-test
weston --backend=headless-backend.so --socket="$SOCKET" --idle-time=0 --width=1280 --height=900 \
  >"$WORK/weston.log" 2>&1 &
COMPOSITOR=$!
# The compositor is ready once its socket is there.
for _ in $(seq 1 200); do
  [ -S "$XDG_RUNTIME_DIR/$SOCKET" ] && break
  kill -0 "$COMPOSITOR" 2>/dev/null || { cat "$WORK/weston.log" >&2; echo "FAIL: weston did not start" >&2; exit 1; }
  sleep 0.05
done
[ -S "$XDG_RUNTIME_DIR/$SOCKET" ] || { cat "$WORK/weston.log" >&2; echo "FAIL: no Wayland socket" >&2; exit 1; }

export WAYLAND_DISPLAY=$SOCKET QT_QPA_PLATFORM=wayland
export XDG_CONFIG_HOME="$WORK/config" XDG_DATA_HOME="$WORK/data" XDG_CACHE_HOME="$WORK/cache"
unset DISPLAY
# In the sanitizer run, this one start unwinds the stack the fast way and
# checks no leaks at exit: the GL driver's generated code has no unwind
# tables, and the slow unwinder hangs in it; the allocations of Qt's Wayland
# client and the driver are not ours. The program's own leaks are checked by
# the tests that start it under X and offscreen.
if [ -n "${ASAN_OPTIONS:-}" ]; then
  export ASAN_OPTIONS="$ASAN_OPTIONS:fast_unwind_on_malloc=1:detect_leaks=0"
fi
# The protocol log names the app id the window sets.
if ! WAYLAND_DEBUG=client timeout 120 "$PROGRAM" --quit-after-first-frame >"$WORK/client.log" 2>&1; then
  tail -40 "$WORK/client.log" >&2
  echo "FAIL: no first frame on Wayland" >&2
  exit 1
fi
grep -q "xdg_toplevel@[0-9]*\.set_app_id(\"$APP_ID\")" "$WORK/client.log" \
  || { grep -i "app_id" "$WORK/client.log" >&2; echo "FAIL: the window does not carry the app id $APP_ID" >&2; exit 1; }
grep -q "wl_registry@[0-9]*\.global([0-9]*, \"wl_seat\"" "$WORK/client.log" \
  && { echo "FAIL: the compositor offers a seat; this run is meant to have none" >&2; exit 1; }

# Past the slides, the first screen is the notes page once it has read the
# store, its composer a text field made before.
mkdir -p "$XDG_CONFIG_HOME/Quillery"
printf '[General]\nexperience.onboarding.completed=true\n' >"$XDG_CONFIG_HOME/Quillery/Quillery.conf"
if ! timeout 120 "$PROGRAM" --quit-after-first-frame >"$WORK/notes.log" 2>&1; then
  tail -40 "$WORK/notes.log" >&2
  echo "FAIL: no first frame of the notes page on Wayland" >&2
  exit 1
fi
echo "wayland: ok"
