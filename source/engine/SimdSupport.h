#pragma once

#include <cstdint>
#include <vector>

/** The one choice of SIMD path that every kernel of the engine follows (the oscillator read, the
    pitch powers, the modulation targets' evaluation, ramps and conversion, and the ladder filter).
    The kernels are written once on Highway and compiled for every instruction set it targets here
    (SSSE3, SSE4, AVX2 and AVX-512 on x86, NEON on 64-bit ARM); the best the CPU runs is chosen when
    first used, and a CPU with none of them runs the scalar code. The lowest of them is the
    baseline. A lower path can be chosen for measuring or comparing the paths, down to the plain
    scalar code the kernels are checked against. Every path of a kernel gives each lane exactly what
    the scalar code gives. No JUCE here, so the kernels build for any CPU on their own. Any thread;
    the choice is read with one relaxed load. */
namespace SimdSupport
{
/** A Highway target (one of the HWY_* bits), or scalar for the plain per-lane code. */
using Path = std::int64_t;
constexpr Path scalar = 0;

/** The paths this CPU runs, best first, down to the baseline, and then scalar last. */
std::vector<Path> pathsOfThisCpu();

/** The best path this CPU runs, and the lowest SIMD path it runs (SSSE3 on x86-64 machines of
    the last fifteen years, NEON on 64-bit ARM); 0 (scalar) for both on a CPU with neither. */
Path bestPath() noexcept;
Path baselinePath() noexcept;

/** The path the kernels take now. */
Path activePath() noexcept;

/** True while the kernels are limited to their plain scalar code. */
bool useScalar() noexcept;

/** Makes every kernel take this path (tests and benchmarks; never while audio renders across a
    change they compare). A path this CPU does not run is ignored. */
void limitPath (Path path) noexcept;

/** Back to the best path. */
void restoreBestPath() noexcept;

const char* nameOf (Path path) noexcept;

/** The path a name stands for: "best", "baseline", "scalar" or a path's own name ("avx2", "neon",
    as nameOf gives it, any case); -1 for a name of no path this CPU runs. The environment variable
    OSTREL_SIMD_PATH, read once when the program starts, limits every kernel to the path it names,
    so that any program of the product (the renderer, a host with the plug-in) can be measured or
    checked on the baseline or the scalar code. */
Path pathNamed (const char* name) noexcept;
} // namespace SimdSupport
