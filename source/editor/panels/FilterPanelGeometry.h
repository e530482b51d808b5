#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_graphics/juce_graphics.h>

#include <vector>

/** Where the filter panel's parts go and how its response curve maps onto the display: pure
    functions, checked without a component. */
namespace FilterPanelGeometry
{
struct Layout
{
    juce::Rectangle<int> display, resonance, cutoff, drive;
    bool titled = true;   // whether the frame's title has its band above the knobs
};

/** The panel of the given size: the response display in the left third, "Resonance" and "Cutoff"
    side by side on the right. "Drive" is a small knob inside the display's top-right corner, where
    the curve of a low-pass never goes (high frequencies at high level), when the display can hold
    a knob of KnobLayout's smallest size; otherwise it is the third knob of the row. The knobs keep
    20 px above and below while they are still KnobLayout::smallestHeight tall; in a lower panel they
    rise into the title's band, and the title gives way. Sizes that would be negative are 0. */
Layout layout (int width, int height);

/** The display shows levels from this many decibels at its bottom edge... */
constexpr float bottomDecibels = -42.0f;
/** ...to this many at its top edge, 0 dB lying at 70 % of its height from the bottom. */
constexpr float topDecibels = 18.0f;

/** The vertical position of a magnitude (linear gain) in the display, not clamped; magnitudes
    of 0 or below -100 dB count as -100 dB. */
float levelToY (float magnitude, juce::Rectangle<int> display);

/** The response curve through the display: one point per magnitude, bin i of numBins at
    x = left + i * width / numBins (frequency rising linearly from 0 at the left edge), every point
    clamped into the display. */
std::vector<juce::Point<float>> curvePoints (juce::Rectangle<int> display, const float* magnitudes, int numBins);
} // namespace FilterPanelGeometry
