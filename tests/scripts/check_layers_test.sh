#!/usr/bin/env bash
# Runs scripts/check-layers.sh on small synthetic trees: a clean tree with every allowed direction
# passes; each planted upward include fails and is named as file:line.
# Usage: check_layers_test.sh path/to/check-layers.sh
set -uo pipefail

script=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

put() { # put FILE LINE...: writes the lines into FILE under the current tree
    mkdir -p "$(dirname "$tree/$1")"
    local file=$1
    shift
    printf '%s\n' "$@" >"$tree/$file"
}

# A tree that includes along every allowed direction, and a few includes the check must not judge.
clean_tree() {
    tree=$1
    rm -rf "$tree"
    put platform/core/text.h '#pragma once' '#include <string>'
    put platform/core/text.cpp '#include "platform/core/text.h"'
    put model/record.h '#pragma once' '#include "platform/core/text.h"'
    put model/record.cpp '#include "model/record.h"' '' '// #include "engine/report.h" stays a comment' \
        '#include <vector>' '#include "moc_record.cpp"' '#include "tests/support/fixture.h"'
    put gl/cursor.cpp '#include "model/record.h"' '#include "platform/core/text.h"' '#include "gl/cursor.h"'
    put gl/cursor.h '#pragma once'
    put engine/report.cpp '#include "gl/cursor.h"' '  #  include "engine/report.h"'
    put engine/report.h '#pragma once'
    put app/main.cpp '#include "engine/report.h"' '#include "editor/design_view.h"'
    put editor/design_view.h '#pragma once' '#include "app/main_window.h"' '#include "model/record.h"'
    put ledgcore/module.cpp '#include "ledgcore/module.h"' '#include "platform/core/text.h"'
    put ledgcore/module.h '#pragma once'
}

tree="$work/clean"
clean_tree "$tree"
if ! output=$("$script" "$tree" 2>&1); then
    fail "clean tree reported: $output"
fi

# Each case plants one include in a clean tree: file, the line number it lands on, the include.
cases=(
    "model/record.cpp|7|#include \"gl/cursor.h\""
    "model/record.h|3|#include \"engine/report.h\""
    "platform/core/text.cpp|2|#include \"model/record.h\""
    "gl/cursor.h|2|#include \"engine/report.h\""
    "engine/report.cpp|3|#include \"app/main_window.h\""
    "engine/report.h|2|#include \"editor/design_view.h\""
    "ledgcore/module.cpp|3|#include \"model/record.h\""
    "ledgcore/module.h|2|#include \"gl/cursor.h\""
    "platform/core/text.h|3|#include \"ledgcore/module.h\""
    "model/record.h|3|   #   include \"app/main.h\""
    "gl/sub/deep/walk.cpp|1|#include \"engine/report.h\""
)
for entry in "${cases[@]}"; do
    IFS='|' read -r file line include <<<"$entry"
    tree="$work/planted"
    clean_tree "$tree"
    mkdir -p "$(dirname "$tree/$file")"
    printf '%s\n' "$include" >>"$tree/$file"
    output=$("$script" "$tree" 2>&1)
    status=$?
    if [[ $status -ne 1 ]]; then
        fail "$file: $include: status $status, output: $output"
    elif ! grep -q "^$file:$line: " <<<"$output"; then
        fail "$file: $include: $file:$line not named in: $output"
    elif [[ $(grep -c ':[0-9]*: ' <<<"$output") -ne 1 ]]; then
        fail "$file: $include: more than the planted include named: $output"
    fi
done

# Without an argument the script checks the repository it sits in.
tree="$work/own"
clean_tree "$tree"
mkdir -p "$tree/scripts"
cp "$script" "$tree/scripts/check-layers.sh"
if ! "$tree/scripts/check-layers.sh" >/dev/null 2>&1; then
    fail "own clean repository reported"
fi
printf '%s\n' '#include "engine/report.h"' >>"$tree/model/record.cpp"
output=$("$tree/scripts/check-layers.sh" 2>&1)
if [[ $? -ne 1 ]] || ! grep -q '^model/record.cpp:7: ' <<<"$output"; then
    fail "own repository with an upward include: $output"
fi

# A root holding no layer folder is a mistake, not a clean tree.
mkdir -p "$work/empty"
"$script" "$work/empty" >/dev/null 2>&1
status=$?
if [[ $status -ne 2 ]]; then
    fail "empty root: status $status"
fi

if [[ $failures -ne 0 ]]; then
    echo "$failures failure(s)"
    exit 1
fi
echo "all layer checks behaved"
