#!/bin/sh
# Installs the Debian packages the game builds and runs with. Quick no-op when all are present.
set -eu

PACKAGES="build-essential cmake pkg-config git
libsdl2-dev libepoxy-dev libglm-dev libbullet-dev libimgui-dev libstb-dev
libopenal-dev libsqlite3-dev libfontconfig-dev fonts-dejavu-core libnova-dev
libfmt-dev libcli11-dev libgtest-dev libgmock-dev libbenchmark-dev
libegl-mesa0 libgl1-mesa-dri libegl-dev libgles-dev
help2man desktop-file-utils appstream"

missing=""
for p in $PACKAGES; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing="$missing $p"
  fi
done
[ -z "$missing" ] && exit 0

echo "install-deps: installing$missing"
if [ "$(id -u)" -eq 0 ]; then
  SUDO=""
elif command -v sudo >/dev/null 2>&1; then
  SUDO="sudo -n"
else
  echo "install-deps: need root or sudo to install:$missing" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
# shellcheck disable=SC2086
$SUDO apt-get install -y -q --no-install-recommends $missing
