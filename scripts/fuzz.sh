#!/usr/bin/env bash
# Builds the libFuzzer targets under fuzz/ with clang and runs each for a bounded time
# (FUZZ_SECONDS, default 20) from its committed seed corpus. A crash fails the script; its
# input is left in build-fuzz/crashes/ to be fixed and added to the corpus.
set -euo pipefail
cd "$(dirname "$0")/.."
SECONDS_EACH="${FUZZ_SECONDS:-20}"
OUT=build-fuzz
# The core's Chinese literals must be GBK bytes: compile a GB18030 copy of src/core.
mkdir -p "$OUT/src" "$OUT/crashes"
python3 fuzz/gbk_copy.py src/core "$OUT/src/core"
cmake -S fuzz -B "$OUT" -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
      -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDIVUZA_FUZZ_CORE="$PWD/$OUT/src/core" >/dev/null
cmake --build "$OUT" -j"$(nproc)"
status=0
for src in fuzz/*_fuzz.cpp; do
  name=$(basename "$src" .cpp)
  corpus_in="fuzz/corpus/${name%_fuzz}"
  work="$OUT/corpus/${name%_fuzz}"
  rm -rf "$work"; mkdir -p "$work"
  [ -d "$corpus_in" ] && cp "$corpus_in"/* "$work"/ 2>/dev/null || true
  echo "== $name (${SECONDS_EACH} s)"
  if ! "$OUT/$name" -max_total_time="$SECONDS_EACH" -rss_limit_mb=2048 -print_final_stats=1 \
        -artifact_prefix="$OUT/crashes/$name-" "$work" 2>"$OUT/$name.log"; then
    status=1
    tail -40 "$OUT/$name.log"
  fi
  grep -E "^(#[0-9]+ +DONE|stat::number_of_executed_units|stat::peak_rss_mb)|cov:" "$OUT/$name.log" | tail -3 || true
done
exit $status
