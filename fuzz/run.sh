#!/usr/bin/env bash
# Runs every fuzz target for the given number of seconds, all at once, each
# from its seed folders. Fails when any target finds a crash, a hang (a run
# over 10 s), a leak or an out-of-memory; the input that did it is kept in
# the artifacts folder, ready to replay with `TARGET FILE`.
set -uo pipefail
bin="${1:?usage: run.sh BUILD_FUZZ_DIR SECONDS}"
seconds="${2:-60}"
src="$(cd "$(dirname "$0")/.." && pwd)"
work="$(dirname "$bin")/fuzz-work"
mkdir -p "$work/artifacts"

# Seed folders per target: the real files of the game where they exist, and
# the small hand-made ones in fuzz/seeds/.
declare -A seeds=(
  [PrefsLoad]="$src/fuzz/seeds/PrefsLoad"
  [Settings]="$src/data $src/fuzz/seeds/Settings"
  [ScenarioParse]="$src/tests/scenarios"
  [PngDecode]="$src/fuzz/seeds/PngDecode"
  [RemoteValues]="$src/fuzz/seeds/RemoteValues"
  [DeviceOverrides]="$src/fuzz/seeds/DeviceOverrides"
  [DeviceSettings]="$src/fuzz/seeds/DeviceSettings"
)

pids=()
names=()
for name in "${!seeds[@]}"; do
  target="$bin/fuzz_$name"
  [ -x "$target" ] || { echo "fuzz: $target is missing (make fuzz-build)"; exit 1; }
  corpus="$work/corpus/$name"
  mkdir -p "$corpus"
  # shellcheck disable=SC2086
  "$target" "$corpus" ${seeds[$name]} -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -max_len=65536 -print_final_stats=1 -artifact_prefix="$work/artifacts/$name-" \
    >"$work/$name.log" 2>&1 &
  pids+=($!)
  names+=("$name")
done

failed=0
for i in "${!pids[@]}"; do
  if wait "${pids[$i]}"; then
    echo "fuzz: ${names[$i]}: $(grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' "$work/${names[$i]}.log" | grep -o '[0-9]*$') runs, nothing found"
  else
    failed=1
    echo "fuzz: ${names[$i]} FAILED; log $work/${names[$i]}.log:"
    grep -E "ERROR|SUMMARY|Test unit written|fuzz check failed" "$work/${names[$i]}.log" | head -8
  fi
done
exit $failed
