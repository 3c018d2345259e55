#!/usr/bin/env bash
# Prepares the example test as a problem setter would: validates it against
# the problem's limits, asks for an answer, and has halfcut judge that answer;
# then does the same with a copy holding a typo. Every output is compared
# with the one in expected/. Usage: run.sh [BUILD_FOLDER] (default build/test,
# made by `cmake --workflow --preset test`; relative to the repository's top).
set -uo pipefail
cd "$(dirname "$0")"
bin=${1:-build/test}
[[ $bin == /* ]] || bin=$(cd ../.. && pwd)/$bin
checkers=$bin/checkers/checkers
halfcut=$bin/halfcut/halfcut
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failed=0

step() { # name, expected file, expected status, command...
    local name=$1 expected=$2 want=$3
    shift 3
    "$@" >"$scratch/out" 2>"$scratch/err"
    local status=$?
    local got=$scratch/out
    [[ $expected == *.err ]] && got=$scratch/err
    if [[ $status == "$want" ]] && cmp -s "$got" "expected/$expected"; then
        echo "ok   $name (exit $status)"
    else
        echo "FAIL $name: exit $status, want $want; output:"
        cat "$got"
        failed=1
    fi
}

limits=(--max-points 1000 --max-abs 1000)
step "validate input"      validate-input.out      0 "$checkers" validate halfcut input "${limits[@]}" --solvable
step "solve input"         answer                  0 "$checkers" solve halfcut input
step "halfcut judges it"   halfcut.out             0 "$halfcut" input expected/answer
step "validate typo-input" validate-typo-input.err 1 "$checkers" validate halfcut typo-input "${limits[@]}"
step "solve typo-input"    solve-typo-input.err    4 "$checkers" solve halfcut typo-input
exit $failed
