#!/usr/bin/env bash
# Checks that no include runs to the right of the layers and that the sources are formatted, builds
# everything with AddressSanitizer and UndefinedBehaviorSanitizer into build/asan, runs clang-tidy
# over the sources and every test; exits non-zero when any of these fails.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/check-layers.sh" "$here"
"$here/scripts/setup.sh"
"$here/scripts/check-format.sh" "$here"
cmake -S "$here" -B "$here/build/asan" -DCMAKE_BUILD_TYPE=Debug -DZV_SANITIZE=ON
cmake --build "$here/build/asan" --parallel "$(nproc)"
"$here/scripts/check-tidy.sh" "$here/build/asan" "$here"
cd "$here/build/asan"
ctest --output-on-failure --parallel "$(nproc)" --timeout 300
