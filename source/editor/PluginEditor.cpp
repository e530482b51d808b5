#include "editor/PluginEditor.h"
#include "editor/EditorLayout.h"
#include "editor/ParameterRandomiser.h"
#include "core/EditHistory.h"
#include "presets/PresetCatalogue.h"
#include "core/Constants.h"
#include "core/ParameterValues.h"
#include "core/PluginProcessor.h"
#include "style/TavikColours.h"

namespace
{
bool sameContent (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    if (a.getNumChannels() != b.getNumChannels() || a.getNumSamples() != b.getNumSamples())
        return false;

    for (int ch = 0; ch < a.getNumChannels(); ++ch)
        if (std::memcmp (a.getReadPointer (ch), b.getReadPointer (ch), sizeof (float) * (size_t) a.getNumSamples()) != 0)
            return false;

    return true;
}

/** The screen area the editor may fill. In the standalone app the editor sits in JUCE's own window,
    inside its 4-pixel resizable border and below its 26-pixel title bar: the whole window, not just
    the editor, must fit the screen, or its title bar and resize corner end up out of reach. */
juce::Rectangle<int> areaForEditor (const juce::AudioProcessor& processor, juce::Rectangle<int> userArea)
{
    constexpr int windowBorder = 4, titleBarHeight = 26;

    if (processor.wrapperType != juce::AudioProcessor::wrapperType_Standalone)
        return userArea;

    return userArea.withTrimmedLeft (windowBorder).withTrimmedRight (windowBorder)
                   .withTrimmedTop (windowBorder + titleBarHeight).withTrimmedBottom (windowBorder);
}
} // namespace

// The window's look is the default before any panel is built: components copy some colours from
// the look they have when they are made (a slider's value box, for one, the matrix's restored rows
// among them), tab bars measure their texts when they first get their size, and typefaces looked up
// so far came from the look that was the default then (JUCE's own, when a window has no editor yet
// or its editor just closed). Built under JUCE's look, restored matrix rows showed JUCE's colours
// beside rows added later, tabs jumped to new widths at the first click on a tab, and an editor
// opened a second time drew its tab texts in another typeface.
OstrelSynthAudioProcessorEditor::DefaultLookInstaller::DefaultLookInstaller (juce::LookAndFeel& look)
{
    juce::LookAndFeel::setDefaultLookAndFeel (&look);
    juce::Typeface::clearTypefaceCache();
}

OstrelSynthAudioProcessorEditor::OstrelSynthAudioProcessorEditor (OstrelSynthAudioProcessor& p)
    : juce::AudioProcessorEditor (p),
      processor (p),
      modMatrix (p, p.apvts),
      adsrTabParams (makeAdsrTabParams()),
      tabbedADSR (p.apvts, adsrTabParams),
      lfoTabParams (makeLfoTabParams()),
      tabbedLFO (p.apvts, p, lfoTabParams),
      tabbedOsc (p, p.apvts),
      tabbedFilter (p.apvts),
      waveformDrawing (p),
      presetBar (p)
{
    setLookAndFeel (&customLookAndFeel);
    setSize (EditorLayout::defaultWidth, EditorLayout::defaultHeight);
    startTimer (refreshMilliseconds);

    addAndMakeVisible (tabbedADSR);
    addAndMakeVisible (tabbedLFO);
    addAndMakeVisible (tabbedFilter);
    addAndMakeVisible (tabbedOsc);
    addAndMakeVisible (randomizeButton);
    randomizeButton.onClick = [this] { randomiseParameters(); };

    // The MPE switch is kept working for hosts and saved states, but not shown: MPE is always on,
    // whatever it says, and a switch that changes nothing would mislead.
    addChildComponent (mpeButton);
    mpeAttachment = std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (p.apvts, CONST::MPEON_ID, mpeButton);
    mpeButton.setClickingTogglesState (true);
    mpeButton.onClick = [this] { updateMpeLabel(); };

    // The label says "MPE On " until the switch first moves; a window opened on a state with the
    // switch off says so at once.
    if (! mpeButton.getToggleState())
        updateMpeLabel();

    addAndMakeVisible (waveformDrawing);
    addAndMakeVisible (thumbnail);
    thumbnail.setLookAndFeel (&customLookAndFeel);
    addAndMakeVisible (modMatrix);

    tooltipWindow.setLookAndFeel (&customLookAndFeel);

    addAndMakeVisible (diceButton);
    diceButton.setTooltip ("Randomize");
    diceButton.onClick = [this] { randomiseParameters(); };
    addAndMakeVisible (presetBar);
    presetBar.onNameClicked = [this] { setBrowserOpen (! isBrowserOpen()); };

    // The window takes the keys that no control uses, for undo and redo.
    setWantsKeyboardFocus (true);

    // The user folder is read in the background while the window opens, so that the browser and
    // the bar's arrows find the user's presets without waiting.
    p.getPresetCatalogue().rescanAsync();

    // Each part answers to its member name, for tools that look the window over.
    for (auto [part, name] : std::initializer_list<std::pair<juce::Component*, const char*>> {
             { &modMatrix, "modMatrix" }, { &mpeButton, "mpeButton" }, { &randomizeButton, "randomizeButton" },
             { &tabbedADSR, "tabbedADSR" }, { &tabbedLFO, "tabbedLFO" }, { &tabbedOsc, "tabbedOsc" },
             { &thumbnail, "thumbnail" }, { &tabbedFilter, "tabbedFilter" }, { &waveformDrawing, "waveformDrawing" },
             { &diceButton, "diceButton" }, { &presetBar, "presetBar" }, { &tooltipWindow, "tooltipWindow" } })
        part->setComponentID (name);

    const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay();
    const auto limits = EditorLayout::sizeLimitsFor (display != nullptr ? areaForEditor (p, display->userArea)
                                                                        : juce::Rectangle<int> (EditorLayout::defaultWidth, EditorLayout::defaultHeight));
    setResizable (true, true);
    setResizeLimits (limits.minWidth, limits.minHeight, limits.maxWidth, limits.maxHeight);

    resized();
}

OstrelSynthAudioProcessorEditor::~OstrelSynthAudioProcessorEditor()
{
    setLookAndFeel (nullptr);
    thumbnail.setLookAndFeel (nullptr);
    tooltipWindow.setLookAndFeel (nullptr);

    // Windows and menus opened later fall back to JUCE's own look rather than to one that is gone.
    if (&juce::LookAndFeel::getDefaultLookAndFeel() == &customLookAndFeel)
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
}

std::array<AdsrComponentParams, 4> OstrelSynthAudioProcessorEditor::makeAdsrTabParams()
{
    return { AdsrComponentParams::forEnvelope (0), AdsrComponentParams::forEnvelope (1),
             AdsrComponentParams::forEnvelope (2), AdsrComponentParams::forEnvelope (3) };
}

std::array<LFOComponentParams, TabbedLFOComponent::numLFOs> OstrelSynthAudioProcessorEditor::makeLfoTabParams()
{
    return { LFOComponentParams::forIndex (0), LFOComponentParams::forIndex (1),
             LFOComponentParams::forIndex (2), LFOComponentParams::forIndex (3) };
}

void OstrelSynthAudioProcessorEditor::paint (juce::Graphics& g)
{
    g.fillAll (TavikColours::amazon);
}

void OstrelSynthAudioProcessorEditor::resized()
{
    const auto b = EditorLayout::compute (getWidth(), getHeight());
    waveformDrawing.setBounds (b.waveformDrawing);
    modMatrix.setBounds (b.modMatrix);
    tabbedFilter.setBounds (b.tabbedFilter);
    tabbedLFO.setBounds (b.tabbedLFO);
    tabbedOsc.setBounds (b.tabbedOsc);
    thumbnail.setBounds (b.thumbnail);
    tabbedADSR.setBounds (b.tabbedADSR);
    randomizeButton.setBounds (b.randomizeButton);
    diceButton.setBounds (b.diceButton);
    presetBar.setLayout (EditorLayout::presetBar (b));

    if (presetBrowser != nullptr)
        presetBrowser->setBounds (EditorLayout::presetBrowser (b));
}

bool OstrelSynthAudioProcessorEditor::keyPressed (const juce::KeyPress& key)
{
    const auto command = key.getModifiers().isCommandDown();
    const auto code = key.getKeyCode();
    auto& history = processor.getEditHistory();

    if (command && (code == 'Z' || code == 'z') && ! key.getModifiers().isShiftDown())
        return history.undo(), true;

    if (command && (((code == 'Z' || code == 'z') && key.getModifiers().isShiftDown()) || code == 'Y' || code == 'y'))
        return history.redo(), true;

    return false;
}

void OstrelSynthAudioProcessorEditor::mouseDown (const juce::MouseEvent&)
{
    // A click on the window's background gives it the keys back (from a text field, say).
    grabKeyboardFocus();
}

void OstrelSynthAudioProcessorEditor::parentHierarchyChanged()
{
    if (isShowing() && ! hasKeyboardFocus (true))
        grabKeyboardFocus();
}

bool OstrelSynthAudioProcessorEditor::isBrowserOpen() const
{
    return presetBrowser != nullptr && presetBrowser->getParentComponent() == this;
}

void OstrelSynthAudioProcessorEditor::setBrowserOpen (bool open)
{
    if (open == isBrowserOpen())
        return;

    if (! open)
    {
        removeChildComponent (presetBrowser.get());
        presetBar.presetNameButton.setBrowserOpen (false);

        if (isShowing())
            grabKeyboardFocus();

        return;
    }

    if (presetBrowser == nullptr)
    {
        presetBrowser = std::make_unique<PresetBrowser> (processor);
        presetBrowser->onClose = [this] { setBrowserOpen (false); };
    }

    addAndMakeVisible (*presetBrowser);
    presetBrowser->setBounds (EditorLayout::presetBrowser (EditorLayout::compute (getWidth(), getHeight())));
    presetBrowser->opened();
    presetBar.presetNameButton.setBrowserOpen (true);
}

void OstrelSynthAudioProcessorEditor::refreshOutput()
{
    const auto sampleRate = processor.lastBlock.read (outputBlock);

    // A block like the one shown (silence while nothing plays, or no audio at all) leaves the
    // picture as it is, so an idle window costs next to nothing.
    if (hasShownBlock && sameContent (outputBlock, shownBlock))
        return;

    shownBlock.makeCopyOf (outputBlock, true);
    hasShownBlock = true;
    thumbnail.setState (sampleRate > 0.0 ? sampleRate : processor.getSampleRate(), outputBlock);
}

void OstrelSynthAudioProcessorEditor::randomiseParameters()
{
    EditHistory::ScopedEdit edit (processor.getEditHistory(), "Randomize", EditHistory::EditKind::sound);
    ParameterRandomiser::randomiseAll (processor.apvts);
}

void OstrelSynthAudioProcessorEditor::updateMpeLabel()
{
    const auto* parameter = processor.apvts.getParameter (CONST::MPEON_ID);
    mpeButton.setButtonText (parameter != nullptr && ParameterValues::isOn (*parameter) ? "MPE On!!!" : "MPE Off");
}

// Defined beside the window rather than with the rest of the processor: source/core knows nothing
// of the editor.
juce::AudioProcessorEditor* OstrelSynthAudioProcessor::createEditor()
{
    return new OstrelSynthAudioProcessorEditor (*this);
}
