#!/usr/bin/env bash
# Builds the demo company folder with the GL module's data tool when it does not exist yet, and says
# where it is. Called by build.sh with the build folder.
set -euo pipefail
build=$(cd "${1:?usage: demo.sh <build-folder>}" && pwd)
folder="$build/demo-company"
if [ ! -f "$folder/company.sqlite" ]; then
  "$build/bin/ledgcore-admin" demo "$folder" >/dev/null
fi
echo "Demo company: $folder"
