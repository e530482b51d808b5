#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "core/PluginProcessor.h"
#include "editor/WaveformGeometry.h"

/** The surface on which the user draws one waveform cycle: Control-click adds a point, dragging moves
    points and curve handles, double-click deletes a point or straightens a segment. The drawing is
    kept by the processor after every change, so it outlives this component; handOver() samples it
    and gives the cycle to every voice. The cursor becomes a hand over a point or a handle, from the
    mouse's own moves (no timer). Message thread. */
class WaveformEditor : public juce::Component,
                       private juce::ChangeListener
{
public:
    explicit WaveformEditor (OstrelSynthAudioProcessor&);
    ~WaveformEditor() override;

    void mouseMove (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;

    /** Samples the curve into the cycle and hands it to every voice (through the processor, which
        keeps it for the saved state). False, handing over nothing, while the surface has no area. */
    bool handOver();

    const WaveDrawing& getDrawing() const noexcept        { return drawing; }
    const juce::AudioBuffer<float>& getBuffer() const noexcept  { return buffer; }

    /** A new random colour for a point's marks: red 100 to 255, green 50 to 199, blue 200. */
    static juce::Colour randomPointColour (juce::Random&);

private:
    void updateCursor (juce::Point<int> mouse);
    void changeListenerCallback (juce::ChangeBroadcaster*) override;
    void drawingChanged();
    void readDrawing();
    float width() const noexcept   { return (float) getWidth(); }
    float height() const noexcept  { return (float) getHeight(); }

    juce::AudioBuffer<float> buffer { 1, WaveformGeometry::cycleLength };
    WaveformGeometry::DragTarget dragTarget;
    bool editOpen = false;   // a step of the history is open from press to release
    void endEdit();
    OstrelSynthAudioProcessor& processor;
    juce::Path path;
    WaveDrawing drawing;
    std::vector<juce::Colour> pointColours;   // one per point

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WaveformEditor)
};
