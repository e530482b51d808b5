#pragma once

#include <gtest/gtest.h>

#include "engine/SimdSupport.h"

#include <string>
#include <vector>

/** A fixture that runs its test once on every SIMD path this CPU has (scalar included), with every
    kernel of the engine limited to that path, and restores the best path afterwards. */
class SimdPathTest : public ::testing::TestWithParam<SimdSupport::Path>
{
protected:
    void SetUp() override     { SimdSupport::limitPath (GetParam()); }
    void TearDown() override  { SimdSupport::limitPath (SimdSupport::Path::avx2); }
};

/** The paths this CPU runs, best first. */
inline std::vector<SimdSupport::Path> simdPathsOfThisCpu()
{
    std::vector<SimdSupport::Path> paths;

    for (auto path : { SimdSupport::Path::avx2, SimdSupport::Path::sse2, SimdSupport::Path::scalar })
        if (path <= SimdSupport::bestPath())
            paths.push_back (path);

    return paths;
}

inline std::string simdPathName (const ::testing::TestParamInfo<SimdSupport::Path>& info)
{
    return SimdSupport::nameOf (info.param);
}

/** Instantiates every test of a SimdPathTest fixture on every path of this CPU. */
#define OSTREL_ON_EVERY_SIMD_PATH(Fixture) \
    INSTANTIATE_TEST_SUITE_P (Paths, Fixture, ::testing::ValuesIn (simdPathsOfThisCpu()), simdPathName)
