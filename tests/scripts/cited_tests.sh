#!/usr/bin/env bash
# The docs cite tests as evidence (`Suite.Name`, `tests/...` files): each citation must name a test or a
# file that is there, so that a renamed or removed test cannot leave a guide pointing at nothing.
#   cited_tests.sh ROOT     checks ROOT/README.md and ROOT/docs/*.md against ROOT/tests
# Prints each citation that names nothing and the count of them; exits 1 when there are any.
set -uo pipefail
root=$1
faults=0

docs=("$root"/README.md "$root"/docs/*.md)
for doc in "${docs[@]}"; do
    [ -f "$doc" ] || continue
    where=${doc#"$root"/}
    # `Suite.TestName`: a TEST, TEST_F or TEST_P of that suite and name somewhere under tests/.
    while read -r cited; do
        suite=${cited%%.*}
        name=${cited#*.}
        if ! grep -rqE --include='*.cpp' "TEST(_F|_P)?\( *$suite, *$name *\)" "$root/tests"; then
            echo "$where: \`$cited\` names no test"
            faults=$((faults + 1))
        fi
    done < <(grep -ohE '`[A-Z][A-Za-z0-9]*\.[A-Z][A-Za-z0-9_]*`' "$doc" | tr -d '`' | sort -u)
    # `tests/...`: a file or folder that is there. Paths with "foo" in them are made-up examples.
    while read -r cited; do
        case $cited in *foo*) continue ;; esac
        if [ ! -e "$root/$cited" ]; then
            echo "$where: \`$cited\` is not there"
            faults=$((faults + 1))
        fi
    done < <(grep -ohE '`tests/[A-Za-z0-9_./-]+`' "$doc" | tr -d '`' | sort -u)
done

echo "cited tests: $faults faults"
[ "$faults" -eq 0 ]
