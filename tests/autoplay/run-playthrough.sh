#!/usr/bin/env bash
# One whole play by the bot, headless on the virtual clock at 30 frames a
# second, in a fresh data dir: the menus, the sandbox's task chain and
# pranks, then mission stages -1 0 1 2 3 4 and back to 0. Fails when the
# bot fails a step or the play does not end where it should.
set -u
game=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
log="$dir/autoplay.log"
timeout 240 "$game" --headless --autoplay --seed 1 --frame-dt 0.0333333 --data-dir "$dir" >"$log" 2>&1
rc=$?
grep -E 'autoplay: (step|finished)|\[error\]' "$log" | grep -v '^\[info\] autoplay: finished' | tail -n 400
if [ $rc -ne 0 ]; then
  echo "run-playthrough: the game exited with $rc"
  exit 1
fi
if ! grep -q 'then mission stages -1 0 1 2 3 4 0)' "$log"; then
  echo "run-playthrough: the play did not go through every mission stage"
  exit 1
fi
echo "run-playthrough: $(grep -o 'the whole game played.*' "$log")"
