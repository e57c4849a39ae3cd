#!/usr/bin/env bash
# Builds the playground, installs the tests' npm packages as locked, and runs the tests in headless
# Chromium. They compare the page with the native binary, build/ci/scripter or build/default/
# scripter (or SCRIPTER_BINARY), which must be built first.
set -euo pipefail
cd "$(dirname "$0")"
(cd ../.. && cmake --workflow --preset wasm)
npm ci --no-audit --no-fund
npm test
