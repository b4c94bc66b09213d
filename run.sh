#!/usr/bin/env bash
# Installs what is missing, builds into build/ and starts the window program.
set -euo pipefail
LTPK_ROOT=$(cd "$(dirname "$0")" && pwd)
source "$LTPK_ROOT/scripts/setup.sh"
ltpk_install build run
ltpk_build build
# Qt needs a display unless a platform is named (QT_QPA_PLATFORM=offscreen, for example).
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "ltpk: no display to show the window on (neither DISPLAY nor WAYLAND_DISPLAY is set)." >&2
  echo "  Start ./run.sh from a desktop session, or under a virtual X server: xvfb-run -a ./run.sh" >&2
  echo "  The command-line program needs no display: build/bin/cairn --help" >&2
  exit 1
fi
exec "$LTPK_ROOT/build/bin/ltpk" "$@"
