#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer into build/asan and runs
# every test; exits non-zero when any test fails.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/setup.sh"
cmake -S "$here" -B "$here/build/asan" -DCMAKE_BUILD_TYPE=Debug -DZV_SANITIZE=ON
cmake --build "$here/build/asan" --parallel "$(nproc)"
cd "$here/build/asan"
ctest --output-on-failure --parallel "$(nproc)" --timeout 300
