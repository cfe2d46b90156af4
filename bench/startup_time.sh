#!/bin/sh
# Start-up time of the program: from process start to the main window shown,
# as the program itself logs it. Run by hand on a Release build:
#   bench/startup_time.sh [path/to/velmora] [runs]
# Each run uses a fresh settings folder, so it also covers a first start.
set -eu
BIN=${1:-build-release/src/velmora}
RUNS=${2:-5}
[ -x "$BIN" ] || { echo "no program at $BIN (build Release first)" >&2; exit 1; }
i=1
while [ "$i" -le "$RUNS" ]; do
    HOME_DIR=$(mktemp -d)
    LINE=$(HOME="$HOME_DIR" XDG_CONFIG_HOME="$HOME_DIR/config" VELMORA_QUIT_AFTER_SHOW=1 \
        xvfb-run -a -s "-screen 0 1600x1000x24" "$BIN" 2>&1 | grep "Main window shown" || true)
    rm -rf "$HOME_DIR"
    echo "run $i: ${LINE:-no start-up line (did the program start?)}"
    i=$((i + 1))
done
