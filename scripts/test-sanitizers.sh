#!/usr/bin/env bash
# The whole test suite once more, built with AddressSanitizer and UndefinedBehaviorSanitizer
# (into build-asan/), then the fuzz targets for a bounded time (scripts/fuzz.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDIVUZA_SANITIZE=ON -DDIVUZA_BUILD_BENCH=OFF >/dev/null
cmake --build build-asan -j"$(nproc)"
# Leaks inside Qt's and fontconfig's caches are not ours; every other error stops the test.
export ASAN_OPTIONS="detect_leaks=0:abort_on_error=1:strict_string_checks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
ctest --test-dir build-asan --output-on-failure -j"$(nproc)"
./scripts/fuzz.sh
