#!/usr/bin/env bash
# The command-line programs as a script runs them, where what they were asked for cannot be done: a
# data folder that can never be made, standard input without end, an empty folder name. Each says so
# on standard error and fails; none reports success with its work lost.
#   report_failures.sh CATNAP_SIM CATNAP_LEVELS CATNAP_SYNTH CATNAP_ICON
set -uo pipefail
sim=$1 levels=$2 synth=$3 icon=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# expect STATUS FRAGMENT -- command...: the status, and the fragment on standard error.
expect() {
    local want=$1 fragment=$2
    shift 3
    "$@" >/dev/null 2>"$work/err" </dev/null
    local got=$?
    [ "$got" = "$want" ] || fail "$* exited $got, not $want: $(head -c 300 "$work/err")"
    [ -z "$fragment" ] || grep -qF -- "$fragment" "$work/err" ||
        fail "$* did not say \"$fragment\": $(head -c 300 "$work/err")"
}

# A data folder that can never be made: every save fails, so the run does.
touch "$work/afile"
ln -s "$work/missing/deeper" "$work/dangling"
saved="the preferences could not be saved to"
expect 1 "$saved $work/afile/sub/prefs.json" -- "$sim" --data-dir "$work/afile/sub"
expect 1 "$saved $work/dangling/prefs.json" -- "$sim" --data-dir "$work/dangling"
expect 0 "" -- "$sim" --data-dir "$work/data"

# Standard input without end is refused at the script limit, as a file over it is.
"$sim" --script - </dev/zero >/dev/null 2>"$work/err"
status=$?
[ "$status" = 2 ] || fail "catnap-sim --script - < /dev/zero exited $status, not 2"
grep -qF -- "--script stdin: is larger than 16777216 bytes" "$work/err" ||
    fail "catnap-sim --script - < /dev/zero: $(head -c 300 "$work/err")"

# An empty folder name is refused, and nothing is written into the current folder.
mkdir "$work/here"
cd "$work/here" || exit 1
expect 2 '--out: needs the name of a folder, not ""' -- "$icon" --out ""
expect 2 '--out: needs the name of a folder, not ""' -- "$synth" --out ""
[ -z "$(ls -A .)" ] || fail "an empty --out wrote $(ls -A .) into the current folder"
cd "$work" || exit 1

[ $failures = 0 ] && echo "every failure was reported"
exit $((failures > 0))
