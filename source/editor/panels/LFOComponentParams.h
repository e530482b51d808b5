#pragma once

#include <juce_core/juce_core.h>

#include "core/Constants.h"

/** The parameter IDs of one LFO and its index (0 to 3): what an LFOComponent is built from. */
struct LFOComponentParams
{
    juce::String waveId, frequencyId, depthId, phaseId, polarityId;
    int index = 0;

    /** The record of LFO index + 1 ("LFO1WAVE" ... for index 0, "LFO4WAVE" ... for index 3). */
    static LFOComponentParams forIndex (int index)
    {
        const auto unit = index + 1;
        return { CONST::forUnit (CONST::LFO1_WAVE_ID, unit), CONST::forUnit (CONST::LFO1_FREQ_ID, unit),
                 CONST::forUnit (CONST::LFO1_DEPTH_ID, unit), CONST::forUnit (CONST::LFO1_PHASE_ID, unit),
                 CONST::forUnit (CONST::LFO1_POLARITY_ID, unit), index };
    }
};
