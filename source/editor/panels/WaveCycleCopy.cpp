/*
 * Copies the played cycle into both channels of destination, or clears them when there are no
 * tables.
 */
#include "editor/panels/WaveCycleCopy.h"
#include "engine/WaveTableSet.h"

namespace WaveCycleCopy
{
void copyPlayedCycle (const WaveTableSet* tables, juce::AudioBuffer<float>& destination)
{
    // Two channels of tableSize samples, reusing the buffer's memory where it suffices; every
    // sample is written below.
    destination.setSize (2, WaveTableSet::tableSize, false, false, true);

    for (int ch = 0; ch < destination.getNumChannels(); ++ch)
    {
        if (tables != nullptr)
            destination.copyFrom (ch, 0, tables->cycle(), WaveTableSet::tableSize);
        else
            destination.clear (ch, 0, WaveTableSet::tableSize);
    }
}
} // namespace WaveCycleCopy
