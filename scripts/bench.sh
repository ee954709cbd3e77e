#!/usr/bin/env bash
# Builds the benchmarks optimised, in a build folder of their own, and runs every one of them.
# Each prints its figures beside their goals and, where a reference runs in the same program (the
# sqlite3 shell, a plain loop over sqlite3_step or over ODBC, the data layer's own file read), the
# ratio to it.
#   bash scripts/bench.sh [benchmark ...]     e.g. bash scripts/bench.sh bench_connection
# Named benchmarks are the only ones built and run. TVL_BENCH_JOBS sets the build's jobs (default:
# the processors, at most 6). bench_connection, bench_pgcatalog and bench_run_locked start a PostgreSQL server of
# their own (scripts/pg-test-server.sh).
# The test build (build-test/) is compiled with -O1 and its figures are not the product's.
# Generated databases stay in build-bench/work between runs.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
bash "$here/scripts/setup.sh"
build="${TVL_BENCH_DIR:-$here/build-bench}"
jobs=${TVL_BENCH_JOBS:-$(nproc)}
[ "$jobs" -gt 6 ] && jobs=6

cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" \
  -DCMAKE_C_FLAGS_RELEASE="-O2 -DNDEBUG" -DTVL_BUILD_TESTS=OFF >/dev/null
if [ $# -gt 0 ]; then targets=("$@"); else targets=(tvl_benchmarks); fi
cmake --build "$build" -j "$jobs" --target "${targets[@]}" sample_db

work="$build/work"
mkdir -p "$work"
export QT_QPA_PLATFORM=offscreen
if [ $# -gt 0 ]; then
  benches=("$@")
else
  benches=()
  for program in "$build"/bin/bench_*; do benches+=("$(basename "$program")"); done
fi
for bench in "${benches[@]}"; do
  echo
  echo "=== $bench"
  case "$bench" in
    # A work folder for the databases they generate.
    bench_connection | bench_catalog | bench_run | bench_demo | bench_scale) "$build/bin/$bench" "$work/${bench#bench_}" ;;
    # The large results of bench_run's folder.
    bench_run_twice | bench_demo_results | bench_demo_memory) "$build/bin/$bench" "$work/run" ;;
    # Google Benchmark programs.
    bench_colour | bench_langedit | bench_panel_grid | bench_savedquery | bench_savedquery_open | bench_sqlgen | bench_ui_grid)
      "$build/bin/$bench" --benchmark_counters_tabular=true ;;
    # Their own defaults: the export's 65,535 rows, the built large database, a server of their own.
    *) "$build/bin/$bench" ;;
  esac
done
