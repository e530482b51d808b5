#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "editor/EditorLayout.h"
#include "editor/EditorPreferences.h"
#include "editor/ModulationKnobs.h"
#include "editor/ModulationMatrixComponent.h"
#include "editor/ModulationSourceDrag.h"
#include "editor/WaveformDrawingComponent.h"
#include "editor/controls/DiceButton.h"
#include "editor/PresetBar.h"
#include "editor/PresetBrowser.h"
#include "editor/controls/StripButton.h"
#include "editor/keyboard/WindowKeyboard.h"
#include "editor/controls/ThumbnailComponent.h"
#include "editor/panels/AdsrComponentParams.h"
#include "editor/panels/TabbedADSRComponent.h"
#include "editor/panels/TabbedFilterComponent.h"
#include "editor/panels/TabbedLFOComponent.h"
#include "editor/panels/TabbedOscComponent.h"
#include "style/CustomLookAndFeel.h"

#include <array>
#include <functional>
#include <memory>

class OstrelSynthAudioProcessor;

/** The plug-in window: the custom waveform editor, the modulation matrix, the filter and the LFO
    panels in the left column; the oscillator panel, a thumbnail of the synthesiser's latest output
    and the envelope panel in the right one; "Randomize" and the die, which set every parameter to
    a random value.

    Below the layout, when shown, the strip of the on-screen keyboard; the window then grows by its
    height. Everything is drawn in one content component that the zoom scales as a whole, so that
    texts, tabs and pills grow with the geometry; at 100 % nothing is scaled.

    Created by the processor whenever a host or the app opens the window, and destroyed when it
    closes: it keeps no state of its own but the user's preferences (zoom, keyboard shown), which
    live in their own settings file.

    One timer is the window's refresh clock: it shows the latest rendered block, taken from the
    processor's lock-free hand-over (repainting the thumbnail only when the block changed), the
    oscillator panels' live modulation, and a controller's new MPE settings on the keyboard. It
    ticks every 33 ms (30 pictures a second, as a scope needs) while the output sounds or a
    voice plays, and every 100 ms while all is silent, when there is nothing to show but the
    first sound to notice: an idle window costs next to nothing. The same clock shows the knobs'
    modulation rings (ModulationKnobs).

    The window is the container of drags: LFO tabs, modulation-envelope tabs and the matrix's MPE
    chips are dragged onto knobs to route them. A source let go anywhere that takes none says why
    in a tooltip. Message thread. */
class OstrelSynthAudioProcessorEditor : public juce::AudioProcessorEditor,
                                        public juce::DragAndDropContainer,
                                        private juce::Timer
{
public:
    static constexpr int refreshMilliseconds = 33, idleRefreshMilliseconds = 100;

    explicit OstrelSynthAudioProcessorEditor (OstrelSynthAudioProcessor&);
    ~OstrelSynthAudioProcessorEditor() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    /** Ctrl+Z undoes, Ctrl+Shift+Z and Ctrl+Y redo (Cmd on a Mac); with the keyboard shown, the
        computer's keys play notes. */
    bool keyPressed (const juce::KeyPress&) override;
    bool keyStateChanged (bool isKeyDown) override;
    void focusLost (FocusChangeType) override;
    void focusOfChildComponentChanged (FocusChangeType) override;

    /** The zoom in percent (one of EditorLayout::zoomLevels), and whether the keyboard is shown.
        The apply functions keep the layout's size and resize the window around it; the choose
        functions, which the buttons and the menu call, also remember the choice. */
    int getZoom() const noexcept            { return zoom; }
    bool isKeyboardShown() const noexcept   { return keyboardShown; }
    void applyZoom (int percent);
    void applyKeyboardShown (bool shown);
    void chooseZoom (int percent);
    void chooseKeyboardShown (bool shown);

    /** Sizes the window so that its layout (above the keyboard, unzoomed) is width x height,
        whatever the display (tools paint windows larger than the screen). */
    void setLayoutSize (int width, int height);

    /** The layout's size now: the window's, unzoomed, without the keyboard strip. */
    juce::Point<int> getLayoutSize() const;

    /** Opens the settings menu (what settingsButton does). */
    void showSettingsMenu();

    void mouseDown (const juce::MouseEvent&) override;
    void parentHierarchyChanged() override;

    /** Opens the preset browser over the left column, or closes it. */
    void setBrowserOpen (bool);
    bool isBrowserOpen() const;

    /** One refresh of the output thumbnail (part of what the timer runs); true while the output
        is not silent. */
    bool refreshOutput();

    /** The randomise action of "Randomize" and the die. */
    void randomiseParameters();

private:
    void timerCallback() override;
    void updateMpeLabel();
    void layOutContent();
    void updateSizeLimits();
    void resizeAround (juce::Point<int> layoutSize, bool constrained);
    void keepWindowOnScreen();
    void applySettingsChoice (int itemId);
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
    EditorPreferences preferences;

    /** Holds every part of the window and is what the zoom scales. It also takes every
        modulation source let go where no knob takes it, so that the window can say why. */
    struct Content : public juce::Component,
                     public juce::DragAndDropTarget
    {
        std::function<void()> onResize;
        std::function<void (const SourceDetails&, bool dropped)> onStraySource;
        void paint (juce::Graphics&) override;
        void resized() override  { if (onResize) onResize(); }
        bool isInterestedInDragSource (const SourceDetails&) override;
        void itemDragMove (const SourceDetails& d) override  { if (onStraySource) onStraySource (d, false); }
        void itemDropped (const SourceDetails& d) override   { if (onStraySource) onStraySource (d, true); }
    };

    Content content;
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
    StripButton keyboardButton { "Keyboard", StripButton::Glyph::keyboard };
    StripButton settingsButton { "Settings", StripButton::Glyph::settings };
    WindowKeyboard keyboard;
    juce::TooltipWindow tooltipWindow { this, 700 };

    /** The knobs' rings and the edits made on them; after every panel, so it goes first. */
    std::unique_ptr<ModulationKnobs> modulationKnobs;

    /** Shows a message as a tooltip at a component (what a drop says), and the last one shown. */
    void showMessage (juce::Component&, const juce::String&);
    const juce::String& getLastMessage() const noexcept  { return lastMessage; }

private:
    void addSourceDragStarters();
    void straySource (const juce::DragAndDropTarget::SourceDetails&, bool dropped);

    std::vector<std::pair<juce::Component*, std::unique_ptr<ModulationSourceDrag::Starter>>> sourceDragStarters;
    juce::String lastStrayMessage, lastMessage;

    juce::AudioBuffer<float> outputBlock, shownBlock;
    bool hasShownBlock = false, shownBlockSounds = false;
    int zoom = EditorLayout::defaultZoom;
    bool keyboardShown = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OstrelSynthAudioProcessorEditor)
};
