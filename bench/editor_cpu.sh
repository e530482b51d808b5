#!/usr/bin/env bash
# What the open editor costs in CPU: starts the standalone app on a virtual display (Xvfb), lets it
# settle, then reads the process's CPU time from /proc over 10 s and prints it as a percentage of
# one core. With --jack, a JACK server with the dummy driver runs first, so that the app renders
# audio (silence) and the output thumbnail's timer sees a new block all the time, as in use.
#   bench/editor_cpu.sh [--jack] [path to the standalone app]
set -euo pipefail

if [ "${1:-}" = "--on-display" ]; then   # the part that runs on the virtual display
  app="$2" home="$3"
  HOME="$home" "$app" >/dev/null 2>&1 &
  pid=$!
  sleep "${SETTLE_SECONDS:-10}"
  clk=$(getconf CLK_TCK)
  ticks() { awk '{ print $14 + $15 }' "/proc/$pid/stat"; }
  t0=$(date +%s.%N); a0=$(ticks)
  sleep 10
  t1=$(date +%s.%N); a1=$(ticks)
  awk -v a="$((a1 - a0))" -v c="$clk" -v t0="$t0" -v t1="$t1" \
      'BEGIN { printf "editor open, app CPU over %.1f s: %.2f %% of one core\n", t1 - t0, 100 * a / c / (t1 - t0) }'
  kill "$pid"; wait "$pid" 2>/dev/null || true
  exit 0
fi

jack=0
[ "${1:-}" = "--jack" ] && { jack=1; shift; }
app="${1:-build/source/OstrelSynth_artefacts/Release/Standalone/OstrelSynth}"
[ -x "$app" ] || { echo "no app at $app (build the OstrelSynth_Standalone target)"; exit 1; }
app="$(cd "$(dirname "$app")" && pwd)/$(basename "$app")"

home="$(mktemp -d)"
jackpid=""
trap '[ -n "$jackpid" ] && kill "$jackpid" 2>/dev/null; rm -rf "$home"' EXIT

if [ "$jack" = 1 ]; then
  HOME="$home" jackd --no-realtime -d dummy -r 48000 -p 512 >/dev/null 2>&1 &
  jackpid=$!
  sleep 2
fi

xvfb-run -a -s "-screen 0 1920x1080x24" "$0" --on-display "$app" "$home"
