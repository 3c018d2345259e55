#!/usr/bin/env bash
# Builds the two checkers and runs them on every example, one line each:
# the command as a grader would start it, what it wrote and its exit status.
set -uo pipefail
cd "$(dirname "$0")/.."

if ! { cmake --preset default && cmake --build --preset default --target rowmatch halfcut; } \
    >build-examples.log 2>&1; then
    cat build-examples.log
    exit 1
fi
rm -f build-examples.log
bin=build/default

show() { # one run in an example's folder: command, output with line ends visible, status
    local dir=$1 name=$2
    shift 2
    local out status
    out=$(cd "$dir" && "$OLDPWD/$bin/$name/$name" "$@"; echo "[$?]")
    status=${out##*\[}
    status=${status%]}
    out=${out%\[*}
    out=${out//$'\r'/\\r}
    out=${out//$'\n'/\\n}
    printf '  %-20s %s %-25s -> %-45s exit %s\n' "$(basename "$dir")" "$name" "$*" "\"$out\"" "$status"
}

echo "rowmatch examples (examples/rowmatch/NAME/):"
for d in examples/rowmatch/*/; do
    show "$d" rowmatch reference answer 1
done
if [ -n "$(ls examples/halfcut)" ]; then
    echo "halfcut examples (examples/halfcut/NAME/):"
    for d in examples/halfcut/*/; do
        show "$d" halfcut input answer
    done
fi
