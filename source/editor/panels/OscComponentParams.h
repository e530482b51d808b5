#pragma once

#include <juce_core/juce_core.h>

/** The parameter IDs of one oscillator and its index (0 to 3): what an oscillator panel is built
    from. */
struct OscComponentParams
{
    juce::String detuneId, semiId, gainId, panId, unisonVoicesId, unisonDetuneId, unisonSpreadId, typeId, bypassId;
    int index = 0;

    /** The record of oscillator index (0 to 3). */
    static OscComponentParams forOscillator (int index);
};
