#!/usr/bin/env bash
# Kills processes that change the player's records at random moments and checks that every change they
# reported survived and that every record still parses (tests/scenarios/KillTest.cpp).
#
#   tools/kill-test.sh [build-dir] [gtest options...]
#
# LANEKEEP_KILL_SEED picks other kill moments, LANEKEEP_KILL_RUNS the number of kills (default 50).
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build/kill-test}"
shift || true

if [[ ! -f "$build/CMakeCache.txt" ]]; then
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DLANEKEEP_SANITIZE=ON
fi
cmake --build "$build" --target scenario_tests
exec "$build/tests/scenario_tests" --gtest_filter='KillTest.*' "$@"
