#!/usr/bin/env bash
# Builds the libFuzzer targets under fuzz/ with clang and runs each from its committed seed
# corpus. The step takes FUZZ_TOTAL_SECONDS (default 120) shared evenly by the targets, or
# FUZZ_SECONDS each when set. A crash fails the script; its input is left in build-fuzz/crashes/
# to be fixed and added to the corpus.
set -euo pipefail
cd "$(dirname "$0")/.."
targets=(fuzz/*_fuzz.cpp)
SECONDS_EACH="${FUZZ_SECONDS:-$(( ${FUZZ_TOTAL_SECONDS:-120} / ${#targets[@]} ))}"
OUT=build-fuzz
# The core's Chinese literals must be GBK bytes: compile a GB18030 copy of src/core.
mkdir -p "$OUT/src" "$OUT/crashes"
python3 fuzz/gbk_copy.py src/core "$OUT/src/core"
cmake -S fuzz -B "$OUT" -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
      -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDIVUZA_FUZZ_CORE="$PWD/$OUT/src/core" >/dev/null
cmake --build "$OUT" -j"$(nproc)"
status=0
for src in "${targets[@]}"; do
  name=$(basename "$src" .cpp)
  # Pages are cut in one pass however long they are: the net target gets page-sized inputs.
  max_len=4096
  [ "$name" = net_fuzz ] && max_len=131072
  corpus_in="fuzz/corpus/${name%_fuzz}"
  work="$OUT/corpus/${name%_fuzz}"
  rm -rf "$work"; mkdir -p "$work"
  [ -d "$corpus_in" ] && cp "$corpus_in"/* "$work"/ 2>/dev/null || true
  echo "== $name (${SECONDS_EACH} s)"
  if ! "$OUT/$name" -max_total_time="$SECONDS_EACH" -max_len="$max_len" -rss_limit_mb=2048 -print_final_stats=1 \
        -artifact_prefix="$OUT/crashes/$name-" "$work" 2>"$OUT/$name.log"; then
    status=1
    tail -40 "$OUT/$name.log"
  fi
  grep -E "^(#[0-9]+ +DONE|stat::number_of_executed_units|stat::peak_rss_mb)|cov:" "$OUT/$name.log" | tail -3 || true
done
exit $status
