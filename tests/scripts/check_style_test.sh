#!/usr/bin/env bash
# Runs scripts/check-format.sh and scripts/check-tidy.sh on small synthetic trees that use the
# repository's .clang-format and .clang-tidy: a clean tree passes; a planted finding fails and is
# named as file:line; a header's finding seen through two sources is listed once.
# Usage: check_style_test.sh repository-root
set -uo pipefail

repo=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# A tree with the repository's style files, the two scripts and a one-file compile database.
make_tree() {
    tree=$1
    rm -rf "$tree"
    mkdir -p "$tree/scripts" "$tree/platform" "$tree/build"
    cp "$repo/.clang-format" "$repo/.clang-tidy" "$tree/"
    cp "$repo/scripts/check-format.sh" "$repo/scripts/check-tidy.sh" "$tree/scripts/"
    printf '%s\n' '#pragma once' '' 'inline int sign(int x) {' '    if (x < 0) {' '        return -1;' '    }' \
        '    return x > 0 ? 1 : 0;' '}' >"$tree/platform/sign.h"
    printf '%s\n' '#include "platform/sign.h"' '' 'int first() {' '    return sign(-2);' '}' >"$tree/platform/a.cpp"
    printf '%s\n' '#include "platform/sign.h"' '' 'int second() {' '    return sign(3);' '}' >"$tree/platform/b.cpp"
    {
        echo '['
        echo "{ \"directory\": \"$tree\", \"command\": \"c++ -std=c++20 -I$tree -c platform/a.cpp\", \"file\": \"$tree/platform/a.cpp\" },"
        echo "{ \"directory\": \"$tree\", \"command\": \"c++ -std=c++20 -I$tree -c platform/b.cpp\", \"file\": \"$tree/platform/b.cpp\" }"
        echo ']'
    } >"$tree/build/compile_commands.json"
}

make_tree "$work/clean"
"$work/clean/scripts/check-format.sh" >/dev/null 2>&1 || fail "check-format refuses a clean tree"
"$work/clean/scripts/check-tidy.sh" "$work/clean/build" >/dev/null 2>&1 || fail "check-tidy refuses a clean tree"

# A body without braces in a header both sources include: one finding, named once.
make_tree "$work/braces"
sed -i 's/^    if (x < 0) {$/    if (x < 0)/; /^    }$/d' "$work/braces/platform/sign.h"
output=$("$work/braces/scripts/check-tidy.sh" "$work/braces/build" 2>&1)
status=$?
[ $status -eq 1 ] || fail "check-tidy exits $status on a body without braces, not 1"
count=$(grep -c '^platform/sign.h:4:[0-9]*: error: statement should be inside braces' <<<"$output")
[ "$count" -eq 1 ] || fail "check-tidy names platform/sign.h:4 $count times, not once: $output"

# A function on one line where the style breaks it: the place is named.
make_tree "$work/format"
printf '%s\n' '#include "platform/sign.h"' '' 'int first() { return sign(-2); }' >"$work/format/platform/a.cpp"
output=$("$work/format/scripts/check-format.sh" 2>&1)
status=$?
[ $status -eq 1 ] || fail "check-format exits $status on a misformatted file, not 1"
grep -q '^platform/a.cpp:3:[0-9]*: error: code should be clang-formatted' <<<"$output" ||
    fail "check-format does not name platform/a.cpp:3: $output"

# A build folder without a compile database is a usage error, not a pass.
make_tree "$work/nodb"
rm "$work/nodb/build/compile_commands.json"
"$work/nodb/scripts/check-tidy.sh" "$work/nodb/build" >/dev/null 2>&1
status=$?
[ $status -eq 2 ] || fail "check-tidy exits $status without a compile database, not 2"

if [ $failures -ne 0 ]; then
    echo "$failures failure(s)"
    exit 1
fi
echo "check-format and check-tidy: all cases pass"
