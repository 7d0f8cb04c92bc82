#!/usr/bin/env bash
# Fails when one of the given binaries loads a GUI library (Qt Gui, Widgets, PrintSupport or OpenGL,
# X11 or xcb, GL or EGL): the GL module and its data tool run where no display exists and load only
# what they use. Exit status: 0 none found, 1 a GUI library found (each named on stderr), 2 a binary
# could not be examined.
set -uo pipefail

if [ $# -eq 0 ]; then
  echo "usage: $0 <binary>..." >&2
  exit 2
fi

gui='^(libQt6(Gui|Widgets|PrintSupport|OpenGL[A-Za-z]*|XcbQpa)|libX[A-Za-z0-9]*|libxcb[A-Za-z0-9-]*|libxkbcommon[A-Za-z0-9-]*|libGL[A-Za-z]*|libEGL|libOpenGL)\.so'

status=0
for binary in "$@"; do
  if ! listing=$(ldd "$binary" 2>&1); then
    echo "$binary: ldd failed: $listing" >&2
    exit 2
  fi
  if grep -q "not found" <<<"$listing"; then
    echo "$binary: unresolved libraries:" >&2
    grep "not found" <<<"$listing" >&2
    exit 2
  fi
  found=$(awk '{print $1}' <<<"$listing" | sed 's|.*/||' | grep -E "$gui" || true)
  if [ -n "$found" ]; then
    echo "$binary loads GUI libraries:" >&2
    sed 's/^/  /' <<<"$found" >&2
    status=1
  fi
done
exit $status
