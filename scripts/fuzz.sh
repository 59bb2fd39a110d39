#!/usr/bin/env bash
# Builds the imaging layer's libFuzzer targets with clang into build-fuzz and runs each of them for a
# short, bounded time, all at once. Fails when any target finds a crash, a leak or a hang.
# JPEG XR, HEIF and ImageMagick's formats (TGA, PCX, DCX, PSD, DDS, WBMP) are decoded in the helper
# process (korvana-decode); their targets fuzz what this process parses of them: the container and
# header checks, and the helper's reply ("reply").
#   FUZZ_SECONDS  time per target (default 20)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-fuzz"
seconds="${FUZZ_SECONDS:-20}"

cmake -S "$root" -B "$build" -G Ninja \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_FLAGS="-fsanitize=fuzzer-no-link,address" -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address" \
  -DKORVANA_BUILD_FUZZ=ON -DKORVANA_BUILD_TESTS=OFF -DKORVANA_BUILD_BENCH=OFF >/dev/null

mapfile -t targets < <(ninja -C "$build" -t targets all | sed -n 's/^\(fuzz_[a-z0-9]*\): .*/\1/p' | grep -v '^fuzz_start_files$' | sort -u)
[ ${#targets[@]} -gt 0 ] || { echo "no fuzz targets"; exit 1; }
cmake --build "$build" --target fuzz_start_files "${targets[@]}"

starts="$build/fuzz-start"
rm -rf "$starts"
ASAN_OPTIONS=detect_leaks=0 "$build/fuzz-bin/fuzz_start_files" "$starts"

logs="$build/fuzz-logs"
mkdir -p "$logs"
pids=()
names=()
for t in "${targets[@]}"; do
  name="${t#fuzz_}"
  corpus="$build/fuzz-corpus/$name"
  mkdir -p "$corpus"
  [ -d "$starts/$name" ] && cp -n "$starts/$name"/* "$corpus/" 2>/dev/null || true
  if [ "$name" = dng ] && [ -d "$starts/tif" ]; then cp -n "$starts/tif"/* "$corpus/" 2>/dev/null || true; fi
  # A crash artifact lands in the log folder; the run is bounded by time, memory and per-input time.
  ( cd "$logs" && exec "$build/fuzz-bin/$t" "$corpus" -max_total_time="$seconds" -rss_limit_mb=2048 \
      -timeout=20 -detect_leaks=1 -print_final_stats=1 -artifact_prefix="$logs/$name-" \
      >"$logs/$name.log" 2>&1 ) &
  pids+=($!)
  names+=("$name")
done

failed=0
for i in "${!pids[@]}"; do
  if ! wait "${pids[$i]}"; then
    echo "FAIL ${names[$i]} (see $logs/${names[$i]}.log)"
    failed=1
  else
    echo "ok   ${names[$i]}: $(grep -o 'stat::number_of_executed_units: *[0-9]*' "$logs/${names[$i]}.log" | grep -o '[0-9]*$') runs"
  fi
done
exit "$failed"
