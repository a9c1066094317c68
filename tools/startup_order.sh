#!/usr/bin/env bash
# Writes app/startup_order.txt: the functions of libApp that a start to the first page runs,
# in the order the profile first lists them. The release link lays them side by side at the
# front of the library's code (app/CMakeLists.txt), so a start maps a few hundred kB of it
# instead of most of it. Run it again when the start changes much; a stale list only costs
# memory.
#
#   tools/startup_order.sh [PROGRAM]
#
# PROGRAM defaults to build/release/runner/Zelvane. Needs valgrind and Xvfb (or a display).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
program="${1:-$root/build/release/runner/Zelvane}"
[ -x "$program" ] || { echo "No program at $program (run 'make build')." >&2; exit 2; }
command -v valgrind >/dev/null || { echo "valgrind is needed (apt-get install valgrind)." >&2; exit 2; }

work="$(mktemp -d)"
xvfb_pid=""
cleanup() {
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

if [ -z "${DISPLAY:-}" ]; then
    display=":$(( 90 + RANDOM % 100 ))"
    Xvfb "$display" -screen 0 1280x800x24 >/dev/null 2>&1 &
    xvfb_pid=$!
    sleep 1
    export DISPLAY="$display"
fi

HOME="$work/home" QT_QPA_PLATFORM=xcb ZELVANE_EXIT_AFTER_FIRST_PAGE=1 \
    valgrind --tool=callgrind --demangle=no --callgrind-out-file="$work/start.out" \
    "$program" >"$work/run.log" 2>&1 || { cat "$work/run.log" >&2; exit 1; }

# Callgrind names each object and function once and then refers to it by number: follow
# the current object (ob=) and keep the functions (fn=) met while it is libApp.
python3 - "$work/start.out" >"$root/app/startup_order.txt" <<'PY'
import re, sys
objects, functions, seen, order = {}, {}, set(), []
current = None
for line in open(sys.argv[1], encoding="utf-8", errors="replace"):
    m = re.match(r"^ob=\((\d+)\)(?: (.*))?$", line.rstrip("\n"))
    if m:
        if m.group(2):
            objects[m.group(1)] = m.group(2)
        current = objects.get(m.group(1), "")
        continue
    m = re.match(r"^fn=\((\d+)\)(?: (.*))?$", line.rstrip("\n"))
    if m:
        if m.group(2):
            functions[m.group(1)] = m.group(2)
        name = functions.get(m.group(1), "")
        if "libApp.so" in (current or "") and name and not name.startswith("0x") and name not in seen:
            seen.add(name)
            order.append(name)
        continue
    m = re.match(r"^cob=\((\d+)\) (.*)$", line.rstrip("\n"))
    if m:
        objects[m.group(1)] = m.group(2)
        continue
    m = re.match(r"^cfn=\((\d+)\) (.*)$", line.rstrip("\n"))
    if m:
        functions[m.group(1)] = m.group(2)
print("\n".join(order))
PY
echo "app/startup_order.txt: $(wc -l <"$root/app/startup_order.txt") functions" >&2
