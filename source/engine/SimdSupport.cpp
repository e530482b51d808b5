#include "engine/SimdSupport.h"

#include <hwy/highway.h>
#include <hwy/targets.h>

#include <atomic>
#include <cctype>
#include <cstdlib>

// With OSTREL_SIMD_STATIC_ONLY (the cross-compiled ARM build of the kernels) only the compiler's
// baseline target exists, so nothing needs Highway's run-time library.

namespace SimdSupport
{
namespace
{
std::atomic<bool> scalarOnly { false };
std::atomic<Path> active { 0 };   // 0 until first asked: the best path

#if OSTREL_SIMD_STATIC_ONLY
int64_t runnableTargets() noexcept   { return HWY_STATIC_TARGET; }
#else
// Asked once, before any limit: Highway's own answer follows the limit.
int64_t runnableTargets() noexcept
{
    // Highway's one-lane fallback and its portable 128-bit emulation (which clang builds get) are
    // no SIMD paths: the kernels leave them to their scalar code, whose results every path equals.
    static const int64_t targets = hwy::SupportedTargets() & HWY_TARGETS & ~(int64_t) (HWY_SCALAR | HWY_EMU128);
    return targets;
}
#endif

Path highestBit (int64_t targets) noexcept
{
    // Highway numbers better targets with lower bits.
    return targets & -targets;
}
} // namespace

std::vector<Path> pathsOfThisCpu()
{
    std::vector<Path> paths;
    int64_t remaining = runnableTargets();

    while (remaining != 0)
    {
        const auto bit = highestBit (remaining);
        paths.push_back (bit);
        remaining &= ~bit;
    }

    paths.push_back (scalar);
    return paths;
}

Path bestPath() noexcept       { return highestBit (runnableTargets()); }

Path baselinePath() noexcept
{
    const auto targets = runnableTargets();
    int64_t lowest = 0;

    for (int64_t remaining = targets; remaining != 0; remaining &= remaining - 1)
        lowest = remaining & -remaining;

    return lowest;
}

Path activePath() noexcept
{
    if (scalarOnly.load (std::memory_order_relaxed))
        return scalar;

    const auto path = active.load (std::memory_order_relaxed);
    return path != 0 ? path : bestPath();
}

bool useScalar() noexcept
{
    return scalarOnly.load (std::memory_order_relaxed) || runnableTargets() == 0;
}

void limitPath (Path path) noexcept
{
    if (path == scalar)
    {
        scalarOnly.store (true, std::memory_order_relaxed);
        return;
    }

    if ((path & runnableTargets()) == 0 || highestBit (path) != path)
        return;

    scalarOnly.store (false, std::memory_order_relaxed);
    active.store (path, std::memory_order_relaxed);
#if ! OSTREL_SIMD_STATIC_ONLY
    hwy::SetSupportedTargetsForTest (path);
    hwy::GetChosenTarget().Update (hwy::SupportedTargets());
#endif
}

void restoreBestPath() noexcept
{
    scalarOnly.store (false, std::memory_order_relaxed);
    active.store (0, std::memory_order_relaxed);
#if ! OSTREL_SIMD_STATIC_ONLY
    hwy::SetSupportedTargetsForTest (0);
    hwy::GetChosenTarget().Update (hwy::SupportedTargets());
#endif
}

const char* nameOf (Path path) noexcept
{
    if (path == scalar)
        return "scalar";

    // Highway's own names, lower case ("avx2", "avx3", "neon"...): test names and labels. One
    // buffer per target, made once, so names stay valid and distinct.
    struct Names
    {
        Names()
        {
            for (int bit = 0; bit < 64; ++bit)
            {
                const char* highway = hwy::TargetName ((int64_t) ((uint64_t) 1 << bit));
                size_t i = 0;

                for (; highway[i] != 0 && i + 1 < sizeof (text[bit]); ++i)
                    text[bit][i] = (char) std::tolower ((unsigned char) highway[i]);

                text[bit][i] = 0;
            }
        }

        char text[64][24] {};
    };

    static const Names names;
    const auto bit = highestBit (path);
    int index = 0;

    while (index < 63 && ((uint64_t) 1 << index) != (uint64_t) bit)
        ++index;

    return names.text[index];
}

Path pathNamed (const char* name) noexcept
{
    if (name == nullptr)
        return -1;

    auto is = [name] (const char* word)
    {
        size_t i = 0;

        for (; name[i] != 0 && word[i] != 0; ++i)
            if (std::tolower ((unsigned char) name[i]) != word[i])
                return false;

        return name[i] == 0 && word[i] == 0;
    };

    if (is ("best"))      return bestPath();
    if (is ("baseline"))  return baselinePath();
    if (is ("scalar"))    return scalar;

    for (int64_t remaining = runnableTargets(); remaining != 0; remaining &= remaining - 1)
    {
        const auto bit = highestBit (remaining);

        if (is (nameOf (bit)))
            return bit;
    }

    return -1;
}

namespace
{
// OSTREL_SIMD_PATH, applied before anything renders.
[[maybe_unused]] const bool pathFromEnvironment = []
{
    if (const auto path = pathNamed (std::getenv ("OSTREL_SIMD_PATH")); path >= 0)
        limitPath (path);

    return true;
}();
} // namespace
} // namespace SimdSupport
