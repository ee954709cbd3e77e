#!/usr/bin/env bash
# Builds the fuzz targets of tests/fuzz with clang (libFuzzer, address and undefined-behaviour
# sanitizers) and runs each for a bounded time, starting from its seed corpus.
#   bash scripts/fuzz.sh [--seconds N] [--seed S] [--jobs J] [--build DIR] [target ...]
#     --seconds  run time of each target (default 600)
#     --seed     the fuzzer's random seed, so that a short run tries the same inputs each time
#                (default: a new seed each run)
#     --jobs     targets run side by side, and build jobs (default: the number of cores)
#     --build    build folder (default: build-fuzz beside the sources)
#     target     recordset_file filter connection_string language_file property_bag
#                sqlite_rewrite statement_lexer saved_query criterion (default: all)
# Without clang the targets are skipped (status 0). A finding stops its target: the input that
# caused it is kept in <build>/artifacts/<target>/, the log in <build>/logs/<target>.log, and the
# script ends with status 1. Inputs found on the way collect in <build>/corpus/<target>.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
seconds=600
seed=0
jobs=$(nproc)
build="$here/build-fuzz"
targets=()
while [ $# -gt 0 ]; do
  case "$1" in
    --seconds) seconds=$2; shift 2 ;;
    --seed) seed=$2; shift 2 ;;
    --jobs) jobs=$2; shift 2 ;;
    --build) build=$2; shift 2 ;;
    -h|--help) sed -n '2,15p' "$0"; exit 0 ;;
    *) targets+=("$1"); shift ;;
  esac
done
if ! command -v clang >/dev/null || ! command -v clang++ >/dev/null; then
  echo "fuzz: clang is not installed; the fuzz targets are skipped"
  exit 0
fi
[ ${#targets[@]} -eq 0 ] && targets=(recordset_file filter connection_string language_file property_bag
                                      sqlite_rewrite statement_lexer saved_query criterion)

flags="-O1 -gline-tables-only"
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="$flags" -DCMAKE_C_FLAGS_RELEASE="$flags" \
  -DTVL_FUZZ=ON -DTVL_BUILD_TESTS=OFF -DTVL_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j "$jobs" --target $(printf 'fuzz_%s ' "${targets[@]}")

mkdir -p "$build/logs"
export QT_QPA_PLATFORM=offscreen
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
run() {
  local t=$1 dict="$here/tests/fuzz/dict/$1.dict" args=()
  mkdir -p "$build/corpus/$t" "$build/artifacts/$t" "$build/tmp/$t"
  # Each target has a temporary folder of its own: a target that checks what its reader leaves
  # there must not see the files of the targets running beside it.
  export TMPDIR="$build/tmp/$t"
  [ -f "$dict" ] && args+=("-dict=$dict")
  if "$build/bin/fuzz_$t" -max_total_time="$seconds" -seed="$seed" -timeout=20 -rss_limit_mb=2048 -print_final_stats=1 \
       -artifact_prefix="$build/artifacts/$t/" "${args[@]}" "$build/corpus/$t" "$here/tests/fuzz/corpus/$t" \
       >"$build/logs/$t.log" 2>&1; then
    echo "fuzz_$t: nothing found in $(grep -o 'number_of_executed_units: [0-9]*' "$build/logs/$t.log" | grep -o '[0-9]*$') runs ($seconds s)"
  else
    echo "fuzz_$t: FAILED, see $build/logs/$t.log and $build/artifacts/$t/"
    return 1
  fi
}
for t in "${targets[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
  rm -f "$build/logs/$t.failed"
  (run "$t" || touch "$build/logs/$t.failed") &
done
wait
status=0
for t in "${targets[@]}"; do
  [ -e "$build/logs/$t.failed" ] && status=1
done
exit $status
