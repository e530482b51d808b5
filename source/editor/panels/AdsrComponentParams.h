#pragma once

#include <juce_core/juce_core.h>

/** The parameter IDs of one envelope and its index (0: the amplitude envelope, 1 to 3: the
    modulation envelopes): what an envelope panel is built from. */
struct AdsrComponentParams
{
    juce::String attackId, decayId, sustainId, releaseId;
    int index = 0;

    /** The record of envelope index (0 to 3). */
    static AdsrComponentParams forEnvelope (int index);
};
