#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

/** Where the LFO panel's parts go and the points of its drawn cycle: pure functions of the panel's
    size and the LFO's settings, so that they can be checked without a component. */
namespace LFOPanelGeometry
{
struct Layout
{
    juce::Rectangle<int> chooser, drawing, polaritySwitch, polarityCaption, frequency, depth, phase;
    bool titled = true;   // whether the frame's title has its band above the knobs
};

/** The panel of the given size: a left column with the waveform chooser, the drawn cycle and the
    polarity switch beside its caption; the three knobs side by side on the right. The chooser and
    the switch are never less than 16 px high, the left column never narrower than 80 px, and the
    knobs keep KnobLayout's smallest size: in a low panel the margins shrink from 15 to 12 px, the
    drawing gives up its height, and the frame's title gives way. Sizes that would be negative are 0. */
Layout layout (int width, int height);

/** Number of waveforms the chooser offers: sine, triangle, saw up, saw down, square, random. */
constexpr int numWaveforms = 6;

/** The value of waveform index at t in [0, 1], in [-1, 1]; random draws from the generator. */
float waveformValue (int index, float t, juce::Random& random);

/** The drawn cycle of waveform index in the drawing rectangle, scaled by depth (0 to 1): the first
    point is t = 0 at the left, then one point per pixel column, the last one t = 1. Full depth
    spans the drawing from 5 px below its top to 5 px above its bottom; depth 0 is a flat line
    halfway. An index outside the waveforms gives no points. */
std::vector<juce::Point<float>> cyclePoints (juce::Rectangle<int> drawing, int waveformIndex, float depth,
                                             juce::Random& random);
} // namespace LFOPanelGeometry
