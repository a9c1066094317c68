#!/usr/bin/env bash
# The CPU each compiler run of a build costs, and the sums by kind of step.
#
#   cmake … -DCMAKE_CXX_COMPILER_LAUNCHER="$PWD/tools/step_cpu.sh;ccache"
#   CCACHE_DISABLE=1 ZELVANE_STEP_CPU_LOG=/tmp/steps.log cmake --build … --target App
#   tools/step_cpu.sh --sum /tmp/steps.log [more logs]
#
# As a launcher it runs the command it is given (the next launcher or the compiler) and, when
# ZELVANE_STEP_CPU_LOG is set, appends "<user+sys seconds> <object>" to that file; unset, it
# only runs the command. Ninja's own log has only wall times, which on a shared machine say
# more about the other builds than about ours. --sum prints, per log, the runs and the CPU of
# each kind (unity batches, sources compiled on their own, moc files, precompiled headers)
# by target.
set -euo pipefail

if [ "${1:-}" = "--sum" ]; then
    shift
    for log in "$@"; do
        echo "== $log"
        awk '
        {
            obj = $2; kind = "source on its own"
            if (obj ~ /\/Unity\/unity_/) kind = "unity batch"
            else if (obj ~ /mocs_compilation|moc_[^\/]*\.cpp\.o$|_autogen\//) kind = "moc"
            else if (obj ~ /cmake_pch/) kind = "precompiled header"
            target = obj; sub(/\/CMakeFiles\/.*/, "", target)
            n = split(obj, parts, "/")
            for (i = 1; i <= n; ++i) if (parts[i] ~ /\.dir$/) { target = parts[i]; sub(/\.dir$/, "", target) }
            key = sprintf("%-24s %s", target, kind)
            runs[key]++; cpu[key] += $1; total += $1; count++
        }
        END {
            for (key in runs) printf "%-48s %5d runs %9.1f s\n", key, runs[key], cpu[key] | "sort"
            close("sort")
            printf "%-48s %5d runs %9.1f s\n", "total", count, total
        }' "$log"
    done
    exit 0
fi

[ -n "${ZELVANE_STEP_CPU_LOG:-}" ] || exec "$@"
log="$ZELVANE_STEP_CPU_LOG"
object=""
prev=""
for arg in "$@"; do
    [ "$prev" = "-o" ] && object="$arg"
    prev="$arg"
done
times="$(mktemp)"
status=0
/usr/bin/time -f '%U %S' -o "$times" "$@" || status=$?
awk -v object="${object:-?}" 'END { printf "%.2f %s\n", $1 + $2, object }' "$times" >>"$log"
rm -f "$times"
exit "$status"
