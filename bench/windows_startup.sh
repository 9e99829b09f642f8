#!/usr/bin/env bash
# windows_startup.sh PROBE PROGRAM PLAIN_WINDOW LABEL_WINDOW RUNS PREFIX [DPI]: the Windows program under the
# Wine that is first in PATH, against the same window drawn plainly (its floor), the same again without an
# input method (as the program goes: the least this window costs) and a Win32 window of its size with one
# label, started the same way, RUNS times each in turn after one warm-up, in one Wine
# session kept running (as on Windows, where the system's services are always up). Prints the medians
# and the ratios, at the screen density DPI (96, 100 %, unless told). Run by scripts/bench, under the
# current DISPLAY.
set -euo pipefail
probe=$1 program=$2 plain=$3 label=$4 runs=$5 dpi=${7:-96}
export WINEPREFIX=$6 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree=;mshtml="
work=$(mktemp -d)
# However it ends, the prefix's Wine (its server, desktop and programs, and any process of it the server
# no longer knew) ends with it.
end_wine() { "$(dirname "$0")/../scripts/end-wine" "$WINEPREFIX"; }
trap 'exec 3>&- 2>/dev/null; end_wine; rm -rf "$work"' EXIT
mkdir -p "$(dirname "$WINEPREFIX")"
[ -d "$WINEPREFIX" ] || wine wineboot --init >/dev/null 2>&1
end_wine
# At the density asked for, whatever the prefix was set to; the click lands on "Create configuration file"
# where the design puts its middle at that density.
wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1
click="$((208 * dpi / 96)),$((504 * dpi / 96))"
end_wine
# A console program waiting on its input keeps Wine's server and desktop up between the runs.
mkfifo "$work/keeper"
wine cmd.exe <"$work/keeper" >/dev/null 2>&1 &
exec 3>"$work/keeper"
run_label() { "$probe" -- wine "$label"; }
run_plain() { "$probe" -- wine "$plain"; }
run_plain_without_input_method() { "$probe" -- wine "$plain" --no-input-method; }
run_program() {
    local folder="$work/run$1"
    mkdir -p "$folder"
    # Button1's centre in the window: "Create configuration file".
    "$probe" --click "$click" --files "$folder" setting.txt "Save Config.txt" -- wine "$program"
    rm -rf "$folder"
}
run_label >/dev/null
run_plain >/dev/null
run_plain_without_input_method >/dev/null
run_program warmup >/dev/null
: >"$work/label" && : >"$work/plain" && : >"$work/least" && : >"$work/program"
for i in $(seq 1 "$runs"); do
    run_label >>"$work/label"
    run_plain >>"$work/plain"
    run_plain_without_input_method >>"$work/least"
    run_program "$i" >>"$work/program"
done

median() { # FILE KEY
    sed -n "s/.*$2=\([0-9.]*\).*/\1/p" "$1" | sort -g |
        awk '{ v[NR] = $1 } END { printf "%.1f", (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
label_ms=$(median "$work/label" paint_ms)
plain_ms=$(median "$work/plain" paint_ms)
least_ms=$(median "$work/least" paint_ms)
program_ms=$(median "$work/program" paint_ms)
line() { printf "  %-44s %s\n" "$1" "$2"; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
line "one-label Win32 window, first painted" "$label_ms ms"
line "the same window drawn plainly, first painted" "$plain_ms ms"
line "the same, no input method, first painted" "$least_ms ms"
line "$(basename "$program"), first painted" "$program_ms ms"
line "click to both files on disk" "$(median "$work/program" click_ms) ms"
line "start-up to the one-label window" "$(ratio "$program_ms" "$label_ms")"
line "start-up to the same window drawn plainly" "$(ratio "$program_ms" "$plain_ms")"
line "start-up to the same, no input method" "$(ratio "$program_ms" "$least_ms")"
# (The probe knows where the clock box is at 100 %.)
if [ "$dpi" = 96 ]; then
    line "the clock box's lag behind each second's start" \
         "$("$(dirname "$0")/clock_lag.sh" "$("$probe" --clock "${BENCH_CLOCK_SECONDS:-20}" -- wine "$program")")"
fi
