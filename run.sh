#!/usr/bin/env bash
# Installs what is missing, builds into build/ and starts the window program.
set -euo pipefail
LTPK_ROOT=$(cd "$(dirname "$0")" && pwd)
source "$LTPK_ROOT/scripts/setup.sh"
ltpk_install
ltpk_build build
if [ -x "$LTPK_ROOT/build/bin/ltpk" ]; then
  if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "No display: set DISPLAY (or WAYLAND_DISPLAY) to start the window; the command-line program is build/bin/cairn." >&2
    exit 1
  fi
  exec "$LTPK_ROOT/build/bin/ltpk" "$@"
fi
echo "Built the library ltclib in build/; the window program is not built yet."
