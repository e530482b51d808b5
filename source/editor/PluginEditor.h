#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "editor/ModulationMatrixComponent.h"
#include "editor/WaveformDrawingComponent.h"
#include "editor/controls/DiceButton.h"
#include "editor/PresetBar.h"
#include "editor/PresetBrowser.h"
#include "editor/controls/ThumbnailComponent.h"
#include "editor/panels/AdsrComponentParams.h"
#include "editor/panels/TabbedADSRComponent.h"
#include "editor/panels/TabbedFilterComponent.h"
#include "editor/panels/TabbedLFOComponent.h"
#include "editor/panels/TabbedOscComponent.h"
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

    /** Ctrl+Z undoes, Ctrl+Shift+Z and Ctrl+Y redo (Cmd on a Mac). */
    bool keyPressed (const juce::KeyPress&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void parentHierarchyChanged() override;

    /** Opens the preset browser over the left column, or closes it. */
    void setBrowserOpen (bool);
    bool isBrowserOpen() const;

    /** One refresh of the output thumbnail (what the timer runs). */
    void refreshOutput();

    /** The randomise action of "Randomize" and the die. */
    void randomiseParameters();

private:
    void timerCallback() override  { refreshOutput(); }
    void updateMpeLabel();
    static std::array<AdsrComponentParams, 4> makeAdsrTabParams();
    static std::array<LFOComponentParams, TabbedLFOComponent::numLFOs> makeLfoTabParams();

    OstrelSynthAudioProcessor& processor;

public:
    // The window's members, in construction order; public so that tools and tests can find each
    // part by its name.
    CustomLookAndFeel customLookAndFeel;

    /** Makes the window's look the application's default before any panel is built (see the
        constructor). */
    struct DefaultLookInstaller
    {
        explicit DefaultLookInstaller (juce::LookAndFeel&);
    };

    DefaultLookInstaller defaultLookInstaller { customLookAndFeel };
    ModulationMatrixComponent modMatrix;
    juce::TextButton mpeButton { "MPE On " };
    std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment> mpeAttachment;
    juce::TextButton randomizeButton { "Randomize" };
    std::array<AdsrComponentParams, 4> adsrTabParams;
    TabbedADSRComponent tabbedADSR;
    std::array<LFOComponentParams, TabbedLFOComponent::numLFOs> lfoTabParams;
    TabbedLFOComponent tabbedLFO;
    TabbedOscComponent tabbedOsc;
    ThumbnailComponent thumbnail;
    TabbedFilterComponent tabbedFilter;
    WaveformDrawingComponent waveformDrawing;
    DiceButton diceButton;
    PresetBar presetBar;
    std::unique_ptr<PresetBrowser> presetBrowser;   // made when first opened; a child only while open
    juce::TooltipWindow tooltipWindow { this, 700 };

private:
    juce::AudioBuffer<float> outputBlock, shownBlock;
    bool hasShownBlock = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OstrelSynthAudioProcessorEditor)
};
