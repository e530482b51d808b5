#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** The "Randomize" action: every parameter of the tree gets a value drawn uniformly over its
    normalised (skewed) range, snapped to its legal values. Switches, wave types and "MPEON" are
    included; modulation amounts and the drawn cycle are not parameters and stay as they are.

    Message thread. Each change is a host gesture of its own, so hosts record it as automation. */
namespace ParameterRandomiser
{
void randomiseAll (juce::AudioProcessorValueTreeState& tree, juce::Random& random);

/** The same with a freshly seeded generator. */
void randomiseAll (juce::AudioProcessorValueTreeState& tree);
} // namespace ParameterRandomiser
