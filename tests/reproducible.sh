#!/usr/bin/env bash
# Builds the packages twice from this tree, in two folders of different
# names and each from nothing, and holds them byte for byte the same: the
# .deb and .tar.gz natively, the ZIP with mingw-w64, each with its
# SHA256SUMS. Only the product is built (no tests), as a release is.
#   bash tests/reproducible.sh [FOLDER]     (default build/reproducible)
set -euo pipefail
cd "$(dirname "$0")/.."
root=${1:-build/reproducible}
jobs=${CHECKERS_JOBS:-6}

build() { # build NAME [CMAKE ARGS...]: configures, builds and packs into $root/NAME
    local name=$1
    shift
    rm -rf "$root/$name"
    cmake -S . -B "$root/$name" -G Ninja "$@" >/dev/null
    cmake --build "$root/$name" -j "$jobs" >/dev/null
    (cd "$root/$name" && cpack -B packages >/dev/null)
}

passed=0 failed=0
for target in linux windows; do
    args=()
    if [[ $target == windows ]]; then
        args=(--toolchain "$PWD/cmake/toolchains/windows-x64.cmake")
    fi
    build "$target-first" "${args[@]}"
    build "$target-second-build" "${args[@]}"
    first=$root/$target-first/packages second=$root/$target-second-build/packages
    for package in "$first"/*.deb "$first"/*.tar.gz "$first"/*.zip "$first"/SHA256SUMS; do
        [[ -e $package ]] || continue
        name=$(basename "$package")
        if cmp -s "$package" "$second/$name"; then
            echo "same: $target $name $(sha256sum <"$package" | cut -c1-16)"
            passed=$((passed + 1))
        else
            echo "DIFFERENT: $target $name"
            failed=$((failed + 1))
        fi
    done
done
echo "reproducible packages: $passed passed, $failed failed"
((failed == 0 && passed > 0))
