#!/usr/bin/env bash
# Checks that no source file includes a header of a layer to its right. The layers, lowest first:
# platform/ <- model/ <- gl/ <- engine/ <- app/, editor/ (app/ and editor/ may include each other);
# ledgcore/ uses platform/ only. Only includes written as #include "folder/..." naming one of these
# folders are judged.
#
# Usage: check-layers.sh [repository-root]   (default: the repository holding this script)
# Lists every offending include as file:line and exits 1 when there is one, 2 when the root holds
# none of the layer folders.
set -euo pipefail

root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
root=${root%/}

# What each folder may include besides the C++ library and other packages.
declare -A allowed=(
    [platform]="platform"
    [model]="platform model"
    [gl]="platform model gl"
    [engine]="platform model gl engine"
    [app]="platform model gl engine app editor"
    [editor]="platform model gl engine app editor"
    [ledgcore]="platform ledgcore"
)
layers=(platform model gl engine app editor ledgcore)

found_layer=0
report=$(mktemp)
trap 'rm -f "$report"' EXIT

for layer in "${layers[@]}"; do
    [[ -d "$root/$layer" ]] || continue
    found_layer=1
    (cd "$root" && find "$layer" -type f \( -name '*.h' -o -name '*.hpp' -o -name '*.cpp' -o -name '*.cc' \
        -o -name '*.cxx' -o -name '*.inl' \) -print0 | sort -z |
        xargs -0 --no-run-if-empty awk -v allowed=" ${allowed[$layer]} " -v known=" ${layers[*]} " '
            match($0, /^[ \t]*#[ \t]*include[ \t]*"[A-Za-z0-9_]+\//) {
                target = substr($0, RSTART, RLENGTH - 1)
                sub(/^.*"/, "", target)
                if (index(known, " " target " ") && !index(allowed, " " target " ")) {
                    print FILENAME ":" FNR ": " $0
                }
            }') >>"$report"
done

if [[ $found_layer -eq 0 ]]; then
    echo "check-layers: $root holds none of the folders ${layers[*]}" >&2
    exit 2
fi
if [[ -s "$report" ]]; then
    cat "$report"
    echo "check-layers: $(wc -l <"$report") include(s) of a layer to the right" >&2
    exit 1
fi
echo "check-layers: no include runs to the right"
