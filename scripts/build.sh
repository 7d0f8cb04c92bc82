#!/usr/bin/env bash
# The main job: installs what is missing, then builds the program, the libraries and the GL module
# into build/release (programs in build/release/bin).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/setup.sh"
cmake -S "$here" -B "$here/build/release" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZV_BUILD_TESTS=OFF
cmake --build "$here/build/release" --parallel "$(nproc)"
if [ -x "$here/scripts/demo.sh" ]; then
  "$here/scripts/demo.sh" "$here/build/release"
fi
