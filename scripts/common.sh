# Shared by scripts/run, scripts/test and scripts/bench: make sure the machine has
# what the build needs, then configure and build incrementally.
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD_DIR=${QUILLERY_BUILD_DIR:-$ROOT/build}

# Debian packages: build tools, Qt 6 and its QML modules, the libraries App links,
# fonts, and the tools the tests use (xvfb, unzip, python3, an audio server,
# GStreamer's discoverer, a headless Wayland compositor and the validators of
# the launcher entry and its metadata).
PACKAGES=(
  cmake ninja-build g++ pkg-config ccache clang-format
  qt6-base-dev qt6-base-dev-tools qt6-declarative-dev qt6-declarative-dev-tools qt6-declarative-private-dev
  qt6-multimedia-dev qt6-svg-dev qt6-httpserver-dev qt6-qpa-plugins qt6-image-formats-plugins
  qt6-tools-dev qt6-l10n-tools qt6-translations-l10n
  qml6-module-qtquick qml6-module-qtquick-controls qml6-module-qtquick-templates
  qml6-module-qtquick-layouts qml6-module-qtquick-window qml6-module-qtqml
  qml6-module-qtqml-models qml6-module-qtqml-workerscript qml6-module-qttest
  qml6-module-qtmultimedia qml6-module-qtquick-shapes
  qml6-module-qtquick-dialogs qml6-module-qt-labs-folderlistmodel qml6-module-qt-labs-qmlmodels
  libqt6svg6 libgl-dev
  qcoro-qt6-dev qtkeychain-qt6-dev gnome-keyring dbus libsqlite3-dev sqlite3 nlohmann-json3-dev libzip-dev zlib1g-dev libgumbo-dev
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-libav gstreamer1.0-pulseaudio
  pulseaudio pulseaudio-utils gstreamer1.0-plugins-base-apps gstreamer1.0-tools
  fonts-lato fonts-roboto-unhinted fonts-manrope fonts-noto-color-emoji fonts-dejavu-core
  qt6-wayland libwayland-dev qt6-xdgdesktopportal-platformtheme weston desktop-file-utils appstream
  libbenchmark-dev
  zip unzip python3 xvfb xauth x11-utils imagemagick
)

# What scripts/package adds: Debian's packaging tools and lintian.
PACKAGING_PACKAGES=(dpkg-dev file lintian)

# The sanitizer build: clang, with the fuzz harnesses beside the tests.
SANITIZER_PACKAGES=(clang libclang-rt-14-dev)
SANITIZER_CONFIG=(-DQUILLERY_SANITIZE=ON -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
  -DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1")

ensure_packages() {
  local missing=()
  local pkg
  for pkg in "${PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$pkg")
    fi
  done
  if ((${#missing[@]})); then
    echo "Installing missing packages: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
  fi
  if ! command -v npm >/dev/null 2>&1; then
    echo "Installing npm"
    local sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends npm
  fi
}

# Icons (and web fonts) come from the npm registry; the lock file pins them.
ensure_assets() {
  local stamp="$ROOT/assets/node_modules/.quillery-stamp"
  if [ ! -f "$stamp" ] || [ "$ROOT/assets/package-lock.json" -nt "$stamp" ]; then
    echo "Fetching icons and fonts from npm"
    (cd "$ROOT/assets" && npm ci --no-audit --no-fund --loglevel=error)
    touch "$stamp"
  fi
}

# The sync tests' CouchDB-compatible server (pouchdb-server, in memory), from
# the npm registry; the lock file pins it. Only the tests need it.
ensure_test_server() {
  local stamp="$ROOT/tests/couchdb/node_modules/.quillery-stamp"
  if [ ! -f "$stamp" ] || [ "$ROOT/tests/couchdb/package-lock.json" -nt "$stamp" ]; then
    echo "Fetching the sync tests' server from npm"
    (cd "$ROOT/tests/couchdb" && npm ci --no-audit --no-fund --loglevel=error --ignore-scripts)
    touch "$stamp"
  fi
}

# The import tests' real exporter and reader, the Joplin terminal client, from
# the npm registry; the lock file pins it. Its SQLite binding is built here,
# against the system's SQLite and Node's own headers, because the prebuilt
# one would come from outside the registry.
ensure_test_joplin() {
  local dir="$ROOT/tests/joplin"
  local stamp="$dir/node_modules/.quillery-stamp"
  if [ ! -f "$stamp" ] || [ "$dir/package-lock.json" -nt "$stamp" ]; then
    echo "Fetching the Joplin terminal client for the import tests from npm"
    if [ ! -f /usr/include/node/node.h ]; then
      local sudo=""
      [ "$(id -u)" -eq 0 ] || sudo="sudo"
      DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends libnode-dev
    fi
    (cd "$dir" && npm ci --no-audit --no-fund --loglevel=error --ignore-scripts)
    if ! (cd "$dir/node_modules/sqlite3" &&
      ../.bin/node-pre-gyp rebuild --build-from-source --sqlite=/usr --nodedir=/usr --loglevel=error \
        >"$dir/node_modules/.sqlite3-build.log" 2>&1); then
      cat "$dir/node_modules/.sqlite3-build.log" >&2
      return 1
    fi
    touch "$stamp"
  fi
}

# ccache keeps compiled files between builds, also of other checkouts: paths
# below the checkout are hashed relative to it, so a fresh clone elsewhere
# hits what an earlier one compiled.
export CCACHE_BASEDIR="$ROOT"
export CCACHE_NOHASHDIR=true
export CCACHE_SLOPPINESS="${CCACHE_SLOPPINESS:-include_file_mtime,include_file_ctime,time_macros}"

build() {
  if [ ! -f "$BUILD_DIR/build.ninja" ]; then
    local launcher=()
    command -v ccache >/dev/null 2>&1 && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
    cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" "$@"
  fi
  cmake --build "$BUILD_DIR" ${BUILD_TARGET:+--target "$BUILD_TARGET"}
}

prepare() {
  ensure_packages
  ensure_assets
  build "$@"
}
