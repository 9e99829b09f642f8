#!/usr/bin/env bash
# clock_lag.sh LINE: of a probe's line with "clock_lag_ms=a,b,...", the median and the largest lag and
# their goals, in one line.
set -euo pipefail
lags=$(sed -n 's/.*clock_lag_ms=\([0-9.,]*\).*/\1/p' <<<"$1" | tr ',' '\n' | sed '/^$/d' | sort -g)
[ -n "$lags" ] || { echo "no change of the clock box seen"; exit 0; }
awk '{ v[NR] = $1 } END { m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2;
                          printf "median %.1f ms, largest %.1f ms over %d seconds (goals: 50 and 100)", m, v[NR], NR }' <<<"$lags"
