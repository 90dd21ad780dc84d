#!/usr/bin/env bash
# Installs what the project needs, builds, and runs every test: the test audio
# is generated first, and a private sound server is started so the engine is
# also checked against a real one.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/build.sh"

server="$root/scripts/test-sound-server.sh"
export KOVA_SOUND_DIR="${TMPDIR:-/tmp}/kova-test-sound-$$"
cleanup() { bash "$server" stop >/dev/null 2>&1 || true; rm -rf "$KOVA_SOUND_DIR"; }
trap cleanup EXIT
if line="$(bash "$server" start)"; then
    export "${line?}"
else
    echo "test.sh: no private sound server could be started; sound-server tests will skip" >&2
fi

export QT_QPA_PLATFORM=offscreen
cd "$root/build"
ctest --output-on-failure --timeout 900 "$@"
