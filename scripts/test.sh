#!/usr/bin/env bash
# Checks that no include runs to the right of the layers, builds everything with AddressSanitizer
# and UndefinedBehaviorSanitizer into build/asan and runs every test; exits non-zero when the layer
# check or any test fails.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/check-layers.sh" "$here"
"$here/scripts/setup.sh"
cmake -S "$here" -B "$here/build/asan" -DCMAKE_BUILD_TYPE=Debug -DZV_SANITIZE=ON
cmake --build "$here/build/asan" --parallel "$(nproc)"
cd "$here/build/asan"
ctest --output-on-failure --parallel "$(nproc)" --timeout 300
