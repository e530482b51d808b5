#!/usr/bin/env bash
# Cross-compiles the SIMD kernels and their equality tests for 64-bit ARM and runs them under qemu.
# Usage: tests/cross/run.sh BUILD_DIR
set -euo pipefail
HERE="$(cd "$(dirname "$0")" && pwd)"
BUILD="${1:?build folder}"

for tool in aarch64-linux-gnu-g++ qemu-aarch64-static; do
  command -v "$tool" >/dev/null || { echo "missing $tool: run tools/install-deps.sh" >&2; exit 1; }
done

launcher=()
if command -v ccache >/dev/null; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi

cmake -S "$HERE" -B "$BUILD" -DCMAKE_BUILD_TYPE=Release -DCMAKE_SYSTEM_NAME=Linux -DCMAKE_SYSTEM_PROCESSOR=aarch64 \
      -DCMAKE_CXX_COMPILER=aarch64-linux-gnu-g++ "${launcher[@]}" >/dev/null
cmake --build "$BUILD" -j2 >/dev/null
file "$BUILD/ostrel_kernel_tests" | grep -q "ARM aarch64" || { echo "not an aarch64 binary" >&2; exit 1; }
status=0
output="$(qemu-aarch64-static "$BUILD/ostrel_kernel_tests" 2>&1)" || status=$?
echo "$output"
[ "$status" -eq 0 ] || exit "$status"
# The kernels must have run on ARM's SIMD path, not on Highway's one-lane fallback.
grep -q "^\[       OK \] Paths/KernelsTest\.[A-Za-z]*/neon" <<<"$output" || { echo "no test ran on the NEON path" >&2; exit 1; }
