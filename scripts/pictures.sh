#!/usr/bin/env bash
# Sets up, builds and runs quellor-pictures: every window in each screen shape and language as
# PNG files, drawn offscreen (no display needed). Arguments go to quellor-pictures; by default
# the pictures go to the folder "pictures".
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DQUELLOR_BUILD_TESTS=OFF -DQUELLOR_BUILD_BENCH=OFF > /dev/null
cmake --build build --target quellor-pictures
exec build/tools/pictures/quellor-pictures "$@"
