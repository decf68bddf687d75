#!/usr/bin/env bash
# Sets up, builds optimised and runs the benchmarks.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUELLOR_BUILD_TESTS=OFF > /dev/null
cmake --build build-bench
build-bench/bench/quellor_bench "$@"
build-bench/bench/quellor_window_bench "$@"
build-bench/bench/quellor_ringing_bench "$@"
