#!/usr/bin/env bash
# Kills the app with SIGKILL at random moments while it plays, restarts it with the wall clock moved
# back and forth, and checks after every kill that the saved game opens, passes SQLite's integrity
# check, and holds exactly what the app had stored: the coins (balance, rewards claimed but not
# credited, coin packs paid but not delivered), the items, the lives, the events' pending tickets, the
# purchases counted and not delivered, and the level, as one of the last two commits the killed run
# announced; and that the purchases the device still holds and the game has not counted are those
# of that commit plus the ones paid after it. Every purchase paid is acknowledged or still held by the
# device (none is lost), and none whose count a restart found on disk is counted again (none is
# delivered twice).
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

# One field of an audit line ("" when absent).
field() { sed -n "s/.* $1=\([^ ]*\).*/\1/p" <<<"$2"; }
# What a commit keeps, apart from the lives and the purchases the device holds.
owned() {
    local f out=""
    for f in wealth level items tickets bought; do out+="$f=$(field "$f" "$1") "; done
    echo "${out% }"
}
# A line with the fields from..to of its items list (field k is item k; the coins are left out) blanked.
blank_items() {
    local items
    items=$(field items "$1" | awk -F, -v OFS=, -v a="$2" -v b="$3" '{ for (i = a; i <= b; ++i) $i = "-"; print }')
    sed "s/items=[^ ]*/items=$items/" <<<"$1"
}
# The monthly bonuses (items 33..36) are taken back when a new month starts: a restart whose clock lies
# in another month than the killed run's may find them at 0.
month_of() { date -d "@$(($(date +%s) + $1))" +%Y-%m; }
bonuses() { field items "$1" | cut -d, -f33-36; }
# The device's uncounted purchases of an audit line, one token:slot a line, sorted.
owed_list() { field owed "$1" | tr ',' '\n' | grep -v '^-\?$' | sort || true; }

# Whether start (the next run's first audit line) is the state of line number n of the previous
# run's audit lines, given what was paid after it. Prints the reason when it is not.
matches() {
    local start=$1 n=$2 state
    state=$(sed -n "${n}p" "$work/prev.audit")
    local a=$start b=$state why=""
    if [ "$(month_of "$offset")" != "$(month_of "$prev_offset")" ] && [ "$(bonuses "$start")" = "0,0,0,0" ]; then
        a=$(blank_items "$a" 33 36)
        b=$(blank_items "$b" 33 36)
        why+=" (a new month)"
    fi
    # An event's dice and coins belong to its run ("first-last:end" in the runs field): a restart whose
    # clock ends the run, or lies before it, starts a new run with its own.
    local run first last
    for run in $(field runs "$state" | tr ',' ' '); do
        first=${run%%-*}
        last=${run#*-}
        last=${last%%:*}
        if ! tr ',' '\n' <<<"$(field runs "$start")" | grep -qx -- "$run"; then
            a=$(blank_items "$a" "$first" "$last")
            b=$(blank_items "$b" "$first" "$last")
            why+=" (a new run of items $first-$last)"
        fi
    done
    [ "$(owned "$a")" = "$(owned "$b")" ] || { echo "kept [$(owned "$start")]$why"; return 1; }
    # Lives refill with time: a clock moved ahead (or lives a reward owed) may have filled them at
    # start, a clock that stayed or went back may not; none are ever taken.
    local lives=$(field lives "$start") was=$(field lives "$state")
    local may_fill=$((offset > prev_offset || $(field livesowed "$state") > 0))
    if [ "$lives" -lt "$was" ] || { [ "$lives" -gt "$was" ] && [ "$may_fill" = 0 ]; }; then
        echo "lives $lives for $was (clock moved from $prev_offset s to $offset s)"
        return 1
    fi
    # Uncounted purchases: those of the state, and any paid after it.
    owed_list "$state" >"$work/owed.want"
    sed -n "$((n + 1)),\$p" "$work/prev.audit" | sed -n 's/^audit paid \([^ ]*\)$/\1/p' >>"$work/owed.want"
    local extra
    extra=$(comm -23 <(owed_list "$start") <(sort -u "$work/owed.want"))
    [ -z "$extra" ] || { echo "owed purchases that were never paid or were counted already: $extra"; return 1; }
    extra=$(comm -13 <(owed_list "$start") <(owed_list "$state"))
    [ -z "$extra" ] || { echo "purchases neither counted nor held: $extra"; return 1; }
}

check_start() {
    local i=$1 start=$2
    [ -s "$work/prev.audit" ] || return 0
    local states last why="" n
    states=$(grep -c '^audit \(commit\|start\) ' "$work/prev.audit" || true)
    # The last two states the killed run announced (a kill during a commit leaves the one before).
    mapfile -t nums < <(grep -n '^audit \(commit\|start\) ' "$work/prev.audit" | cut -d: -f1 | tail -n 2)
    [ "$states" -gt 0 ] || return 0
    for n in "${nums[@]}"; do
        if why=$(matches "$start" "$n"); then
            # The counts made before the state found are on disk: they must never be made again.
            head -n "$n" "$work/prev.audit" | sed -n "$counted_line" >>"$work/counted"
            return 0
        fi
    done
    last=$(sed -n "${nums[-1]}p" "$work/prev.audit")
    fail "$i" "restart found [$start]: $why; the killed run last stored [$last]"
}

# The purchases the device holds, by token (its file keeps them in hex).
held_tokens() {
    local h
    sed -n 's/^held [0-9-]* \([0-9a-f]*\)$/\1/p' "$data/purchases.txt" 2>/dev/null | while read -r h; do
        printf '%b\n' "$(sed 's/../\\x&/g' <<<"$h")"
    done | sort -u
}
# No paid purchase is lost: what the device held before the run, and what the run paid, is after it
# still held or was acknowledged (only once its count was committed: the states above show that).
# A payment announced as the run's very last line was cut off before the device kept it.
: >"$work/held"
: >"$work/counted"
# The token of each count the game logs.
counted_line='s/^\[info\] purchase: store slot [0-9-]* paid (\(.*\))$/\1/p'
paid_total=0
check_purchases() {
    local i=$1 lost
    sed -n 's/^audit paid \([^ ]*\):[0-9-]*$/\1/p' "$work/run.log" | sort -u >"$work/paid.run"
    paid_total=$((paid_total + $(wc -l <"$work/paid.run")))
    if tail -n 1 "$work/run.log" | grep -q '^audit paid '; then
        tail -n 1 "$work/run.log" | sed 's/^audit paid \([^ ]*\):.*/\1/' >"$work/cut"
    else
        : >"$work/cut"
    fi
    sed -n 's/^\[info\] purchase: acknowledged \([^ ]*\)$/\1/p' "$work/run.log" | sort -u >"$work/acked.run"
    held_tokens >"$work/held.now"
    lost=$(sort -u "$work/held" "$work/paid.run" | comm -23 - <(sort -u "$work/held.now" "$work/acked.run" "$work/cut"))
    [ -z "$lost" ] || fail "$i" "paid purchases neither held by the device nor acknowledged: $(echo $lost)"
    cp "$work/held.now" "$work/held"
    # None is delivered twice: a purchase whose count a restart found on disk is never counted again,
    # nor is one counted twice in a run.
    local twice
    sed -n "$counted_line" "$work/run.log" | sort >"$work/counted.run"
    twice=$( (uniq -d "$work/counted.run"; sort -u "$work/counted" | comm -12 - <(sort -u "$work/counted.run")) | head -n 3)
    [ -z "$twice" ] || fail "$i" "a purchase already counted was counted again: $(echo $twice)"
    return 0
}

# The clock of each round: moved back and forth, a day back among them.
offsets=(0 0 3600 -86400 -86400 7200 0 86400 -3600 -90000 0 172800)
offset=0
levels_seen=0
delivered=0
reported_again=0
moves=0
: >"$work/prev.audit"
for ((i = 1; i <= kills; i++)); do
    prev_offset=$offset
    offset=${offsets[RANDOM % ${#offsets[@]}]}
    moves=$((moves + (offset != prev_offset)))
    "$app" --data "$data" --seconds 1000000 --audit --seed "$i" --clock-offset "$offset" >"$work/run.log" 2>&1 &
    pid=$!
    sleep "$(printf '0.%03d' $((RANDOM % 400 + 30)))"
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true

    grep -q "^\[\(warning\|error\)\] settings: " "$work/run.log" && fail "$i" "the store did not open or write cleanly"
    grep -q "^\[\(warning\|error\)\] device: " "$work/run.log" && fail "$i" "the device's purchase file did not read or write cleanly"
    check=$(sqlite3 "$data/settings.db" "PRAGMA integrity_check;" 2>&1) || fail "$i" "sqlite3 could not read the store: $check"
    [ "$check" = "ok" ] || fail "$i" "integrity check: $check"
    ls "$data" | grep -q corrupt && fail "$i" "a database was moved aside"

    start=$(grep -m1 '^audit start ' "$work/run.log" || true)
    case "$start" in
        ""|*" journal=0 "*) ;;
        *) fail "$i" "the start-up left rewards uncredited: $start" ;;
    esac
    [ -n "$start" ] && check_start "$i" "$start"
    # This run's audit lines are what the next restart must find.
    if grep -q '^audit \(commit\|start\) ' "$work/run.log"; then
        grep '^audit \|^\[info\] purchase: store slot [0-9-]* paid (' "$work/run.log" >"$work/prev.audit"
    else
        # Killed before it announced anything: the store is as the run before left it, but purchases
        # may have been paid.
        grep '^audit paid ' "$work/run.log" >>"$work/prev.audit" || true
    fi
    check_purchases "$i"
    delivered=$((delivered + $(grep -c "delivered" "$work/run.log" || true)))
    reported_again=$((reported_again + $(grep -c "purchase: store slot [0-9]* reported again" "$work/run.log" || true)))
    level=$(field level "$(grep '^audit \(commit\|start\) ' "$work/prev.audit" | tail -n 1)")
    [ -n "$level" ] && levels_seen=$level
done

# A last run that is not killed starts from what the last kill left, on the clock it left.
prev_offset=$offset
"$app" --data "$data" --seconds 5 --audit --quiet --clock-offset "$offset" >"$work/run.log" 2>&1 || fail "end" "the app failed to run"
start=$(grep -m1 '^audit start ' "$work/run.log")
check_start end "$start"
check_purchases end

echo "kill test: $kills kills ($moves with the clock moved), the store opened and checked every time, nothing" \
     "lost or doubled; reached level $levels_seen, $paid_total purchases paid, none lost ($(wc -l <"$work/held")" \
     "still held), $delivered delivered, $reported_again reported again after a kill and not counted twice"
