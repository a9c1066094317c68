#!/usr/bin/env bash
# Runs the whole suite (the end-to-end tests run the application against the demo backend) at
# chosen instants, so that whatever the tests work out from "today" is seen to hold on any date
# and at any hour.
#
#   tools/calendar_check.sh [--end-to-end] [NAME …]
#
# With no NAME every instant below runs; with names, only those; --end-to-end runs only the
# tests labelled end_to_end (the ones that start the application and the demo backend). The tests must be built
# (make test-build); the logs go to build/test/calendar_check/NAME.log. Each instant is handed
# to the tests as ZELVANE_TEST_NOW ("now": the real time, where a plain run has a fixed instant) (and, where the row names one, the seeded growing areas'
# offset as ZELVANE_TEST_AREA_OFFSET and the computer's own time zone as TZ); the harness turns
# it into the clock shift that the demo backend and the application both read. Prints a line
# per instant and exits non-zero when one of them failed. JOBS (default: half the cores, at
# most what the memory holds at 2 GB a test) sets how many tests run at once.
set -uo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build/test"
[ -f "$build/CTestTestfile.cmake" ] || { echo "Build the tests first: make test-build" >&2; exit 2; }

# name | instant (ISO 8601, with its offset) | areas' offset (empty: the seed's +01:00) | TZ (empty: the machine's)
instants=(
  "monday|2027-01-04T12:00:00+01:00||"
  "wednesday|2027-01-06T12:00:00+01:00||"
  "saturday|2027-01-09T12:00:00+01:00||"
  "sunday|2027-01-10T12:00:00+01:00||"
  "new-year-week-53|2026-12-31T23:30:00+01:00||"
  "new-year-week-52|2027-12-31T23:30:00+01:00||"
  "leap-day|2028-02-29T12:00:00+01:00||"
  "clocks-forward|2027-03-28T12:00:00+01:00||Europe/Berlin"
  "clocks-back|2027-10-31T12:00:00+01:00||Europe/Berlin"
  "east-area-ahead-of-utc|2027-01-05T23:30:00Z||"
  "west-area-behind-utc|2027-01-06T23:30:00-05:00|-05:00|"
  "the-real-day|now||"
)

memory_gb=$(awk '/^MemTotal:/ { print int($2 / 1048576) }' /proc/meminfo)
default_jobs=$(( $(nproc) / 2 ))
(( default_jobs > memory_gb / 2 )) && default_jobs=$(( memory_gb / 2 ))
(( default_jobs < 1 )) && default_jobs=1
jobs="${JOBS:-$default_jobs}"

labels=()
if [ "${1:-}" = --end-to-end ]; then
  labels=(-L end_to_end)
  shift
fi

logs="$build/calendar_check"
mkdir -p "$logs"
failed=0
for row in "${instants[@]}"; do
  IFS='|' read -r name instant offset zone <<<"$row"
  if [ $# -gt 0 ] && ! printf '%s\n' "$@" | grep -qx "$name"; then
    continue
  fi
  started=$(date +%s)
  (
    cd "$build" || exit 2
    export ZELVANE_TEST_NOW="$instant" QT_QPA_PLATFORM=offscreen
    [ -n "$offset" ] && export ZELVANE_TEST_AREA_OFFSET="$offset"
    [ -n "$zone" ] && export TZ="$zone"
    ctest "${labels[@]}" --output-on-failure -j "$jobs" --timeout 900
  ) >"$logs/$name.log" 2>&1
  status=$?
  summary=$(grep -E 'tests passed|tests failed' "$logs/$name.log" | tail -n 1)
  printf '%-24s %-27s %-7s %-14s %4ds  %s\n' "$name" "$instant" "${offset:-+01:00}" "${zone:-machine}" \
    $(( $(date +%s) - started )) "${summary:-no summary (see $logs/$name.log)}"
  [ $status -eq 0 ] || failed=1
done
exit $failed
