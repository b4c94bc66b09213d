#!/usr/bin/env bash
# Installs what the benchmarks compare against (pigz, igzip from isal, openssl's
# development files), builds them in Release into build-bench/ and runs the
# archive benchmark with the given arguments.
#   bench/run.sh [work folder] [--size MiB] [--large MiB] [--rounds N] [--no-large]
set -euo pipefail
LTPK_ROOT=$(cd "$(dirname "$0")/.." && pwd)
source "$LTPK_ROOT/scripts/setup.sh"
ltpk_install build bench
ltpk_build build-bench -DLTPK_BENCH=ON -DCMAKE_BUILD_TYPE=Release -DLTPK_WINDOW=OFF -DBUILD_TESTING=OFF
"$LTPK_ROOT/build-bench/bin/bench_archive" "$@"
