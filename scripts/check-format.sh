#!/usr/bin/env bash
# Checks that every C++ source and header of our folders is formatted as .clang-format says.
#
# Usage: check-format.sh [repository-root]   (default: the repository holding this script)
# Lists each place that differs as file:line:col with the line in question and exits 1 when there is
# one. `clang-format -i FILE` formats a file in place.
set -euo pipefail

root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
root=${root%/}
folders=(platform model gl engine app editor ledgcore templates demo tests bench)

cd "$root"
present=()
for folder in "${folders[@]}"; do
    [ -d "$folder" ] && present+=("$folder")
done
mapfile -t files < <(find "${present[@]}" -type f \( -name '*.cpp' -o -name '*.h' \) | sort)
if [ ${#files[@]} -eq 0 ]; then
    echo "check-format: no sources under $root" >&2
    exit 2
fi

report=$(mktemp)
trap 'rm -f "$report"' EXIT
# One clang-format per batch of files, in parallel; each writes its own report lines at its end.
printf '%s\0' "${files[@]}" |
    xargs -0 -n 40 -P "$(nproc)" sh -c 'out=$(clang-format --dry-run -Werror "$@" 2>&1) || printf "%s\n" "$out"' sh \
    >"$report" || true

if [ -s "$report" ]; then
    cat "$report" >&2
    count=$(grep -cE '^[^ ].*:[0-9]+:[0-9]+: (error|warning):' "$report" || true)
    echo "check-format: $count place(s) not formatted as .clang-format says (clang-format -i FILE fixes them)" >&2
    exit 1
fi
echo "check-format: ${#files[@]} files formatted"
