#!/usr/bin/env bash
# Sets up, builds and starts Quellor. Arguments are passed on to the program.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DQUELLOR_BUILD_TESTS=OFF -DQUELLOR_BUILD_BENCH=OFF > /dev/null
cmake --build build --target quellor
exec build/app/quellor "$@"
