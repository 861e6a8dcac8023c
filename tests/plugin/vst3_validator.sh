#!/bin/sh
# Runs the VST3 SDK's validator on the bundle and checks its report:
#   vst3_validator.sh VALIDATOR BUNDLE [OPTION...]
# Passes when the validator exits with 0, reports no failed test and reports
# the plug-in's own test ("KwVarselTest") as succeeded. Exits with 77 (the
# test's skip code) when there is no validator at VALIDATOR.
set -u
validator=$1
bundle=$2
shift 2

if [ ! -x "$validator" ]; then
	echo "no VST3 validator at $validator: skipped"
	exit 77
fi

out=$("$validator" "$@" "$bundle" 2>&1)
status=$?
printf '%s\n' "$out"

fail() {
	echo "FAILED: $*"
	exit 1
}

[ "$status" -eq 0 ] || fail "the validator exited with $status"
printf '%s\n' "$out" | grep -Eq '^Result: [0-9]+ tests passed, 0 tests failed' ||
	fail "the validator reports failed tests"
# The status line that follows the plug-in's own test.
selftest=$(printf '%s\n' "$out" | awk '
	/^\[KwVarselTest:/ { seen = 1; next }
	seen && /^\[/ { print; exit }')
[ "$selftest" = "[Succeeded]" ] ||
	fail "the plug-in's own test is not reported as succeeded (${selftest:-not run})"
echo "the validator passed the bundle, the plug-in's own test included"
