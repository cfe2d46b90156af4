#!/usr/bin/env bash
# Set up a Debian 12 machine, build, and either start the program or run every test.
#   ./velmora.sh run     install what is missing, build, start on the bundled data/
#   ./velmora.sh test    install what is missing, build with sanitizers, run all tests headless
#   ./velmora.sh bench   also install the peers the benchmarks compare with, build in Release
set -euo pipefail
cd "$(dirname "$0")"

packages=(cmake ninja-build g++ ccache pkg-config
          qt6-base-dev qt6-base-dev-tools qt6-svg-dev qt6-image-formats-plugins libgl-dev
          libxlsxwriter-dev libjpeg-dev qtkeychain-qt6-dev qt6-translations-l10n python3-fonttools zlib1g-dev
          unzip python3-openpyxl
          # DejaVu for the windows; Liberation and Carlito stand in, metric for
          # metric, for the Windows faces printed pages are laid out in.
          fonts-dejavu-core fonts-liberation2 fonts-crosextra-carlito fonts-urw-base35
          # The tests run once more under the GTK platform theme, on an X display of their own.
          qt6-gtk-platformtheme xvfb xauth)
# Only the benchmarks need these: the tools their figures are set beside.
bench_packages=(imagemagick pngquant libpng-dev)

install_missing() {
    local missing=()
    for p in "${packages[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get update -q
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q "${missing[@]}"
}

jobs=$(nproc)

# Files added since the last build are found by the source globs, but Qt's
# moc step only notices them when its stamp is gone.
forget_moc_stamps() { find "$1" -path '*_autogen/timestamp' -delete 2>/dev/null || true; }
mode=${1:-run}
shift || true
[ "$mode" = bench ] && packages+=("${bench_packages[@]}")
install_missing

case "$mode" in
run)
    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMORA_TESTS=OFF -DVELMORA_BENCH=OFF >/dev/null
    forget_moc_stamps build
    cmake --build build -j "$jobs" --target velmora
    ./build/src/velmora "$@"
    ;;
test)
    cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVELMORA_SANITIZE=ON -DVELMORA_BENCH=OFF >/dev/null
    forget_moc_stamps build-test
    cmake --build build-test -j "$jobs"
    export QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0
    ctest --test-dir build-test --output-on-failure -j "$jobs" "$@"
    ;;
bench)
    cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELMORA_TESTS=OFF >/dev/null
    forget_moc_stamps build-release
    cmake --build build-release -j "$jobs"
    ;;
*)
    echo "usage: $0 run|test|bench" >&2
    exit 2
    ;;
esac
