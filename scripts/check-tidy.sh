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
folders='platform|model|gl|engine|app|editor|ledgcore|templates|demo|tests|bench'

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

# A file found clean is remembered under a key made of .clang-tidy and the contents of the file and
# of every header of ours it included at its last compile (the compiler's dependency file), so a
# rerun in the same build folder checks only what changed. A fresh build folder checks everything.
cache=$build/tidy-clean
mkdir -p "$cache"
depmap=$logs/depmap
find "$build" -name '*.o.d' -print0 | xargs -0 -r awk '
    FNR == 1 { want = 0 }
    { for (i = 1; i <= NF; i++) {
          if (want && $i != "\\") { print $i "\t" FILENAME; nextfile }
          if ($i ~ /:$/) { want = 1 }
      } }' >"$depmap" || true
export build logs cache depmap root
# Each file's findings go to a log of its own, so parallel runs do not mix their lines. The compile
# commands are g++'s: clang is told to pass over the warning options it does not know.
printf '%s\0' "${files[@]}" | xargs -0 -n 1 -P "${ZV_TIDY_JOBS:-$(nproc)}" sh -c '
    log="$logs/$(printf "%s" "$1" | tr "/" "_").log"
    key=""
    dep=$(awk -F "\t" -v f="$1" "\$1 == f { print \$2; exit }" "$depmap")
    if [ -n "$dep" ] && [ -f "$dep" ]; then
        key=$( { cat "$root/.clang-tidy"; sed "s/\\\\\$//" "$dep" | tr " " "\n" | grep "^$root/" |
                 sort -u | xargs -r sha1sum 2>/dev/null; } | sha1sum | cut -d" " -f1)
        if [ -e "$cache/$key" ]; then
            exit 0
        fi
    fi
    if clang-tidy -p "$build" --quiet --extra-arg=-Wno-unknown-warning-option "$1" >"$log" 2>&1; then
        if [ -n "$key" ]; then
            : >"$cache/$key"
        fi
    else
        mv "$log" "$log.failed"
    fi' sh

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
