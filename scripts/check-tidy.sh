#!/usr/bin/env bash
# Runs clang-tidy (the checks of .clang-tidy) over every translation unit of our folders that the
# build's compile_commands.json lists; the headers they include are checked with them. Runs after a
# build, since some sources include files the build generates.
#
# Usage: check-tidy.sh [build-folder] [repository-root]
#   (defaults: build/asan of the repository holding this script, and that repository)
# Lists each finding once as file:line:col: warning: text [check] and exits 1 when there is one;
# exits 2 when the build folder has no compile_commands.json. ZV_TIDY_JOBS sets how many clang-tidy
# run at once (default: one per processor). `clang-tidy -p BUILD --fix FILE` mends what it can.
set -euo pipefail

root=${2:-$(cd "$(dirname "$0")/.." && pwd)}
root=$(cd "$root" && pwd)
build=${1:-$root/build/asan}
build=$(cd "$build" && pwd)
database=$build/compile_commands.json
folders='platform|model|gl|engine|app|editor|ledgcore|tests|bench'

if [ ! -f "$database" ]; then
    echo "check-tidy: $database not found (configure the build first)" >&2
    exit 2
fi

mapfile -t files < <(grep -oE '"file": *"[^"]+"' "$database" | sed -E 's/^"file": *"(.*)"$/\1/' |
    grep -E "^$root/($folders)/" | sort -u)
if [ ${#files[@]} -eq 0 ]; then
    echo "check-tidy: no sources of $root in $database" >&2
    exit 2
fi

logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT
export build logs
# Each file's findings go to a log of its own, so parallel runs do not mix their lines. The compile
# commands are g++'s: clang is told to pass over the warning options it does not know.
printf '%s\0' "${files[@]}" | xargs -0 -n 1 -P "${ZV_TIDY_JOBS:-$(nproc)}" sh -c '
    log="$logs/$(printf "%s" "$1" | tr "/" "_").log"
    clang-tidy -p "$build" --quiet --extra-arg=-Wno-unknown-warning-option "$1" >"$log" 2>&1 ||
        mv "$log" "$log.failed"' sh

failed=("$logs"/*.failed)
if [ ! -e "${failed[0]}" ]; then
    echo "check-tidy: ${#files[@]} files clean"
    exit 0
fi

# A header's finding is reported by every file that includes it: list each once, paths relative.
findings=$(cat "${failed[@]}" | grep -E '^/.*:[0-9]+:[0-9]+: (warning|error): ' | sed "s|^$root/||" | sort -u || true)
if [ -n "$findings" ]; then
    printf '%s\n' "$findings" >&2
    echo "check-tidy: $(printf '%s\n' "$findings" | wc -l) finding(s) in $(printf '%s\n' "$findings" | cut -d: -f1 | sort -u | wc -l) file(s)" >&2
else
    # clang-tidy failed without a finding of its own (it could not run, or crashed): show why.
    for log in "${failed[@]}"; do
        tail -n 20 "$log" >&2
    done
    echo "check-tidy: clang-tidy failed on ${#failed[@]} file(s)" >&2
fi
exit 1
