#!/usr/bin/env bash
# Builds every libFuzzer target (the list the build writes to build-fuzz/fuzz-targets.txt) with clang
# into build-fuzz and runs each for a short, bounded time, as many at once as there are cores. Fails
# when any target finds a crash, a leak or a hang.
# JPEG XR, HEIF and ImageMagick's formats (TGA, PCX, DCX, PSD, DDS, WBMP) are decoded in the helper
# process (korvana-decode); their targets fuzz what this process parses of them: the container and
# header checks, and the helper's reply ("reply").
#   FUZZ_SECONDS  time per target (default 20); the whole run takes about
#                 ceil(targets / FUZZ_JOBS) * FUZZ_SECONDS after the build
#   FUZZ_JOBS     targets run at once (default: the number of cores)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-fuzz"
seconds="${FUZZ_SECONDS:-20}"
jobs="${FUZZ_JOBS:-$(nproc)}"

cmake -S "$root" -B "$build" -G Ninja \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_FLAGS="-fsanitize=fuzzer-no-link,address" -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address" \
  -DKORVANA_BUILD_FUZZ=ON -DKORVANA_BUILD_TESTS=OFF -DKORVANA_BUILD_BENCH=OFF >/dev/null

mapfile -t targets < <(grep -v '^$' "$build/fuzz-targets.txt" 2>/dev/null || true)
[ ${#targets[@]} -gt 0 ] || { echo "no fuzz targets"; exit 1; }
cmake --build "$build" --parallel "$(nproc)" --target fuzz_start_files "${targets[@]}"

starts="$build/fuzz-start"
rm -rf "$starts"
ASAN_OPTIONS=detect_leaks=0 "$build/fuzz-bin/fuzz_start_files" "$starts"

logs="$build/fuzz-logs"
rm -rf "$logs"
mkdir -p "$logs"

# The corpus and log name of a target: the imaging readers' "fuzz_jpg" is "jpg", whose start files
# fuzz_start_files writes; every other target keeps its own name.
corpus_name() { local t=$1; echo "${t#fuzz_}"; }

start_target() {
  local t=$1 name corpus
  name=$(corpus_name "$t")
  corpus="$build/fuzz-corpus/$name"
  mkdir -p "$corpus"
  [ -d "$starts/$name" ] && cp -n "$starts/$name"/* "$corpus/" 2>/dev/null || true
  if [ "$name" = dng ] && [ -d "$starts/tif" ]; then cp -n "$starts/tif"/* "$corpus/" 2>/dev/null || true; fi
  # A crash artifact lands in the log folder; the run is bounded by time, memory and per-input time.
  ( cd "$logs" && exec "$build/fuzz-bin/$t" "$corpus" -max_total_time="$seconds" -rss_limit_mb=2048 \
      -timeout=20 -detect_leaks=1 -print_final_stats=1 -artifact_prefix="$logs/$name-" \
      >"$logs/$name.log" 2>&1 )
}

report() {
  local name=$1 status=$2
  if [ "$status" -ne 0 ]; then
    echo "FAIL $name (see $logs/$name.log)"
    failed=1
  else
    echo "ok   $name: $(grep -o 'stat::number_of_executed_units: *[0-9]*' "$logs/$name.log" | grep -o '[0-9]*$') runs"
  fi
}

failed=0
declare -A running=()  # pid -> corpus name
for t in "${targets[@]}"; do
  while [ ${#running[@]} -ge "$jobs" ]; do
    status=0
    wait -n -p ended "${!running[@]}" || status=$?
    report "${running[$ended]}" "$status"
    unset "running[$ended]"
  done
  start_target "$t" &
  running[$!]=$(corpus_name "$t")
done
while [ ${#running[@]} -gt 0 ]; do
  status=0
  wait -n -p ended "${!running[@]}" || status=$?
  report "${running[$ended]}" "$status"
  unset "running[$ended]"
done
echo "fuzzed ${#targets[@]} targets for ${seconds} s each"
exit "$failed"
