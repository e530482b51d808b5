#pragma once

#include <benchmark/benchmark.h>

#include "engine/SimdSupport.h"

#include <string>

/** Registers one benchmark per SIMD path this CPU runs, named after it (prefix/avx3, ...,
    prefix/scalar), before the benchmarks run: body (state, path) measures that path. */
template <typename Body>
bool registerOnEveryPath (const char* prefix, Body body)
{
    for (auto path : SimdSupport::pathsOfThisCpu())
        benchmark::RegisterBenchmark ((std::string (prefix) + "/" + SimdSupport::nameOf (path)).c_str(),
                                      [path, body] (benchmark::State& state) { body (state, path); })
            ->Unit (benchmark::kMillisecond);

    return true;
}
