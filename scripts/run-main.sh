#!/bin/sh
# Installs what the build needs, builds the plug-in bundle (Release) and runs
# the main job: the test host loads the bundle and renders a pan sweep to a
# stereo WAV file, printing a short summary.
set -eu
cd "$(dirname "$0")/.."
./scripts/install-deps.sh

jobs=$(nproc 2>/dev/null || echo 4)
cmake --preset release >/dev/null
cmake --build build/release -j "$jobs"

echo "the test host is not built yet" >&2
exit 1
