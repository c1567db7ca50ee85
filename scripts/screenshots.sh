#!/bin/sh
# The README's gallery: the autopilot drives fixed levels at fixed times of day and seeds, and
# the last frame of each drive goes to docs/screenshots/NAME.png (960x540).
#
#   scripts/screenshots.sh [BINARY]     default build/tentowns
set -eu
cd "$(dirname "$0")/.."
bin=${1:-build/tentowns}
out=docs/screenshots
[ -x "$bin" ] || { echo "screenshots: no $bin (make game first)" >&2; exit 1; }
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy

# shot NAME LEVEL TIME SECONDS: one picture of the drive.
shot() {
    rm -rf "$work/data"
    mkdir -p "$work/data"
    "$bin" --size 960x540 --autopilot --level "$2" --time "$3" --seconds "$4" --seed 7 \
        --data-dir "$work/data" --screenshot "$work/$1.png" >/dev/null 2>>"$work/stderr.log" ||
        { cat "$work/stderr.log" >&2; exit 1; }
    # Without alpha and fully compressed where the image tool is at hand.
    if command -v convert >/dev/null; then
        convert "$work/$1.png" -alpha off -strip -define png:compression-level=9 "$out/$1.png"
    else
        cp "$work/$1.png" "$out/$1.png"
    fi
    echo "$out/$1.png"
}

shot port-morning 0 0.32 20
shot port-town-noon 0 0.5 90
shot steppe-noon 1 0.5 30
shot vineyards-afternoon 3 0.6 25
shot mountain-road-noon 4 0.5 40
shot coast-dusk 5 0.845 30
shot coast-highway-night 6 0.95 30
shot hills-dawn 7 0.2 25
