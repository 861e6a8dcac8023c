#!/bin/sh
# Installs what the build needs, then builds and runs every test:
#   1. the Release build and all its tests (the built bundle included),
#   2. the same tests under AddressSanitizer and UndefinedBehaviorSanitizer,
#   3. the thread tests under ThreadSanitizer,
#   4. the libFuzzer targets for a bounded number of runs (clang, ASan+UBSan).
set -eu
cd "$(dirname "$0")/.."
./scripts/install-deps.sh

jobs=$(nproc 2>/dev/null || echo 4)

stage() { printf '\n=== %s ===\n' "$*"; }

stage "release: build"
cmake --preset release >/dev/null
cmake --build build/release -j "$jobs"
stage "release: tests"
ctest --test-dir build/release -j "$jobs" --output-on-failure -LE fuzz

stage "asan+ubsan: build"
cmake --preset asan >/dev/null
cmake --build build/asan -j "$jobs"
stage "asan+ubsan: tests"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build/asan -j "$jobs" --output-on-failure -LE fuzz

stage "tsan: build"
cmake --preset tsan >/dev/null
cmake --build build/tsan -j "$jobs" --target tsan_tests
stage "tsan: tests"
TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 \
  ctest --test-dir build/tsan -j "$jobs" --output-on-failure -L tsan --no-tests=ignore

stage "fuzz: build"
cmake --preset fuzz >/dev/null
cmake --build build/fuzz -j "$jobs" --target fuzz_targets
stage "fuzz: runs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build/fuzz -j "$jobs" --output-on-failure -L fuzz --no-tests=ignore

stage "all tests passed"
