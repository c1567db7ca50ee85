#!/bin/sh
# The route's performance figures, one line per run: the autopilot's rendered frame rates on
# two cores at 1280x720, its headless speed over all nine levels on one core, resident memory
# and the time to the first menu frame.
#
#   bench/route.sh                 rendered runs under the offscreen video driver (EGL)
#   ROUTE_DISPLAY=xvfb bench/route.sh   rendered runs in a window of a virtual X display
#
# ROUTE_SECONDS (default 60) is the simulated time of each rendered drive; ROUTE_RUNS (default
# 1) repeats each rendered drive and adds a line of the medians; TENTOWNS names the binary
# (default build/tentowns). Frame rates are of the whole driven run (timed runs go
# without vsync); "worst/median" is the longest frame over the median one; "paused" counts the
# frames of screens that paused the drive (an announcement the autopilot closes at once),
# which are left out of the figures, and gives the longest.
set -eu
cd "$(dirname "$0")/.."
bin=${TENTOWNS:-build/tentowns}
seconds=${ROUTE_SECONDS:-60}
runs=${ROUTE_RUNS:-1}
display=${ROUTE_DISPLAY:-offscreen}
[ -x "$bin" ] || { echo "route: no $bin (make build first)" >&2; exit 1; }

work=$(mktemp -d)
# The game's own messages go to a log, shown when a run fails.
trap 'status=$?; [ $status -ne 0 ] && cat "$work/stderr.log" >&2; rm -rf "$work"; exit $status' EXIT
export ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy

# windowed CORES ARGS...: runs the game in a window confined to CORES.
windowed() {
    cores=$1
    shift
    if [ "$display" = xvfb ]; then
        taskset -c "$cores" xvfb-run -a -s '-screen 0 1280x720x24' "$bin" --size 1280x720 "$@" \
            2>>"$work/stderr.log"
    else
        SDL_VIDEODRIVER=offscreen taskset -c "$cores" "$bin" --size 1280x720 "$@" \
            2>>"$work/stderr.log"
    fi
}

# field FILE NAME: a number from the recorder's JSON.
field() {
    sed -n "s/^ *\"$2\": *\([-0-9.e+]*\).*/\1/p" "$1"
}

# paused FILE: how many frames a screen that paused the drive took, and the longest of them.
paused() {
    tr -d ' \n' <"$1" | sed -n 's/.*"left_out_ms":\[\([^]]*\)\].*/\1/p' |
        awk -F, '{ m = 0; for (i = 1; i <= NF; i++) if ($i + 0 > m) m = $i + 0; printf "%d %.1f", NF, m }
                 END { if (NR == 0) printf "0 0" }'
}

# summary LINE NAME: a value from the autopilot's one-line summary.
summary() {
    printf '%s\n' "$1" | sed -n "s/.*\"$2\":\([^,}]*\).*/\1/p"
}

rendered() {
    name=$1
    shift
    : >"$work/$name.runs"
    run=1
    while [ "$run" -le "$runs" ]; do
        rm -rf "$work/data"
        mkdir -p "$work/data"
        windowed 0,1 --autopilot --data-dir "$work/data" --benchmark "$work/$name.json" "$@" \
            >"$work/$name.out"
        j="$work/$name.json"
        echo "$(field "$j" fps) $(field "$j" p50_ms) $(field "$j" p95_ms) $(field "$j" p99_ms)" \
            "$(field "$j" max_ms) $(field "$j" frames) $(paused "$j")" >>"$work/$name.runs"
        run=$((run + 1))
    done
    # One line per run; with several runs, a last line of each column's median.
    awk -v name="$name" -v runs="$runs" '
        function line(label, f) {
            printf "rendered %-12s fps %6.1f  p50 %5.1f ms  p95 %5.1f ms  p99 %5.1f ms  max %6.1f ms  worst/median %.2f  frames %s  paused %d (max %.1f ms)\n",
                label, f[1], f[2], f[3], f[4], f[5], f[5] / f[2], f[6], f[7], f[8]
        }
        { n++; for (i = 1; i <= 8; i++) col[i, n] = $i; split($0, f, " "); line(name, f) }
        END {
            if (runs < 2) exit
            for (i = 1; i <= 8; i++) {
                for (a = 1; a <= n; a++) v[a] = col[i, a]
                for (a = 2; a <= n; a++)
                    for (b = a; b > 1 && v[b - 1] + 0 > v[b] + 0; b--) { t = v[b]; v[b] = v[b - 1]; v[b - 1] = t }
                m[i] = (n % 2) ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2
            }
            line(name " median", m)
        }' "$work/$name.runs"
}

rendered level6-night --level 6 --time 0 --seconds "$seconds"
rendered level4-noon --level 4 --time 0.5 --seconds "$seconds"

# Memory: the process's first frame, the first driven frame (the level built between them),
# and after 20 s of level 8 at the stored (default) hour; growth over either.
rendered level8-20s --level 8 --seconds 20
j="$work/level8-20s.json"
first=$(field "$j" rss_first_mb)
timed=$(field "$j" rss_timed_mb)
last=$(field "$j" rss_last_mb)
growth() { echo "$1 $2" | awk '{ print ($1 / $2 - 1) * 100 }'; }
printf 'memory   windowed     first frame %.0f MB  first driven frame %.0f MB  after 20 s of level 8 %.0f MB  (%+.0f %% over the driven, %+.0f %% over the first)\n' \
    "$first" "$timed" "$last" "$(growth "$last" "$timed")" "$(growth "$last" "$first")"

# Headless: every level to its finish on one core.
sim=0
wall=0
peak=0
for level in 0 1 2 3 4 5 6 7 8; do
    rm -rf "$work/data"
    mkdir -p "$work/data"
    line=$(taskset -c 0 "$bin" --headless --autopilot --level "$level" --seed 1 \
        --data-dir "$work/data" --benchmark "$work/headless.json" 2>>"$work/stderr.log")
    s=$(summary "$line" simulated_seconds)
    w=$(summary "$line" wall_seconds)
    p=$(field "$work/headless.json" rss_peak_mb)
    printf 'headless level %d     %7.1f simulated s in %6.2f s  %6.0fx real time  finished %s  rss peak %.0f MB\n' \
        "$level" "$s" "$w" "$(echo "$s $w" | awk '{ print $1 / $2 }')" \
        "$(summary "$line" finished)" "$p"
    sim=$(echo "$sim $s" | awk '{ print $1 + $2 }')
    wall=$(echo "$wall $w" | awk '{ print $1 + $2 }')
    peak=$(echo "$peak $p" | awk '{ print ($2 > $1) ? $2 : $1 }')
done
printf 'headless all levels  %7.1f simulated s in %6.2f s  %6.0fx real time  rss peak %.0f MB\n' \
    "$sim" "$wall" "$(echo "$sim $wall" | awk '{ print $1 / $2 }')" "$peak"

# Start-up: process start to the end of the first menu frame, median of five.
starts=""
for i in 1 2 3 4 5; do
    rm -rf "$work/data"
    mkdir -p "$work/data"
    windowed 0,1 --frames 1 --data-dir "$work/data" --benchmark "$work/start.json" >/dev/null
    starts="$starts $(field "$work/start.json" start_s)"
done
printf 'start    to first menu frame %.2f s  (median of%s)\n' \
    "$(echo "$starts" | tr ' ' '\n' | sed '/^$/d' | sort -n | sed -n 3p)" "$starts"
