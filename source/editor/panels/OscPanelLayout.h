#pragma once

#include <juce_graphics/juce_graphics.h>

/** Where an oscillator panel puts its frames and controls: the "Wave" frame with the chooser and
    the wave thumbnail on the left third, the "Mix" knobs top right and the "Unison" knobs bottom
    right. A pure function of the panel's size. */
namespace OscPanelLayout
{
struct Bounds
{
    juce::Rectangle<int> waveFrame, mixFrame, unisonFrame;
    juce::Rectangle<int> chooser, thumbnail;
    juce::Rectangle<int> gain, pan, fine, semi;       // mix knobs, left to right
    juce::Rectangle<int> detune, voices, spread;      // unison knobs, left to right
};

Bounds compute (int width, int height);
} // namespace OscPanelLayout
