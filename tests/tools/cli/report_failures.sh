#!/usr/bin/env bash
# The command-line programs as a script runs them, where what they were asked for cannot be done: a
# standard output that cannot be written (a pipe whose reader has gone, and /dev/full where the machine
# has one), a data folder that can never be made, standard input without end, an empty folder name.
# Each says so on standard error and fails; none reports success with its work lost.
#   report_failures.sh CATNAP_SIM CATNAP_LEVELS CATNAP_SYNTH CATNAP_ICON
set -uo pipefail
sim=$1 levels=$2 synth=$3 icon=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# The runner's temporary data folders go here, so that one left behind is seen.
export TMPDIR=$work/tmp
mkdir "$TMPDIR"
no_temp_left() {
    [ -z "$(ls -A "$TMPDIR")" ] || fail "$1 left $(ls "$TMPDIR") behind"
    rm -rf "${TMPDIR:?}"/*
}

# gone_reader command...: standard output is a pipe whose reader closed before the start, and SIGPIPE
# is ignored, so every write fails as it does on a full disk.
gone_reader() {
    perl -e 'pipe(my $r, my $w) or die; close $r; open(STDOUT, ">&", $w) or die; close $w;
             $SIG{PIPE} = "IGNORE"; exec @ARGV or exit 127' "$@"
}
full_device() { "$@" >/dev/full; }
outputs=(gone_reader)
if [ -c /dev/full ]; then
    outputs+=(full_device)
fi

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

# A level of two moves, and its list, for the level builder.
mkdir "$work/levels"
cat >"$work/levels/level_001.json" <<'EOF'
{"version": 1, "board": {"columns": 3, "rows": 3}, "cells": ["...", "...", "..."],
 "cats": [{"id": 1, "at": [0, 0]}, {"id": 2, "at": [0, 2]}],
 "boxes": [{"cells": [[2, 0]], "accepts": [{"id": 1, "count": 1}]},
           {"cells": [[2, 2]], "accepts": [{"id": 2, "count": 1}]}]}
EOF
"$levels" list --dir "$work/levels" --loop-start 0 >/dev/null ||
    fail "catnap-levels list did not write the list"

lost="standard output could not be written"
for output in "${outputs[@]}"; do
    expect 1 "$lost" -- "$output" "$sim" --autoplay --levels 3
    no_temp_left "catnap-sim --autoplay ($output)"
    expect 1 "$lost" -- "$output" "$sim"
    no_temp_left "catnap-sim ($output)"
    expect 1 "$lost" -- "$output" "$levels" check "$work/levels/level_001.json"
    expect 1 "$lost" -- "$output" "$levels" curve "$work/levels/levels.json"
    expect 1 "$lost" -- "$output" "$synth" --help
done

# A reader that goes away with SIGPIPE at its default (a script's caller may have it ignored): the
# runner stops, cleans up and fails, instead of dying of the signal with its data folder left behind.
perl -e '$SIG{PIPE} = "DEFAULT"; exec @ARGV or exit 127' "$sim" --autoplay --levels 3 2>"$work/err" |
    head -1 >/dev/null
status=${PIPESTATUS[0]}
[ "$status" = 1 ] || fail "catnap-sim --autoplay | head -1 exited $status, not 1: $(head -c 300 "$work/err")"
grep -qF "$lost" "$work/err" ||
    fail "catnap-sim | head -1 did not say \"$lost\": $(head -c 300 "$work/err")"
no_temp_left "catnap-sim --autoplay | head -1"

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
