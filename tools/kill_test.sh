#!/usr/bin/env bash
# Kills the app with SIGKILL at random moments while it plays, restarts it, and checks after every
# kill that the saved game opens, passes SQLite's integrity check, and holds exactly what the app had
# stored: the coins (balance, rewards claimed but not credited, coin packs paid but not delivered) and
# the level of one of the last two commits the killed run announced.
#
#   tools/kill_test.sh [KILLS] [APP]      (defaults: 200 kills, build/app/tilecore)
set -euo pipefail
cd "$(dirname "$0")/.."

kills=${1:-200}
app=${2:-build/app/tilecore}
[ -x "$app" ] || { echo "kill test: no app at $app (build it first)"; exit 2; }
command -v sqlite3 >/dev/null || { echo "kill test: needs the sqlite3 command (apt-get install sqlite3)"; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
data=$work/data
mkdir -p "$data"

fail() {
    echo "kill test: FAILED after kill $1: $2"
    echo "--- last lines of the run:"
    tail -n 20 "$work/run.log" || true
    exit 1
}

# What a player owns, from an audit line: the coins owned or owed, and the level.
fields() { sed -e 's/^audit [a-z]* \(wealth=[0-9]* level=[0-9]*\).*/\1/'; }

# The states the saved game may be in after a kill: the last two audit lines of the runs so far.
prev_last=""
prev_before=""
levels_seen=0
delivered=0
for ((i = 1; i <= kills; i++)); do
    "$app" --data "$data" --seconds 1000000 --audit --seed "$i" >"$work/run.log" 2>&1 &
    pid=$!
    sleep "$(printf '0.%03d' $((RANDOM % 700 + 30)))"
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true

    grep -q "^\[\(warning\|error\)\] settings: " "$work/run.log" && fail "$i" "the store did not open or write cleanly"
    check=$(sqlite3 "$data/settings.db" "PRAGMA integrity_check;" 2>&1) || fail "$i" "sqlite3 could not read the store: $check"
    [ "$check" = "ok" ] || fail "$i" "integrity check: $check"
    ls "$data" | grep -q corrupt && fail "$i" "a database was moved aside"

    start_line=$(grep -m1 '^audit start ' "$work/run.log" || true)
    case "$start_line" in
        ""|*" journal=0 "*) ;;
        *) fail "$i" "the start-up left rewards uncredited: $start_line" ;;
    esac
    start=$(echo "$start_line" | fields)
    if [ -n "$start" ] && [ -n "$prev_last" ]; then
        if [ "$start" != "$prev_last" ] && [ "$start" != "$prev_before" ]; then
            fail "$i" "restart found [$start], the killed run stored [$prev_last] or [$prev_before]"
        fi
    fi
    # This run's own last two states become what the next restart must find.
    mapfile -t lines < <(grep '^audit ' "$work/run.log" | fields)
    n=${#lines[@]}
    if [ "$n" -ge 2 ]; then
        prev_last=${lines[n-1]}
        prev_before=${lines[n-2]}
    elif [ "$n" -eq 1 ]; then
        prev_last=${lines[0]}
        prev_before=${lines[0]}
    fi
    delivered=$((delivered + $(grep -c "delivered" "$work/run.log" || true)))
    level=$(echo "$prev_last" | sed -n 's/.*level=\([0-9]*\).*/\1/p')
    [ -n "$level" ] && levels_seen=$level
done

# A last run that is not killed starts from what the last kill left.
"$app" --data "$data" --seconds 5 --audit --quiet >"$work/run.log" 2>&1 || fail "end" "the app failed to run"
start=$(grep -m1 '^audit start ' "$work/run.log" | fields)
if [ "$start" != "$prev_last" ] && [ "$start" != "$prev_before" ]; then
    fail "end" "restart found [$start], the killed run stored [$prev_last] or [$prev_before]"
fi
echo "kill test: $kills kills, the store opened and checked every time, nothing lost or doubled;" \
     "reached level $levels_seen, $delivered purchases delivered"
