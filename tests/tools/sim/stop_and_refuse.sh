#!/usr/bin/env bash
# The programs as a player or a script runs them: wrong values are refused with status 2 and a message,
# a data folder another program is using with status 1, and SIGTERM or SIGINT ends every long mode
# promptly with 128 + the signal.
#   stop_and_refuse.sh CATNAP_SIM [CATNAP]
set -uo pipefail
sim=$1
app=${2:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# expect_refused STATUS FRAGMENT -- command...
expect_refused() {
    local want=$1 fragment=$2; shift 3
    "$@" >"$work/out" 2>"$work/err" </dev/null
    local got=$?
    [ "$got" = "$want" ] || fail "$* exited $got, not $want: $(head -c 300 "$work/err")"
    grep -qF -- "$fragment" "$work/err" || fail "$* did not say \"$fragment\": $(head -c 300 "$work/err")"
}

printf 'wait 1e30\n' >"$work/long.txt"
mkdir "$work/folder"
expect_refused 2 "--max-seconds" -- "$sim" --max-seconds nan
expect_refused 2 "--max-seconds" -- "$sim" --max-seconds inf
expect_refused 2 "--max-seconds" -- "$sim" --max-seconds -3
expect_refused 2 '--max-seconds: must be a number of seconds above 0' -- "$sim" --max-seconds 5x
expect_refused 2 "is a folder" -- "$sim" --script "$work/folder"
expect_refused 2 "no such file" -- "$sim" --script "$work/missing.txt"
expect_refused 2 "at most 10000000" -- "$sim" --script "$work/long.txt"
expect_refused 2 "--levels" -- "$sim" --autoplay --levels 0
expect_refused 2 "--data-dir" -- "$sim" --data-dir "$work/long.txt"
expect_refused 2 "--assets" -- "$sim" --assets "$work/missing"
expect_refused 2 'catnap-sim: --seed: must be a whole number' -- "$sim" --seed -1
expect_refused 2 '--level-number: must be a whole number from 1' -- "$sim" --level-number 0

# stop_after SIGNAL SECONDS -- command...: the program must end within 20 s of the signal.
stop_after() {
    local signal=$1 delay=$2; shift 3
    # A background job of a script starts with SIGINT ignored; a player's terminal gives the default.
    perl -e '$SIG{INT} = "DEFAULT"; exec @ARGV or exit 127' "$@" >"$work/out" 2>"$work/err" </dev/null &
    local pid=$!
    sleep "$delay"
    kill -s "$signal" "$pid"
    local waited=0
    while kill -0 "$pid" 2>/dev/null && [ $waited -lt 200 ]; do
        sleep 0.1
        waited=$((waited + 1))
    done
    if kill -0 "$pid" 2>/dev/null; then
        kill -9 "$pid"
        fail "$* ignored SIG$signal"
        return
    fi
    wait "$pid"
    echo $? >"$work/status"
}

printf 'wait 1000000\n' >"$work/wait.txt"
for signal in TERM INT; do
    want=$((128 + $(kill -l "$signal")))
    stop_after "$signal" 1 -- "$sim" --data-dir "$work/data" --script "$work/wait.txt" --max-seconds 2000000
    [ "$(cat "$work/status")" = "$want" ] || fail "sim script: SIG$signal gave status $(cat "$work/status")"
    grep -q "stopped by SIG$signal" "$work/err" || fail "sim script: no stop message: $(cat "$work/err")"
    stop_after "$signal" 1 -- "$sim" --data-dir "$work/data" --autoplay --levels 100000 --max-seconds 2000000
    [ "$(cat "$work/status")" = "$want" ] || fail "sim autoplay: SIG$signal gave status $(cat "$work/status")"
done
[ -f "$work/data/prefs.json" ] || fail "a stopped run kept no preference file"

# wait_for FILE: until a program in the background has made it (20 s at most).
wait_for() {
    local waited=0
    while [ ! -e "$1" ] && [ $waited -lt 200 ]; do
        sleep 0.1
        waited=$((waited + 1))
    done
    [ -e "$1" ] || fail "$1 was never made"
}

# One data folder, one program at a time: each program that saves the whole progress would undo the
# other's. A runner (or the game) on a folder in use is refused with status 1, naming the folder.
"$sim" --data-dir "$work/shared" --script "$work/wait.txt" --max-seconds 2000000 >/dev/null 2>&1 </dev/null &
holder=$!
wait_for "$work/shared/prefs.json"  # written at the first frame, well after the lock was taken
expect_refused 1 "already running with the data folder $work/shared;" -- \
    "$sim" --data-dir "$work/shared" --level-number 5
if [ -n "$app" ]; then
    expect_refused 1 "already running with the data folder $work/shared;" -- env SDL_VIDEODRIVER=dummy \
        ALSOFT_DRIVERS=null "$app" --data-dir "$work/shared" --level-number 5 --screenshot "$work/held.png" --frames 1
fi
kill -TERM "$holder"
wait "$holder"
grep -q '"LevelKey_": 5' "$work/shared/prefs.json" && fail "a refused program stored its level number"
"$sim" --data-dir "$work/shared" --level-number 5 >/dev/null 2>"$work/err" </dev/null ||
    fail "the folder stayed locked after its runner ended: $(cat "$work/err")"
if [ -n "$app" ]; then
    env SDL_VIDEODRIVER=dummy ALSOFT_DRIVERS=null "$app" --data-dir "$work/game" --screenshot "$work/game.png" \
        --frames 100000 >/dev/null 2>&1 </dev/null &
    holder=$!
    wait_for "$work/game/catnap.lock"
    expect_refused 1 "already running with the data folder $work/game;" -- "$sim" --data-dir "$work/game"
    kill -TERM "$holder"
    wait "$holder"
fi

if [ -n "$app" ]; then
    for signal in TERM INT; do
        stop_after "$signal" 2 -- env SDL_VIDEODRIVER=dummy ALSOFT_DRIVERS=null "$app" --data-dir "$work/app" \
            --screenshot "$work/shot.png" --frames 100000
        [ "$(cat "$work/status")" != 0 ] || fail "catnap --screenshot: SIG$signal reported success"
        grep -q "stopped by a signal" "$work/err" || fail "catnap --screenshot: no stop message: $(cat "$work/err")"
        [ ! -e "$work/shot.png" ] || fail "catnap --screenshot wrote a screenshot after SIG$signal"
    done
fi

[ $failures = 0 ] && echo "every refusal and stop behaved"
exit $((failures > 0))
