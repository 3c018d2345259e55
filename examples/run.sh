#!/usr/bin/env bash
# Builds everything of the default preset (the checkers, the checkers
# program, the protocol executables, the testlib sources, the tests) and runs
# the two checkers on every example, one line each: the command as a grader
# would start it, what it wrote (line ends shown as \r and \n) and its exit
# status. Each example's folder holds, in the file expected,
# that output and status as the checker's rules give them,
#   "OUTPUT" exit STATUS
# and the run fails when any example gives something else.
set -uo pipefail
cd "$(dirname "$0")/.."

if ! { cmake --preset default && cmake --build --preset default; } \
    >build-examples.log 2>&1; then
    cat build-examples.log
    exit 1
fi
rm -f build-examples.log
bin=build/default
differ=()

show() { # one run in an example's folder, checked against its expected file
    local dir=${1%/} name=$2
    shift 2
    local out status got want
    out=$(cd "$dir" && "$OLDPWD/$bin/$name/$name" "$@"; echo "[$?]")
    status=${out##*\[}
    status=${status%]}
    out=${out%\[*}
    out=${out//$'\r'/\\r}
    out=${out//$'\n'/\\n}
    got="\"$out\" exit $status"
    want=$(cat "$dir/expected" 2>/dev/null || echo "(no $dir/expected)")
    printf '  %-20s %s %-25s -> %-45s exit %s\n' "$(basename "$dir")" "$name" "$*" "\"$out\"" "$status"
    if [[ $got != "$want" ]]; then
        echo "    DIFFERS from $dir/expected: $want"
        differ+=("$dir")
    fi
}

echo "rowmatch examples (examples/rowmatch/NAME/):"
for d in examples/rowmatch/*/; do
    show "$d" rowmatch reference answer 1
done
echo "halfcut examples (examples/halfcut/NAME/):"
for d in examples/halfcut/*/; do
    show "$d" halfcut input answer
done

if ((${#differ[@]})); then
    echo "${#differ[@]} example(s) differ from their expected output: ${differ[*]}"
    exit 1
fi
echo "every example gives its expected output and status"
