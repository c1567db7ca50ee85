#!/bin/sh
# Compiles the libraries of the browser build from Debian's sources (unpacked by
# `scripts/install-deps.sh web`) into WEB_DEPS/sysroot, once: a library whose stamp is there is
# not built again. Everything is built with threads, as the game is (docs/web.md).
set -eu

ROOT="$(cd "$(dirname "$0")/.." && pwd)"
WEB_DEPS="${WEB_DEPS:-$ROOT/.web-deps}"
SRC="$WEB_DEPS/src"
OUT="$WEB_DEPS/sysroot"
WORK="$WEB_DEPS/work"
JOBS="${JOBS:-$(nproc)}"
# Emscripten's own tools import node packages from the system's node folder.
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
FLAGS="-O2 -pthread"
mkdir -p "$OUT/include" "$OUT/lib" "$WORK"

done_or_start() {
  [ -e "$OUT/$1.stamp" ] && return 1
  echo "web-deps: building $1"
  return 0
}
stamp() { touch "$OUT/$1.stamp"; }

cmake_lib() {
  name=$1 src=$2
  shift 2
  rm -rf "$WORK/$name"
  emcmake cmake -S "$src" -B "$WORK/$name" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$OUT" -DCMAKE_C_FLAGS="$FLAGS" -DCMAKE_CXX_FLAGS="$FLAGS" \
    -DBUILD_SHARED_LIBS=OFF "$@" >"$WORK/$name.log" 2>&1
  cmake --build "$WORK/$name" -j "$JOBS" >>"$WORK/$name.log" 2>&1
  cmake --install "$WORK/$name" >>"$WORK/$name.log" 2>&1
}

if done_or_start sdl2; then
  cmake_lib sdl2 "$SRC/libsdl2" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
    -DSDL_PTHREADS=ON -DSDL_THREADS=ON
  stamp sdl2
fi

if done_or_start bullet; then
  cmake_lib bullet "$SRC/bullet" -DBUILD_BULLET2_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF \
    -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF \
    -DBUILD_BULLET3=OFF -DINSTALL_LIBS=ON -DUSE_GRAPHICAL_BENCHMARK=OFF \
    -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF
  stamp bullet
fi

# Without the WAL: its index is shared memory, which the browser's file system cannot give, and
# a store reopened with a WAL of frames hangs. The rollback journal keeps commits whole.
if done_or_start sqlite3-nowal; then
  # The one-file amalgamation is made from the source tree by its own (native) tools.
  rm -rf "$WORK/sqlite3"
  mkdir -p "$WORK/sqlite3"
  (cd "$WORK/sqlite3" && "$SRC/sqlite3/configure" >configure.log 2>&1 &&
    make -j "$JOBS" sqlite3.c >make.log 2>&1)
  emcc $FLAGS -DSQLITE_THREADSAFE=1 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DQS=0 -DSQLITE_OMIT_WAL \
    -c "$WORK/sqlite3/sqlite3.c" -o "$WORK/sqlite3/sqlite3.o"
  emar rcs "$OUT/lib/libsqlite3.a" "$WORK/sqlite3/sqlite3.o"
  cp "$WORK/sqlite3/sqlite3.h" "$OUT/include/"
  stamp sqlite3-nowal
fi

if done_or_start imgui; then
  rm -rf "$WORK/imgui"
  mkdir -p "$WORK/imgui" "$OUT/include/imgui"
  for f in imgui imgui_draw imgui_tables imgui_widgets; do
    em++ $FLAGS -std=c++17 -I"$SRC/imgui" -c "$SRC/imgui/$f.cpp" -o "$WORK/imgui/$f.o"
  done
  emar rcs "$OUT/lib/libimgui.a" "$WORK/imgui"/*.o
  cp "$SRC/imgui"/*.h "$OUT/include/imgui/"
  stamp imgui
fi

if done_or_start nova; then
  # What its configure would find on the web's libc.
  rm -rf "$WORK/nova"
  mkdir -p "$WORK/nova" "$OUT/include/libnova"
  cat >"$WORK/nova/config.h" <<'H'
#define HAVE_ACOSL 1
#define HAVE_ASINL 1
#define HAVE_ATAN2L 1
#define HAVE_CBRT 1
#define HAVE_COSL 1
#define HAVE_GETTIMEOFDAY 1
#define HAVE_INTTYPES_H 1
#define HAVE_MODF 1
#define HAVE_POW 1
#define HAVE_ROUND 1
#define HAVE_SINL 1
#define HAVE_SQRT 1
#define HAVE_STDINT_H 1
#define HAVE_STDLIB_H 1
#define HAVE_STRCHR 1
#define HAVE_STRINGS_H 1
#define HAVE_STRING_H 1
#define HAVE_STRPBRK 1
#define HAVE_STRSTR 1
#define HAVE_STRTOL 1
#define HAVE_SYS_STAT_H 1
#define HAVE_SYS_TYPES_H 1
#define HAVE_TANL 1
#define HAVE_UNISTD_H 1
#define STDC_HEADERS 1
H
  # The library's own list of sources, from its automake file.
  sources=$(sed -n '/^libnova_la_SOURCES/,/^$/p' "$SRC/libnova/src/Makefile.am" |
    tr -d '\\' | tr -s ' \t\n' '\n' | grep '\.c$')
  for c in $sources; do
    emcc $FLAGS -DHAVE_CONFIG_H -I"$WORK/nova" -I"$SRC/libnova/src" -c "$SRC/libnova/src/$c" \
      -o "$WORK/nova/${c%.c}.o"
  done
  emar rcs "$OUT/lib/libnova.a" "$WORK/nova"/*.o
  cp "$SRC/libnova/src/libnova"/*.h "$OUT/include/libnova/"
  stamp nova
fi

if done_or_start gtest; then
  cmake_lib gtest /usr/src/googletest -DBUILD_GMOCK=ON -DINSTALL_GTEST=ON \
    -Dgtest_disable_pthreads=OFF
  stamp gtest
fi

if done_or_start headers; then
  # Libraries that are headers only (fmt is used in its headers-only form), from the desktop
  # packages.
  for d in glm fmt CLI nlohmann stb; do
    rm -rf "$OUT/include/$d"
    cp -r "/usr/include/$d" "$OUT/include/$d"
  done
  stamp headers
fi
echo "web-deps: ready in $OUT"
