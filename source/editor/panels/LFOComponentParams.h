#pragma once

#include <juce_core/juce_core.h>

/** The parameter IDs of one LFO and its index (0 to 3): what an LFOComponent is built from. */
struct LFOComponentParams
{
    juce::String waveId, frequencyId, depthId, phaseId, polarityId;
    int index = 0;
};
