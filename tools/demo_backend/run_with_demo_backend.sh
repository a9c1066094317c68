#!/usr/bin/env bash
# Runs a command (the app) against the demo backend: starts the backend on a free port of
# 127.0.0.1 with its data in DEMO_HOME/data, points the app at it through
# ZELVANE_BACKEND_URL and ZELVANE_BACKEND_CA, and stops the backend when the command ends.
# The demo control unit beside it (zelvane-demo-unit, same folder) answers the unit's own
# calls; ZELVANE_CONTROL_UNIT_ADDRESS and ZELVANE_CONTROL_UNIT_CA point the app at it.
#   run_with_demo_backend.sh <zelvane-demo-backend> <DEMO_HOME> <command...>
set -euo pipefail

backend=$1
home=$2
shift 2
unit=$(dirname "$backend")/zelvane-demo-unit

mkdir -p "$home"
url_file=$home/url
unit_file=$home/unit-address
rm -f "$url_file" "$unit_file"

"$backend" --data-dir "$home/data" --url-file "$url_file" --log-file "$home/requests.log" &
backend_pid=$!
"$unit" --data-dir "$home/unit" --address-file "$unit_file" 2>>"$home/unit.log" &
unit_pid=$!
stop_backend() {
    kill "$backend_pid" "$unit_pid" 2>/dev/null || true
    wait "$backend_pid" "$unit_pid" 2>/dev/null || true
}
trap stop_backend EXIT

for _ in $(seq 1 300); do
    [ -s "$url_file" ] && break
    if ! kill -0 "$backend_pid" 2>/dev/null; then
        echo "The demo backend did not start (see the message above)." >&2
        exit 1
    fi
    sleep 0.1
done
[ -s "$url_file" ] || { echo "The demo backend did not answer in time." >&2; exit 1; }

for _ in $(seq 1 100); do
    [ -s "$unit_file" ] && break
    sleep 0.1
done
[ -s "$unit_file" ] || { echo "The demo control unit did not start (see $home/unit.log)." >&2; exit 1; }

echo "Requests are logged in $home/requests.log; \`make demo-reset\` starts the demo afresh."
ZELVANE_BACKEND_URL=$(cat "$url_file") ZELVANE_BACKEND_CA=$home/data/tls/ca.pem \
    ZELVANE_CONTROL_UNIT_ADDRESS=$(cat "$unit_file") ZELVANE_CONTROL_UNIT_CA=$home/unit/tls/ca.pem "$@"
