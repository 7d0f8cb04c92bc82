#!/usr/bin/env bash
# The demo run of the main job: builds the demo company folder with the GL module's data tool when it
# does not exist yet, writes its default designs, its prefix groups (only when it has none), its
# statement group and the stored options of Print Statement, then prints the statements in the
# background to a PDF in output/ of the company folder and names it. Called by build.sh with the
# build folder; a second argument names another company folder (the tests run it on a copy).
# Running it again prints again, into a new file.
set -euo pipefail
build=$(cd "${1:?usage: demo.sh <build-folder> [<company-folder>]}" && pwd)
folder=${2:-$build/demo-company}
if [ ! -f "$folder/company.sqlite" ]; then
  "$build/bin/ledgcore-admin" demo "$folder" >/dev/null
fi
folder=$(cd "$folder" && pwd)
echo "Demo company: $folder"
"$build/bin/zv" --company "$folder" CreateDesigns
# File names in a company folder are matched without regard to case.
if [ -z "$(find "$folder" -maxdepth 2 -ipath "$folder/prefixes/prefixes.zvp" -print -quit 2>/dev/null)" ]; then
  "$build/bin/zv" --company "$folder" CreatePrefixGroups
fi
"$build/bin/zv-demo" setup "$folder"
pdf=$("$build/bin/zv" --company "$folder" --background 1103)
echo "Statements printed to: $pdf"
