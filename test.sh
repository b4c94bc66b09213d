#!/usr/bin/env bash
# Installs what is missing, builds into build/ and runs every test headless.
#   ./test.sh             normal build and test run
#   ./test.sh --sanitize  the same suite built with ASan and UBSan (leaks included) in
#                         build-sanitize/ (or $LTPK_SANITIZE_BUILD)
#   ./test.sh --sanitize=thread  the archive and fault tests (the threaded engines)
#                         built with ThreadSanitizer in build-tsan/ (or $LTPK_TSAN_BUILD)
# With LTPK_WERROR=1 either build treats warnings as errors (LTPK_WERROR: -Wshadow
# -Wconversion -Wold-style-cast besides -Wall -Wextra), as .ci/run does.
set -euo pipefail
LTPK_ROOT=$(cd "$(dirname "$0")" && pwd)
source "$LTPK_ROOT/scripts/setup.sh"
export QT_QPA_PLATFORM=offscreen
werror=-DLTPK_WERROR=OFF
[ "${LTPK_WERROR:-0}" = 1 ] && werror=-DLTPK_WERROR=ON
if [ "${1:-}" = "--sanitize" ]; then
  ltpk_install build run test sanitize
  export ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
  export LSAN_OPTIONS=suppressions=$LTPK_ROOT/scripts/lsan.supp
  dir=${LTPK_SANITIZE_BUILD:-build-sanitize}
  ltpk_build "$dir" -DBUILD_TESTING=ON -DLTPK_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug "$werror"
  ctest --test-dir "$LTPK_ROOT/$dir" --output-on-failure -j "$(nproc)"
elif [ "${1:-}" = "--sanitize=thread" ]; then
  ltpk_install build run test
  export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1
  dir=${LTPK_TSAN_BUILD:-build-tsan}
  cmake -S "$LTPK_ROOT" -B "$LTPK_ROOT/$dir" -DBUILD_TESTING=ON -DLTPK_TSAN=ON -DLTPK_WINDOW=OFF "$werror" >/dev/null
  cmake --build "$LTPK_ROOT/$dir" -j "$(nproc)" --target test_archive test_faults
  "$LTPK_ROOT/$dir/bin/test_archive"
  "$LTPK_ROOT/$dir/bin/test_faults"
else
  ltpk_install build run test
  ltpk_build build -DBUILD_TESTING=ON "$werror"
  ctest --test-dir "$LTPK_ROOT/build" --output-on-failure -j "$(nproc)"
fi
