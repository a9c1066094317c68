#!/bin/bash
# Installs the build given as $1 into a temporary prefix, checks what went where, and starts
# the installed program (with a home, configuration and runtime directory of its own) until
# it has painted its first page.
set -euo pipefail
build_dir=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build_dir" --prefix "$prefix" > "$work/install.log" || { cat "$work/install.log"; fail "cmake --install"; }

program=$prefix/bin/Zelvane
library=$(find "$prefix" -name libApp.so -print -quit)
[ -x "$program" ] || fail "no program in bin/"
[ -n "$library" ] || fail "no libApp.so"
[ -f "$(dirname "$library")/libzelvane_heif_decoder.so" ] || fail "no HEIF decoder beside libApp"
desktop=$prefix/share/applications/zelvane.desktop
[ -f "$desktop" ] || fail "no desktop entry"
grep -qx 'Exec=Zelvane %u' "$desktop" || fail "the desktop entry does not start Zelvane with the link"
grep -qx 'Icon=zelvane' "$desktop" || fail "the desktop entry names another icon"
if command -v desktop-file-validate > /dev/null; then desktop-file-validate "$desktop" || fail "desktop entry not valid"; fi
for size in 16 24 32 48 64 128 256 512; do
    [ -f "$prefix/share/icons/hicolor/${size}x${size}/apps/zelvane.png" ] || fail "no ${size}x${size} icon"
done
[ -f "$prefix/share/icons/hicolor/scalable/apps/zelvane.svg" ] || fail "no scalable icon"

# The installed program finds the installed library, relative to itself, not the build's.
loaded=$(LD_TRACE_LOADED_OBJECTS=1 "$program" | awk '$1 == "libApp.so" { print $3 }')
[ "$(readlink -f "$loaded")" = "$(readlink -f "$library")" ] || fail "the installed program loads another libApp: $loaded"
if readelf -d "$program" "$library" | grep -E 'R(UN)?PATH' | grep -qF "$build_dir"; then
    fail "an installed file still searches the build tree"
fi

mkdir -p "$work/home" "$work/config" "$work/data" "$work/runtime"
chmod 700 "$work/runtime"
output=$(cd "$work" && HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" \
    XDG_RUNTIME_DIR="$work/runtime" QT_QPA_PLATFORM=offscreen ZELVANE_EXIT_AFTER_FIRST_PAGE=1 \
    timeout 180 "$program" 2> "$work/program.log") || { cat "$work/program.log" >&2; fail "the installed program failed"; }
case "$output" in
    *"first page painted"*) echo "$output" ;;
    *) cat "$work/program.log" >&2; fail "the installed program painted no first page: $output" ;;
esac
# The window names the installed desktop entry, so the desktop shows that entry's name and icon.
entry=$(printf '%s\n' "$output" | sed -n 's/^desktop file name: //p')
[ -n "$entry" ] || fail "the program names no desktop entry"
[ -f "$prefix/share/applications/$entry.desktop" ] || fail "the program names the desktop entry '$entry', which is not installed"
