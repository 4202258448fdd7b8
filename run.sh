#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it. Arguments go to the program
# (files to open, -e/--see, -t/--set, SL xx).
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh
export CCACHE_BASEDIR="$PWD"
# Shares its build folder with ./test.sh; only the two programs are built here.
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build-release --target diridez diridez-cli
exec build-release/src/app/diridez "$@"
