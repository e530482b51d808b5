#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "editor/ModulationMatrixComponent.h"
#include "editor/WaveformDrawingComponent.h"
#include "controls/DiceButton.h"
#include "controls/ThumbnailComponent.h"
#include "panels/AdsrComponentParams.h"
#include "panels/PanelPlaceholder.h"
#include "panels/TabbedADSRComponent.h"
#include "panels/TabbedOscComponent.h"
#include "style/CustomLookAndFeel.h"

#include <array>
#include <memory>

class OstrelSynthAudioProcessor;

/** The plug-in window: the custom waveform editor, the modulation matrix, the filter and the LFO
    panels in the left column; the oscillator panel, a thumbnail of the synthesiser's latest output
    and the envelope panel in the right one; "Randomize" and the die, which set every parameter to
    a random value.

    Created by the processor whenever a host or the app opens the window, and destroyed when it
    closes: it keeps no state of its own. A 16 ms timer shows the latest rendered block, taken from
    the processor's lock-free hand-over, and repaints the thumbnail only when the block changed.
    Message thread. */
class OstrelSynthAudioProcessorEditor : public juce::AudioProcessorEditor,
                                        private juce::Timer
{
public:
    static constexpr int refreshMilliseconds = 16;

    explicit OstrelSynthAudioProcessorEditor (OstrelSynthAudioProcessor&);
    ~OstrelSynthAudioProcessorEditor() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    /** One refresh of the output thumbnail (what the timer runs). */
    void refreshOutput();

    /** The randomise action of "Randomize" and the die. */
    void randomiseParameters();

private:
    void timerCallback() override  { refreshOutput(); }
    void updateMpeLabel();
    static std::array<AdsrComponentParams, 4> makeAdsrTabParams();

    OstrelSynthAudioProcessor& processor;

public:
    // The window's members, in construction order; public so that tools and tests can find each
    // part by its name.
    CustomLookAndFeel customLookAndFeel;
    ModulationMatrixComponent modMatrix;
    juce::TextButton mpeButton { "MPE On " };
    std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment> mpeAttachment;
    juce::TextButton randomizeButton { "Randomize" };
    std::array<AdsrComponentParams, 4> adsrTabParams;
    TabbedADSRComponent tabbedADSR;
    PanelPlaceholder tabbedLFO { "LFO" };
    TabbedOscComponent tabbedOsc;
    ThumbnailComponent thumbnail;
    PanelPlaceholder tabbedFilter { "Filter" };
    WaveformDrawingComponent waveformDrawing;
    DiceButton diceButton;
    juce::TooltipWindow tooltipWindow { this, 700 };

private:
    juce::AudioBuffer<float> outputBlock, shownBlock;
    bool hasShownBlock = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OstrelSynthAudioProcessorEditor)
};
