#!/usr/bin/env bash
# The program as a user gets it: installed with `cmake --install` into a
# prefix of its own, its launcher entry and metadata valid, started from the
# prefix to its first frame with nothing of the build folder in reach.
#   installed_program.sh BUILD_DIR APP_ID
set -euo pipefail
BUILD_DIR=$1
APP_ID=$2
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
PREFIX="$WORK/prefix"
cmake --install "$BUILD_DIR" --prefix "$PREFIX" >/dev/null

fail() { echo "FAIL: $*" >&2; exit 1; }
[ -x "$PREFIX/bin/quillery" ] || fail "no program in bin/"
for file in "share/applications/$APP_ID.desktop" "share/metainfo/$APP_ID.metainfo.xml" \
    "share/icons/hicolor/scalable/apps/$APP_ID.svg" "share/man/man1/quillery.1.gz" \
    "share/doc/quillery/copyright"; do
  [ -f "$PREFIX/$file" ] || fail "missing $file"
done
for size in 16 22 24 32 48 64 128 256 512; do
  png="$PREFIX/share/icons/hicolor/${size}x${size}/apps/$APP_ID.png"
  [ -f "$png" ] || fail "missing the ${size} px icon"
  python3 - "$png" "$size" <<'PY' || fail "the ${size} px icon is not a ${size}x${size} PNG"
import struct, sys
data = open(sys.argv[1], "rb").read(24)
assert data[:8] == b"\x89PNG\r\n\x1a\n"
width, height = struct.unpack(">II", data[16:24])
assert width == height == int(sys.argv[2])
PY
done

# The entry and the metadata as desktops and software centres read them.
desktop-file-validate "$PREFIX/share/applications/$APP_ID.desktop"
grep -qx "Icon=$APP_ID" "$PREFIX/share/applications/$APP_ID.desktop" || fail "the entry names another icon"
appstreamcli validate --no-net --explain "$PREFIX/share/metainfo/$APP_ID.metainfo.xml"

# App comes from the prefix, not from the build.
# (Read whole first: grep -q leaves at its first match, and ldd, still
# writing into the closed pipe, would fail the pipeline under pipefail.)
libraries=$(ldd "$PREFIX/bin/quillery")
grep -q "$PREFIX/bin/../lib.*/quillery/libApp.so" <<<"$libraries" || fail "App is not found in the prefix"

# Started from the prefix with a profile of its own, to the first frame.
export XDG_CONFIG_HOME="$WORK/config" XDG_DATA_HOME="$WORK/data" XDG_CACHE_HOME="$WORK/cache"
export XDG_RUNTIME_DIR="$WORK/runtime"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
(cd "$WORK" && QT_QPA_PLATFORM=offscreen timeout 120 "$PREFIX/bin/quillery" --quit-after-first-frame) \
  || fail "the installed program did not reach its first frame"
[ -d "$XDG_DATA_HOME/Quillery/attachments" ] || fail "the data folder is not where the README says"
echo "installed program: ok"
