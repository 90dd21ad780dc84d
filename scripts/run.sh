#!/usr/bin/env bash
# Builds and starts KOVA PLAYER. With no file given it plays the demo tune.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/build.sh"
exec "$root/build/app/kova" "$@"
