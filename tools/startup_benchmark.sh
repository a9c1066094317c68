#!/usr/bin/env bash
# Times the start of the program up to its first painted page, over repeated runs.
#
#   tools/startup_benchmark.sh [-n RUNS] [--offscreen] [--baseline BASELINE] [PROGRAM]
#
# PROGRAM defaults to the release build (build/release/runner/Zelvane; `make build` makes
# it). Each run starts the program with ZELVANE_EXIT_AFTER_FIRST_PAGE=1, so it quits as soon
# as the first page has been painted and prints how long that took from the library's entry
# point and its resident memory at that moment. The script adds the wall time of the whole
# process, from exec to exit, and from /usr/bin/time its cpu time (user + system) and its
# peak resident memory. One warm-up run is not counted. All runs share one fresh home
# directory, so every counted run is the start of an installation that has started before.
# Without a display the runs go to one virtual X server started for the purpose (Xvfb);
# --offscreen uses Qt's offscreen platform instead. --baseline runs BASELINE (the empty
# window, build/release/benchmarks/empty_window_baseline) in turn with the program, one of
# each per pair, and adds the median of the per-pair ratios program / baseline, so a
# machine that slows down during the runs slows both alike.
set -euo pipefail

runs=10
platform=xcb
program=""
baseline=""
while [ $# -gt 0 ]; do
    case "$1" in
    -n) runs="$2"; shift 2 ;;
    --offscreen) platform=offscreen; shift ;;
    --baseline) baseline="$2"; shift 2 ;;
    -h|--help) sed -n '2,18p' "$0"; exit 0 ;;
    *) program="$1"; shift ;;
    esac
done
root="$(cd "$(dirname "$0")/.." && pwd)"
program="${program:-$root/build/release/runner/Zelvane}"
[ -x "$program" ] || { echo "No program at $program (run 'make build')." >&2; exit 2; }

work="$(mktemp -d)"
xvfb_pid=""
cleanup() {
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

if [ "$platform" = xcb ] && [ -z "${DISPLAY:-}" ]; then
    display=":$(( 90 + RANDOM % 100 ))"
    Xvfb "$display" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 50); do
        [ -e "/tmp/.X11-unix/X${display#:}" ] && break
        sleep 0.1
    done
    export DISPLAY="$display"
fi

run_once() { # [PROGRAM]
    local run="${1:-$program}" start end line
    start=$(date +%s%N)
    line=$(env HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share" \
        XDG_RUNTIME_DIR="$work/runtime" QT_QPA_PLATFORM="$platform" ZELVANE_EXIT_AFTER_FIRST_PAGE=1 \
        /usr/bin/time -f '%U %S %M' -o "$work/time" timeout 60 "$run" 2>/dev/null | grep '^first page painted' || true)
    end=$(date +%s%N)
    [ -n "$line" ] || { echo "run failed: no first page" >&2; exit 1; }
    # wall ms, in-app ms, resident kB, cpu ms, peak resident kB (timeout's child is the
    # program; time reports the largest resident set of the processes it waited for)
    echo "$(( (end - start) / 1000000 )) $(echo "$line" | sed -E 's/.* after ([0-9]+) ms; resident memory ([0-9]+) kB/\1 \2/')" \
        "$(awk '{ printf "%d %d", ($1 + $2) * 1000, $3 }' "$work/time")"
}

mkdir -p "$work/home" "$work/runtime"
chmod 700 "$work/runtime"
run_once >/dev/null
if [ -n "$baseline" ]; then
    [ -x "$baseline" ] || { echo "No baseline at $baseline." >&2; exit 2; }
    run_once "$baseline" >/dev/null
    for _ in $(seq "$runs"); do
        a=$(run_once)
        b=$(run_once "$baseline")
        echo "$a $b"
    done >"$work/pairs"
fi
if [ -z "$baseline" ]; then
    for _ in $(seq "$runs"); do run_once; done >"$work/results"
fi

summary() { # file, column, label, unit
    sort -g -k"$2" "$1" | awk -v c="$2" -v label="$3" -v unit="$4" '
        { v[NR] = $c }
        END { m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
              printf "%-38s median %8.2f %s   min %8.2f   max %8.2f\n", label, m, unit, v[1], v[NR] }'
}
if [ -z "$baseline" ]; then
    echo "$runs runs of $program on platform $platform"
    summary "$work/results" 1 "process start to exit (wall)" ms
    summary "$work/results" 2 "entry point to first page painted" ms
    summary "$work/results" 3 "resident memory at first page" kB
    summary "$work/results" 4 "cpu time (user + system)" ms
    summary "$work/results" 5 "peak resident memory" kB
else
    echo "$runs pairs of $program and $baseline on platform $platform"
    # program: $1-$5, baseline: $6-$10; then the ratios of wall, resident at first paint,
    # cpu and peak resident memory
    awk '{ print $0, $1 / $6, $3 / $8, $4 / ($9 > 0 ? $9 : 1), $5 / $10 }' "$work/pairs" >"$work/results"
    summary "$work/results" 1 "program: start to exit (wall)" ms
    summary "$work/results" 4 "program: cpu time (user + system)" ms
    summary "$work/results" 3 "program: resident memory at first page" kB
    summary "$work/results" 5 "program: peak resident memory" kB
    summary "$work/results" 6 "baseline: start to exit (wall)" ms
    summary "$work/results" 9 "baseline: cpu time (user + system)" ms
    summary "$work/results" 8 "baseline: resident memory at first paint" kB
    summary "$work/results" 10 "baseline: peak resident memory" kB
    summary "$work/results" 11 "ratio of the wall times" x
    summary "$work/results" 12 "ratio of the resident memory at first paint" x
    summary "$work/results" 13 "ratio of the cpu times" x
    summary "$work/results" 14 "ratio of the peak resident memory" x
fi
