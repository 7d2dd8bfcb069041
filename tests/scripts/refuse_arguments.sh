#!/usr/bin/env bash
# The project's scripts refuse what they do not know before doing any work: a typo such as
# `scripts/make-levels --check` would otherwise rebuild every level, `scripts/test --quick` run it all.
#   refuse_arguments.sh ROOT
set -uo pipefail
root=$1
err=$(mktemp)
trap 'rm -f "$err"' EXIT
failures=0

# expect_refused SCRIPT ARGS...: status 2 and the script's name in what it says.
expect_refused() {
    local script=$1; shift
    "$root/scripts/$script" "$@" >/dev/null 2>"$err" </dev/null
    local got=$?
    if [ "$got" != 2 ] || ! grep -q -- "$script" "$err"; then
        echo "FAIL: scripts/$script $* exited $got: $(head -c 300 "$err")"
        failures=$((failures + 1))
    fi
}

for script in test test-web install-deps screenshots make-levels make-icons; do
    expect_refused "$script" --quick
done
expect_refused build-web --debgu
expect_refused build-web-deps --print-prefx
expect_refused build-web --debug extra
expect_refused tidy one two
expect_refused serve-web abc
expect_refused serve-web 65536
expect_refused serve-web 8080 8081
expect_refused bench-web 0
expect_refused bench-web many
expect_refused bench --quik
expect_refused soak --repeats
expect_refused fuzz
expect_refused make-audio --quick
expect_refused make-audio --seed
expect_refused make-audio --seed many

[ "$failures" = 0 ] && echo "every script refused its wrong arguments"
exit $((failures > 0))
