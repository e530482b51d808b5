#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "editor/panels/AdsrComponentParams.h"
#include "editor/panels/EnvelopeGeometry.h"

#include <array>

/** A drawing of one envelope's shape with four square handles (attack, decay, sustain, release)
    that the user drags to set the envelope's parameters.

    It keeps no timer: refresh() follows changes made elsewhere (the knobs, automation, a restored
    state, all of which reach the panel's knobs through their attachments, which call it) and
    repaints only when a value has changed. A drag is one host gesture, from the press on a handle
    to the release. Message thread. */
class EnvelopeEditor : public juce::Component
{
public:
    EnvelopeEditor (juce::AudioProcessorValueTreeState&, const AdsrComponentParams&);
    ~EnvelopeEditor() override;

    void paint (juce::Graphics&) override;
    void mouseMove (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

    /** The handle under p (1 to 4), or 0; remembered as the handle a drag moves. */
    int getMouseOverlap (juce::Point<float> p);

    /** The shape as it stands now. */
    EnvelopeGeometry getGeometry() const;

    /** Repaints if a value changed since the last paint (what the panel's knobs run). */
    void refresh();

private:
    std::array<float, 4> currentValues() const;
    juce::RangedAudioParameter* parameterFor (int handle) const;
    void endGesture();

    std::array<juce::RangedAudioParameter*, 4> parameters {};   // attack, decay, sustain, release
    int draggedHandle = EnvelopeGeometry::none;
    int gestureHandle = EnvelopeGeometry::none;
    std::array<float, 4> paintedValues { -1.0f, -1.0f, -1.0f, -1.0f };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EnvelopeEditor)
};
