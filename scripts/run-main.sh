#!/bin/sh
# Installs what the build needs, builds the plug-in bundle (Release) and runs
# the main job: the test host loads the bundle and renders a pan sweep to a
# stereo WAV file, printing a short summary.
set -eu
cd "$(dirname "$0")/.."
./scripts/install-deps.sh

jobs=$(nproc 2>/dev/null || echo 4)
cmake --preset release >/dev/null
cmake --build build/release -j "$jobs" --target TarvexVarsel kwvarsel-host

bundle="build/release/Tarvex Varsel.vst3"
out="build/release/pan-sweep.wav"
host=build/release/tools/kwvarsel-host

"$host" info "$bundle"
echo
"$host" sweep "$bundle" "$out" --rate 48000 --seconds 4 --freq 440
echo
"$host" selftest "$bundle"
