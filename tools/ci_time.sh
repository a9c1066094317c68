#!/usr/bin/env bash
# Times what CI does (.ci/run: make deps, then make test) on a clean clone, the way a
# 2-core CI machine without a compiler cache would run it.
#
#   tools/ci_time.sh [COMMIT] [--keep]
#
# COMMIT defaults to HEAD of this checkout (uncommitted changes are not measured). The
# commit is cloned into a fresh temporary directory; the build (make test-build) and the
# tests (make test, whose build step is then a no-op) run pinned to cores 0 and 1 with
# JOBS=2, CI=true and CCACHE_DISABLE=1. Printed at the end: wall and CPU time (user+sys
# of every process of the step) of the build and of the tests, and their sum.
# --keep leaves the clone in place (its path is printed) instead of removing it.
# The log of each step is written into the clone's directory, next to the sources.
set -euo pipefail

commit=HEAD
keep=0
for arg in "$@"; do
    case "$arg" in
    --keep) keep=1 ;;
    -h|--help) sed -n '2,13p' "$0"; exit 0 ;;
    *) commit="$arg" ;;
    esac
done

root="$(cd "$(dirname "$0")/.." && pwd)"
sha="$(git -C "$root" rev-parse --verify "$commit^{commit}")"
work="$(mktemp -d "${TMPDIR:-/tmp}/zelvane-ci-time.XXXXXX")"
clone="$work/src"
cleanup() { if [ "$keep" = 0 ]; then rm -rf "$work"; else echo "Clone kept in $clone"; fi; }
trap cleanup EXIT

git clone -q --no-checkout "$root" "$clone"
git -C "$clone" checkout -q --detach "$sha"
echo "Measuring $(git -C "$clone" log -1 --format='%h %s' "$sha")"
echo "in $clone, load before start: $(cut -d' ' -f1-3 /proc/loadavg)"

export CI=true CCACHE_DISABLE=1 JOBS=2
cd "$clone"
make -s deps

# Runs one make target pinned to two cores; prints "<wall> <cpu>" in whole seconds, the CPU
# time being user+sys of make and every process it waited for.
timed() {
    local log="$work/$1.log" times="$work/$1.times" status=0
    local TIMEFORMAT='%R %U %S'
    { time taskset -c 0,1 make "$1" JOBS=2 >"$log" 2>&1; } 2>"$times" || status=$?
    if [ "$status" != 0 ]; then
        echo "make $1 failed; the end of its log ($log):" >&2
        tail -n 40 "$log" >&2
    fi
    awk -v status="$status" '{printf "%.0f %.0f %d\n", $1, $2 + $3, status}' "$times"
}

read -r build_wall build_cpu build_status <<<"$(timed test-build)"
[ "$build_status" = 0 ] || { keep=1; exit 1; }
# A failing test is reported, and the times are printed all the same.
read -r test_wall test_cpu test_status <<<"$(timed test)"
[ "$test_status" = 0 ] || keep=1
tests_line="$(grep -E 'tests passed|tests failed' "$work/test.log" | tail -n 1 || true)"

mmss() { printf '%d:%02d' $(($1 / 60)) $(($1 % 60)); }
echo
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
echo "ctest: $tests_line"
printf '%-8s %8s %8s\n' step wall cpu
printf '%-8s %8s %8s\n' build "$(mmss "$build_wall")" "$(mmss "$build_cpu")"
printf '%-8s %8s %8s\n' tests "$(mmss "$test_wall")" "$(mmss "$test_cpu")"
printf '%-8s %8s %8s\n' total "$(mmss $((build_wall + test_wall)))" "$(mmss $((build_cpu + test_cpu)))"
exit "$test_status"
