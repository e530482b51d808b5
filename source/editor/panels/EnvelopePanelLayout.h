#pragma once

#include <juce_graphics/juce_graphics.h>

/** Where an envelope panel puts its parts: the "ADSR" frame with four knobs in the top half, the
    envelope drawing in the bottom half. A pure function of the panel's size. */
namespace EnvelopePanelLayout
{
struct Bounds
{
    juce::Rectangle<int> frame, envelopeEditor;
    juce::Rectangle<int> attack, decay, sustain, release;
};

Bounds compute (int width, int height);
} // namespace EnvelopePanelLayout
