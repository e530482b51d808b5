#pragma once

#include <gtest/gtest.h>

#include "engine/SimdSupport.h"

#include <string>
#include <vector>

/** A fixture that runs its test once on every SIMD path this CPU has (every Highway target compiled
    here that the CPU runs, and the plain scalar code), with every kernel of the engine limited to
    that path, and restores the best path afterwards. */
class SimdPathTest : public ::testing::TestWithParam<SimdSupport::Path>
{
protected:
    void SetUp() override     { SimdSupport::limitPath (GetParam()); }
    void TearDown() override  { SimdSupport::restoreBestPath(); }
};

inline std::string simdPathName (const ::testing::TestParamInfo<SimdSupport::Path>& info)
{
    return SimdSupport::nameOf (info.param);
}

/** Instantiates every test of a SimdPathTest fixture on every path of this CPU. */
#define OSTREL_ON_EVERY_SIMD_PATH(Fixture) \
    INSTANTIATE_TEST_SUITE_P (Paths, Fixture, ::testing::ValuesIn (SimdSupport::pathsOfThisCpu()), simdPathName)

/** The SIMD paths alone, for tests that compare each of them with the scalar code. */
inline std::vector<SimdSupport::Path> simdPathsOfThisCpu()
{
    auto paths = SimdSupport::pathsOfThisCpu();
    paths.pop_back();   // the scalar code comes last
    return paths;
}

/** Instantiates every test of a SimdPathTest fixture on every SIMD path of this CPU, scalar aside. */
#define OSTREL_ON_EVERY_SIMD_PATH_BUT_SCALAR(Fixture) \
    INSTANTIATE_TEST_SUITE_P (Paths, Fixture, ::testing::ValuesIn (simdPathsOfThisCpu()), simdPathName)
