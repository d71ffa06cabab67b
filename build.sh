#!/usr/bin/env bash
# Set-up, build and test on Debian 12. Usage:
#   ./build.sh run     install what is missing, build the program and start it
#   ./build.sh test    install what is missing, build both targets and run every test
#   ./build.sh bench   build the benchmarks (optimised) and run them
set -euo pipefail
cd "$(dirname "$0")"
jobs=$(nproc)

# What each command needs: run builds and starts the program; test and bench add theirs.
run_packages=(
    cmake make g++ pkg-config
    libsdl2-dev libx11-dev libegl-dev libgl-dev libegl-mesa0 libgl1-mesa-dri
    libfreetype-dev libfontconfig-dev fonts-liberation
    libpng-dev libjpeg-dev zlib1g-dev
)
test_packages=(
    libgtest-dev clang libclang-rt-14-dev
    g++-mingw-w64-i686-posix binutils-mingw-w64-i686
    g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
    xvfb xauth xdotool x11-utils openbox imagemagick netpbm
    wine64 mesa-vulkan-drivers
    assimp-utils lib3ds-dev libassimp-dev
    acl  # setfacl and getfacl: the saving tests give a file an access list
)
bench_packages=(libgtest-dev libbenchmark-dev libassimp-dev)  # assimp: the readers' comparison

install_missing() {  # packages...
    local missing=()
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

configure_and_build() {  # dir, cmake args...
    local dir=$1
    shift
    cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
    cmake --build "$dir" -j "$jobs"
}

case "${1:-}" in
run)
    install_missing "${run_packages[@]}"
    cmake -S . -B build/release -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMURRELIN_TESTS=OFF >/dev/null
    cmake --build build/release -j "$jobs" --target murrelin murrelin_media
    cd build/release && exec ./murrelin
    ;;
test)
    install_missing "${run_packages[@]}" "${test_packages[@]}"
    configure_and_build build/test -DMURRELIN_SANITIZE=ON -DMURRELIN_WERROR=ON
    configure_and_build build/windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake -DMURRELIN_WERROR=ON
    # started under Wine by the test windows_smoke_under_wine
    configure_and_build build/windows-x86_64 -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-x86_64.cmake -DMURRELIN_WERROR=ON
    (cd build/test && ctest -j "$jobs" --output-on-failure --timeout 600)
    # a short libFuzzer run over the X file reader and the image decoders
    CC=clang CXX=clang++ cmake -S . -B build/fuzz -DMURRELIN_FUZZ=ON -DMURRELIN_TESTS=OFF -DFUZZ_SECONDS=2 >/dev/null
    cmake --build build/fuzz --target d3dxfiles_fuzz_smoke -j "$jobs"
    cmake --build build/fuzz --target fuzz_model3ds_reader -j "$jobs"
    build/fuzz/fuzz/formats/fuzz_model3ds_reader -max_total_time=5 -max_len=4096 -dict=fuzz/formats/model3ds.dict
    cmake --build build/fuzz --target fuzz_model3ds_loader -j "$jobs"
    build/fuzz/fuzz/formats/fuzz_model3ds_loader -max_total_time=5 -max_len=4096 -dict=fuzz/formats/model3ds.dict
    cmake --build build/fuzz --target fuzz_pane_images -j "$jobs"
    build/fuzz/fuzz/formats/fuzz_pane_images -max_total_time=5 -max_len=4096 -dict=fuzz/formats/pane_images.dict
    ;;
bench)
    install_missing "${run_packages[@]}" "${bench_packages[@]}"
    configure_and_build build/bench -DMURRELIN_TESTS=OFF -DMURRELIN_BENCH=ON -DCMAKE_BUILD_TYPE=Release
    for b in build/bench/bench/*/bench_*; do [ -x "$b" ] && "$b"; done
    ;;
*)
    sed -n '2,5p' "$0"
    exit 2
    ;;
esac
