#!/usr/bin/env bash
# Runs one scenario file against the real game in a fresh, private data dir.
# Extra flags after the scenario (e.g. --offscreen) go to the game.
set -u
game=$1; scenario=$2; shift 2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
mode=--headless
if head -n 5 "$scenario" | grep -q '^# mode: offscreen'; then mode=--offscreen; fi
"$game" "$mode" --data-dir "$dir" --scenario "$scenario" "$@"
