#!/usr/bin/env bash
# Soak run: the autoplay bot plays the whole game again and again (a fresh
# store each time) on accelerated game time for MINUTES of wall time. Each
# minute it samples the game's resident memory and open file descriptors;
# after the warm-up it fails when memory grows past a small bound, when
# descriptors pile up, or when the bot fails a step.
#   scripts/soak.sh GAME MINUTES
set -u
game=${1:?usage: soak.sh GAME MINUTES}
minutes=${2:?usage: soak.sh GAME MINUTES}
warmup=${SOAK_WARMUP_MINUTES:-2}        # minutes before the baseline is taken
grow_mb=${SOAK_MAX_GROWTH_MB:-24}       # allowed growth over the baseline, MB
grow_fds=${SOAK_MAX_GROWTH_FDS:-8}      # allowed growth over the baseline, descriptors
if ! [[ $minutes =~ ^[0-9]+$ ]] || [ "$minutes" -le "$warmup" ]; then
  echo "soak: MINUTES must be a whole number above the warm-up ($warmup)" >&2
  exit 2
fi

dir=$(mktemp -d)
log="$dir/soak.log"
cleanup() { [ -n "${pid:-}" ] && kill "$pid" 2>/dev/null; wait 2>/dev/null; }
trap cleanup EXIT

# Only the bot's own lines are kept: the game's full log would fill the disk.
SDL_AUDIODRIVER=dummy "$game" --headless --autoplay --seed 1 --frame-dt 0.0333333 --data-dir "$dir/data" \
  --sdk autoplay.repeat=1 > >(grep --line-buffered -E 'autoplay: (the whole|step ")|\[error\]' > "$log") 2>&1 &
pid=$!

rss_kb() { awk '/^VmRSS:/ {print $2}' "/proc/$pid/status" 2>/dev/null; }
fds() { ls "/proc/$pid/fd" 2>/dev/null | wc -l; }
plays() { grep -c 'autoplay: the whole game played' "$log"; }

base_rss=""; base_fds=""; status=0
for ((m = 1; m <= minutes; m++)); do
  for ((s = 0; s < 60; s++)); do
    if ! kill -0 "$pid" 2>/dev/null; then
      echo "soak: the game stopped after $((m - 1)) min $s s"
      tail -n 20 "$log"
      exit 1
    fi
    sleep 1
  done
  rss=$(rss_kb); nfd=$(fds)
  printf 'soak: minute %d: resident %d MB, %d open fds, %d whole plays\n' "$m" $((rss / 1024)) "$nfd" "$(plays)"
  if [ "$m" -eq "$warmup" ]; then
    base_rss=$rss; base_fds=$nfd
    echo "soak: baseline after the warm-up: $((rss / 1024)) MB, $nfd fds"
  elif [ -n "$base_rss" ]; then
    if [ $((rss - base_rss)) -gt $((grow_mb * 1024)) ]; then
      echo "soak: resident memory grew by $(((rss - base_rss) / 1024)) MB since the warm-up (bound $grow_mb MB)"
      status=1
    fi
    if [ $((nfd - base_fds)) -gt "$grow_fds" ]; then
      echo "soak: open file descriptors grew by $((nfd - base_fds)) since the warm-up (bound $grow_fds)"
      status=1
    fi
  fi
  [ $status -ne 0 ] && break
done
if grep -q '\[error\]' "$log"; then
  echo "soak: the game logged errors:"
  grep '\[error\]' "$log" | head -n 10
  status=1
fi
[ "$(plays)" -ge 1 ] || { echo "soak: not one whole play finished"; status=1; }
[ $status -eq 0 ] && echo "soak: passed ($(plays) whole plays in $minutes min, memory and descriptors flat)"
exit $status
