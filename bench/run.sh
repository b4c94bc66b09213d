#!/usr/bin/env bash
# Installs what the benchmarks compare against (pigz, igzip from isal, openssl's
# development files, xmllint, curl), builds them in Release into build-bench/ and
# runs every benchmark beside its peer, each after the other. Their whole output
# is printed as it comes (and kept in build-bench/bench-results.md), then one
# table of every ratio: the work, the peer and its figure, ours, the ratio, the
# goal and the one-minute load average when it was measured.
#   bench/run.sh [--quick] [--jobs N]    every benchmark (--quick: smaller sizes)
#   bench/run.sh NAME [ARGS...]          only bench_NAME, with its own arguments
# A benchmark prints its rows of the table as lines that begin with "| "
# (bench::PrintRow in bench/process_timing.h). A new benchmark adds one line to
# BENCHES: its name and its arguments, then the ones for --quick.
set -euo pipefail
LTPK_ROOT=$(cd "$(dirname "$0")/.." && pwd)

BENCHES=(
  "small_files||--files 10000"
  "archive|--size 256|--size 64 --no-large --rounds 1"
  "edit||--size 256 --files 10000"
  "cairn_read||--files 20000"
  "xml||--files 10000"
  "json||--files 20000"
  "sources||--files 2000"
  "authoring||--benchmark_min_time=0.05"
  "window||--rounds 1"
)

quick=0 jobs=4 only=
while [ $# -gt 0 ]; do
  case $1 in
    --quick) quick=1; shift ;;
    --jobs) jobs=$2; shift 2 ;;
    -*) echo "bench/run.sh: unknown option $1" >&2; exit 2 ;;
    *) only=$1; shift; break ;;
  esac
done

source "$LTPK_ROOT/scripts/setup.sh"
ltpk_install build bench
cmake -S "$LTPK_ROOT" -B "$LTPK_ROOT/build-bench" -DCMAKE_INSTALL_PREFIX=/usr -DLTPK_BENCH=ON \
  -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build "$LTPK_ROOT/build-bench" -j "$jobs" >/dev/null
bin=$LTPK_ROOT/build-bench/bin
results=$LTPK_ROOT/build-bench/bench-results.md

load() { cut -d' ' -f1-3 /proc/loadavg; }

# Runs bench_$1 with the rest as its arguments; its output goes to the screen and to $results.
run_one() {
  local name=$1; shift
  if [ ! -x "$bin/bench_$name" ]; then
    echo "## bench_$name: not built (it needs a part this build leaves out)" | tee -a "$results"
    return 0
  fi
  echo "## bench_$name $* (load average before: $(load))" | tee -a "$results"
  local status=0
  "$bin/bench_$name" "$@" 2>&1 | tee -a "$results" || status=$?
  # Status 2: it ran, and a goal was not met; anything else non-zero: it failed.
  [ "$status" -ne 0 ] && [ "$status" -ne 2 ] && echo "bench_$name failed (status $status)" | tee -a "$results"
  echo "## bench_$name done (load average after: $(load))" | tee -a "$results"
  return 0
}

: >"$results"
echo "# Benchmarks on $(nproc) cores, $(date -u '+%Y-%m-%d %H:%M UTC'), load average $(load)" | tee -a "$results"
if [ -n "$only" ]; then
  run_one "$only" "$@"
else
  for entry in "${BENCHES[@]}"; do
    IFS='|' read -r name full short <<<"$entry"
    args=$full
    [ "$quick" = 1 ] && args=$short
    # shellcheck disable=SC2086  # the arguments are words
    run_one "$name" $args
  done
fi

echo
echo "| work | peer | peer | ours | ratio | goal | load |"
echo "|---|---|---|---|---|---|---|"
grep -E '^\| ' "$results" | grep -vE '^\| work \||^\|---' || echo "(no ratio was printed)"
