#pragma once

#include <atomic>

// What the engine's SIMD paths need to know about the machine: whether this is x86 (the AVX2 and
// SSE2 paths exist only there) and which path every kernel takes.
#if defined(__x86_64__) || defined(__i386__)
 #include <immintrin.h>
 #define OSTREL_X86 1
#else
 #define OSTREL_X86 0
#endif

/** The one choice of SIMD path that every kernel of the engine follows (the oscillator read, the
    pitch powers, the target conversion and the ladder filter): the best the CPU has, unless a
    lower one has been chosen for measuring or comparing the paths. Every path of a kernel gives
    the same results bit for bit. Any thread; the choice is read with one relaxed load. */
namespace SimdSupport
{
/** In order of capability. A kernel without a path of a level uses the next lower one it has. */
enum class Path { scalar = 0, sse2 = 1, avx2 = 2 };

/** The best path this CPU runs (asked once). */
inline Path bestPath() noexcept
{
#if OSTREL_X86
    static const Path best = __builtin_cpu_supports ("avx2") ? Path::avx2 : Path::sse2;
    return best;
#else
    return Path::scalar;
#endif
}

namespace detail
{
inline std::atomic<int> highestAllowed { (int) Path::avx2 };
} // namespace detail

/** The path the kernels take now. */
inline Path activePath() noexcept
{
    const auto allowed = detail::highestAllowed.load (std::memory_order_relaxed);
    const auto best = (int) bestPath();
    return (Path) (allowed < best ? allowed : best);
}

inline bool useAvx2() noexcept  { return activePath() == Path::avx2; }

/** Makes every kernel take at most this path (tests and benchmarks; never while audio renders
    across a change they compare). Path::avx2 restores the best path. */
inline void limitPath (Path highest) noexcept
{
    detail::highestAllowed.store ((int) highest, std::memory_order_relaxed);
}

inline const char* nameOf (Path path) noexcept
{
    return path == Path::avx2 ? "avx2" : (path == Path::sse2 ? "sse2" : "scalar");
}
} // namespace SimdSupport
