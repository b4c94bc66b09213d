#!/usr/bin/env bash
# Builds the fuzz targets (clang, libFuzzer, ASan, UBSan) and runs each for a
# given time, a few at a time. Fails when any target finds anything: a crash, a
# sanitizer report, a leak, a hang, a failed check or a file it leaves behind.
#   fuzz/run.sh [SECONDS=300] [JOBS=6] [TARGET...]
# Build folder: $LTPK_FUZZ_BUILD (default build-fuzz/). The corpora grow in
# <build>/fuzz-corpus/ from run to run; findings land in <build>/fuzz-findings/.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
# Nothing is installed here (scripts/setup.sh does that: ltpk_install build sanitize).
for tool in clang clang++ cmake; do
  command -v "$tool" >/dev/null || {
    echo "fuzz: $tool is missing; install with: source scripts/setup.sh && ltpk_install build sanitize" >&2
    exit 1
  }
done
SECONDS_EACH=${1:-300}
JOBS=${2:-6}
shift $(( $# < 2 ? $# : 2 ))
BUILD=${LTPK_FUZZ_BUILD:-$ROOT/build-fuzz}
ALL=(load_document load_text load_archive load_archive_code check_archive extract_archive store_file decode_field url_parser
  add_item)
TARGETS=("${@:-${ALL[@]}}")

CC=clang CXX=clang++ cmake -S "$ROOT" -B "$BUILD" -DLTPK_FUZZ=ON -DLTPK_WINDOW=OFF -DBUILD_TESTING=OFF \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$BUILD" -j "$JOBS" --target fuzz_all >/dev/null

RUN="$BUILD/fuzz-run"
rm -rf "$RUN"
mkdir -p "$RUN/logs" "$RUN/tmp/seeds" "$BUILD/fuzz-corpus" "$BUILD/fuzz-findings"
TMPDIR="$RUN/tmp/seeds" "$BUILD/bin/fuzz_seeds" "$RUN/seeds" "$ROOT/tests/fixtures" >/dev/null 2>&1 || {
  echo "fuzz: the seed corpora could not be made" >&2; exit 1; }

# Longest input and dictionary of each target.
max_len() {
  case $1 in
    load_document|load_text|load_archive|load_archive_code|check_archive|extract_archive) echo 16384 ;;
    store_file) echo 8192 ;;
    *) echo 1024 ;;
  esac
}
dict() {
  case $1 in
    load_document) echo "-dict=$ROOT/fuzz/cairn.dict" ;;
    load_text) echo "-dict=$ROOT/fuzz/json.dict" ;;
    load_archive|load_archive_code|check_archive|extract_archive) echo "-dict=$ROOT/fuzz/archive.dict" ;;
    url_parser|add_item) echo "-dict=$ROOT/fuzz/url.dict" ;;
  esac
}

run_one() {
  local t=$1
  local corpus="$BUILD/fuzz-corpus/$t" findings="$BUILD/fuzz-findings/$t" tmp="$RUN/tmp/$t"
  rm -rf "$findings"
  mkdir -p "$corpus" "$findings" "$tmp" "$RUN/seeds/$t"
  # shellcheck disable=SC2046
  TMPDIR="$tmp" ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    "$BUILD/bin/fuzz_$t" -max_total_time="$SECONDS_EACH" -timeout=30 -rss_limit_mb=2048 \
      -max_len="$(max_len "$t")" $(dict "$t") -artifact_prefix="$findings/" -print_final_stats=1 \
      "$corpus" "$RUN/seeds/$t" >"$RUN/logs/$t.log" 2>&1
}

declare -A PIDS=()
for t in "${TARGETS[@]}"; do
  [ -x "$BUILD/bin/fuzz_$t" ] || { echo "fuzz: no target $t" >&2; exit 1; }
  while [ "$(jobs -rp | wc -l)" -ge "$JOBS" ]; do wait -n || true; done
  run_one "$t" & PIDS[$t]=$!
done

failed=0
for t in "${TARGETS[@]}"; do
  rc=0
  wait "${PIDS[$t]}" || rc=$?
  execs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$RUN/logs/$t.log" | grep -o '[0-9]*$' || echo "?")
  found=$(find "$BUILD/fuzz-findings/$t" -type f | wc -l)
  left=$(find "$RUN/tmp/$t" -mindepth 1 -maxdepth 1 ! -name 'ltpk-fuzz-*' | wc -l)
  if [ "$rc" -ne 0 ] || [ "$found" -ne 0 ] || [ "$left" -ne 0 ]; then
    failed=1
    echo "fuzz_$t: FAILED (exit $rc, $found finding(s), $left stray file(s)), log $RUN/logs/$t.log"
    grep -m 3 -E 'ERROR|FINDING|runtime error|SUMMARY' "$RUN/logs/$t.log" | sed 's/^/    /' || true
  else
    echo "fuzz_$t: ${execs} executions in ${SECONDS_EACH} s, corpus $(find "$BUILD/fuzz-corpus/$t" -type f | wc -l)"
  fi
done
exit "$failed"
