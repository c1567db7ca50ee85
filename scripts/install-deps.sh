#!/bin/sh
# Installs the Debian packages the game builds and runs with. Quick no-op when all are present.
#   scripts/install-deps.sh        the desktop build
#   scripts/install-deps.sh web    the browser build as well: the web compiler, a browser for its
#                                  tests, the Debian sources of the libraries it compiles for the
#                                  browser (into WEB_DEPS/src) and the test runner's npm package
set -eu

MODE="${1:-desktop}"
WEB_DEPS="${WEB_DEPS:-$(cd "$(dirname "$0")/.." && pwd)/.web-deps}"

PACKAGES="build-essential cmake pkg-config git
libsdl2-dev libepoxy-dev libglm-dev libbullet-dev libimgui-dev libstb-dev
libopenal-dev libsqlite3-dev libfontconfig-dev fonts-dejavu-core libnova-dev
libfmt-dev libcli11-dev nlohmann-json3-dev libgtest-dev libgmock-dev libbenchmark-dev
libegl-mesa0 libgl1-mesa-dri libegl-dev libgles-dev
desktop-file-utils appstream clang-format"
# The browser build: the compiler, its headers-only libraries taken from the desktop packages
# above, the browser the tests run in, and what unpacks and prepares Debian's sources.
WEB_PACKAGES="emscripten chromium dpkg-dev tcl xz-utils python3 libgtest-dev"
# The libraries compiled for the browser, by source package name.
WEB_SOURCES="libsdl2 bullet sqlite3 imgui libnova"
[ "$MODE" = web ] && PACKAGES="$PACKAGES $WEB_PACKAGES"

as_root() {
  if [ "$(id -u)" -eq 0 ]; then
    "$@"
  elif command -v sudo >/dev/null 2>&1; then
    sudo -n "$@"
  else
    echo "install-deps: need root or sudo for: $*" >&2
    exit 1
  fi
}

# Debian's sources of the browser's libraries, unpacked once under WEB_DEPS/src. The source
# lines are the system's own package lines with the source type.
web_sources() {
  mkdir -p "$WEB_DEPS/src"
  need=""
  for s in $WEB_SOURCES; do
    [ -e "$WEB_DEPS/src/$s.stamp" ] || need="$need $s"
  done
  [ -z "$need" ] && return 0
  list=/etc/apt/sources.list.d/tentowns-web-src.sources
  if ! apt-get source --download-only --simulate $WEB_SOURCES >/dev/null 2>&1; then
    for f in /etc/apt/sources.list.d/*.sources; do
      [ "$f" = "$list" ] && continue
      sed -n '/^Types: deb$/,/^$/p' "$f" | sed 's/^Types: deb$/Types: deb-src/'
      echo
    done | as_root tee "$list" >/dev/null
    as_root apt-get update -q
  fi
  for s in $need; do
    echo "install-deps: fetching the source of $s"
    rm -rf "$WEB_DEPS/src/$s" "$WEB_DEPS/src/$s.dl"
    mkdir -p "$WEB_DEPS/src/$s.dl"
    (cd "$WEB_DEPS/src/$s.dl" && apt-get source -q --download-only "$s" >/dev/null)
    dsc=$(ls "$WEB_DEPS/src/$s.dl"/*.dsc | head -n1)
    dpkg-source --skip-debianization -x "$dsc" "$WEB_DEPS/src/$s" >/dev/null
    rm -rf "$WEB_DEPS/src/$s.dl"
    touch "$WEB_DEPS/src/$s.stamp"
  done
}

# The test runner drives the browser through npm's puppeteer-core (no browser download).
web_npm() {
  dir="$(cd "$(dirname "$0")/.." && pwd)/web"
  [ -d "$dir/node_modules/puppeteer-core" ] && return 0
  (cd "$dir" && PUPPETEER_SKIP_DOWNLOAD=1 npm install --no-audit --no-fund --silent)
}

missing=""
for p in $PACKAGES; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing="$missing $p"
  fi
done
if [ -n "$missing" ]; then
  echo "install-deps: installing$missing"
  export DEBIAN_FRONTEND=noninteractive
  as_root apt-get update -q
  # shellcheck disable=SC2086
  as_root apt-get install -y -q --no-install-recommends $missing
fi
if [ "$MODE" = web ]; then
  web_sources
  web_npm
fi
