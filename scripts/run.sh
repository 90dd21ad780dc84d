#!/usr/bin/env bash
# Builds and starts KOVA PLAYER. With no file given it plays the demo tune.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/build.sh"
# With no file given, the demo tune plays.
if [ $# -eq 0 ]; then set -- "$root/resources/demo.mp3" /p; fi
exec "$root/build/app/kova" "$@"
