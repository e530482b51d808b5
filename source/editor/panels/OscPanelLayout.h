#pragma once

#include <juce_graphics/juce_graphics.h>

/** Where an oscillator panel puts its frames and controls: the "Wave" frame with the chooser and
    the wave thumbnail on the left third, the "Mix" knobs top right and the "Unison" knobs bottom
    right. A pure function of the panel's size.

    A panel too low for two titled frames of knobs of KnobLayout's smallest size is compact: the
    two rows share one untitled frame (mixFrame; unisonFrame is empty), whose titles give way to
    the knobs. The chooser is never less than 16 px high. */
namespace OscPanelLayout
{
struct Bounds
{
    juce::Rectangle<int> waveFrame, mixFrame, unisonFrame;
    juce::Rectangle<int> chooser, thumbnail;
    juce::Rectangle<int> gain, pan, fine, semi;       // mix knobs, left to right
    juce::Rectangle<int> detune, voices, spread;      // unison knobs, left to right
    bool compact = false;
};

Bounds compute (int width, int height);

/** Where the note saying a wave is missing goes: a strip across the top of the wave's picture, at
    least 12 px high where the picture allows. */
juce::Rectangle<int> missingWaveNote (juce::Rectangle<int> thumbnail);
} // namespace OscPanelLayout
