#include "editor/PluginEditor.h"
#include "editor/EditorLayout.h"
#include "editor/ParameterRandomiser.h"
#include "editor/ModulationSources.h"
#include "editor/panels/OscComponent.h"
#include "core/EditHistory.h"
#include "presets/PresetCatalogue.h"
#include "editor/controls/SettingsMenu.h"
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

bool isSilent (const juce::AudioBuffer<float>& block)
{
    for (int ch = 0; ch < block.getNumChannels(); ++ch)
        if (block.getMagnitude (ch, 0, block.getNumSamples()) != 0.0f)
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
      presetBar (p),
      keyboard (p.windowNotes)
{
    setLookAndFeel (&customLookAndFeel);
    zoom = preferences.getZoom();
    keyboardShown = preferences.isKeyboardShown (p.wrapperType);
    content.onResize = [this] { layOutContent(); };
    content.setOpaque (true);   // it covers the window: the window's own fill is not drawn beneath it
    addAndMakeVisible (content);
    setSize (EditorLayout::defaultWidth, EditorLayout::defaultHeight);
    startTimer (refreshMilliseconds);

    content.addAndMakeVisible (tabbedADSR);
    content.addAndMakeVisible (tabbedLFO);
    content.addAndMakeVisible (tabbedFilter);
    content.addAndMakeVisible (tabbedOsc);
    content.addAndMakeVisible (randomizeButton);
    randomizeButton.onClick = [this] { randomiseParameters(); };

    // The MPE switch is kept working for hosts and saved states, but not shown: MPE is always on,
    // whatever it says, and a switch that changes nothing would mislead.
    content.addChildComponent (mpeButton);
    mpeAttachment = std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (p.apvts, CONST::MPEON_ID, mpeButton);
    mpeButton.setClickingTogglesState (true);
    mpeButton.onClick = [this] { updateMpeLabel(); };

    // The label says "MPE On " until the switch first moves; a window opened on a state with the
    // switch off says so at once.
    if (! mpeButton.getToggleState())
        updateMpeLabel();

    content.addAndMakeVisible (waveformDrawing);
    content.addAndMakeVisible (thumbnail);
    thumbnail.setLookAndFeel (&customLookAndFeel);
    content.addAndMakeVisible (modMatrix);

    tooltipWindow.setLookAndFeel (&customLookAndFeel);

    // The tooltip window listens to the mouse over the whole desktop, which makes JUCE ask the
    // display where the pointer is ten times a second for as long as the window is open, a round
    // trip each time. All it needs of that is a click or a wheel move in this window, to put away a
    // message it shows: it hears those from here, as they happen.
    juce::Desktop::getInstance().removeGlobalMouseListener (&tooltipWindow);
    addMouseListener (&tooltipWindow, true);

    content.addAndMakeVisible (diceButton);
    diceButton.setTooltip ("Randomize");
    diceButton.onClick = [this] { randomiseParameters(); };
    content.addAndMakeVisible (presetBar);
    presetBar.onNameClicked = [this] { setBrowserOpen (! isBrowserOpen()); };

    content.addAndMakeVisible (keyboardButton);
    keyboardButton.setClickingTogglesState (false);
    keyboardButton.setToggleState (keyboardShown, juce::dontSendNotification);
    keyboardButton.onClick = [this] { chooseKeyboardShown (! keyboardShown); };
    content.addAndMakeVisible (settingsButton);
    settingsButton.onClick = [this] { showSettingsMenu(); };
    content.addChildComponent (keyboard);
    keyboard.setVisible (keyboardShown);
    keyboard.setMpeSettings (p.getMpeSettings());

    // The window takes the keys that no control uses: undo and redo, and the computer's keys for
    // the keyboard (a text field that has the focus keeps them); a click anywhere that does not want
    // the keys itself gives them to the window.
    setWantsKeyboardFocus (true);

    // The user folder is read in the background while the window opens, so that the browser and
    // the bar's arrows find the user's presets without waiting.
    p.getPresetCatalogue().rescanAsync();

    // Each part answers to its member name, for tools that look the window over.
    for (auto [part, name] : std::initializer_list<std::pair<juce::Component*, const char*>> {
             { &modMatrix, "modMatrix" }, { &mpeButton, "mpeButton" }, { &randomizeButton, "randomizeButton" },
             { &tabbedADSR, "tabbedADSR" }, { &tabbedLFO, "tabbedLFO" }, { &tabbedOsc, "tabbedOsc" },
             { &thumbnail, "thumbnail" }, { &tabbedFilter, "tabbedFilter" }, { &waveformDrawing, "waveformDrawing" },
             { &diceButton, "diceButton" }, { &presetBar, "presetBar" }, { &tooltipWindow, "tooltipWindow" },
             { &keyboardButton, "keyboardButton" }, { &settingsButton, "settingsButton" }, { &keyboard, "keyboard" },
             { &content, "content" } })
        part->setComponentID (name);

    setResizable (true, true);
    resizeAround ({ EditorLayout::defaultWidth, EditorLayout::defaultHeight }, true);

    // Modulation by hand: sources dragged from their tabs and chips onto the knobs.
    modulationKnobs = std::make_unique<ModulationKnobs> (p, content);
    modulationKnobs->onRoutesChanged = [this] { modMatrix.refreshNow(); };
    modulationKnobs->onMessage = [this] (juce::Component& where, const juce::String& text) { showMessage (where, text); };
    content.onStraySource = [this] (const juce::DragAndDropTarget::SourceDetails& d, bool dropped) { straySource (d, dropped); };
    addSourceDragStarters();
}

OstrelSynthAudioProcessorEditor::~OstrelSynthAudioProcessorEditor()
{
    for (auto& [button, starter] : sourceDragStarters)
        button->removeMouseListener (starter.get());

    modulationKnobs.reset();
    keyboard.releaseAllNotes();
    setLookAndFeel (nullptr);
    thumbnail.setLookAndFeel (nullptr);
    tooltipWindow.setLookAndFeel (nullptr);
    removeMouseListener (&tooltipWindow);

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

void OstrelSynthAudioProcessorEditor::addSourceDragStarters()
{
    auto& lfoBar = tabbedLFO.getTabs().getTabbedButtonBar();
    auto& envelopeBar = tabbedADSR.getTabs().getTabbedButtonBar();
    std::vector<std::pair<juce::Component*, int>> sources;

    for (int i = 0; i < TabbedLFOComponent::numLFOs; ++i)
        sources.emplace_back (lfoBar.getTabButton (i), ModulationStore::lfo1 + i);

    // The first envelope is the amplitude's, which modulates nothing.
    for (int i = 1; i < TabbedADSRComponent::numEnvelopes; ++i)
        sources.emplace_back (envelopeBar.getTabButton (i), ModulationStore::modEnv1 + i - 1);

    for (auto [button, source] : sources)
    {
        if (button == nullptr)
            continue;

        auto starter = std::make_unique<ModulationSourceDrag::Starter> (source);
        button->addMouseListener (starter.get(), false);
        sourceDragStarters.emplace_back (button, std::move (starter));
    }
}

bool OstrelSynthAudioProcessorEditor::Content::isInterestedInDragSource (const SourceDetails& details)
{
    return ModulationSources::sourceFromDragDescription (details.description) >= 0;
}

void OstrelSynthAudioProcessorEditor::straySource (const juce::DragAndDropTarget::SourceDetails& details, bool dropped)
{
    // The control under the pointer, named by itself or by the nearest part that has a name.
    auto* under = content.getComponentAt (details.localPosition);
    juce::String name;

    for (auto* c = under; c != nullptr && c != &content && name.isEmpty(); c = c->getParentComponent())
        name = c->getName().isNotEmpty() ? c->getName() : c->getTitle();

    const auto result = ModulationDrop (processor, ModulationDrop::everyPair (processor))
                            .preview (ModulationSources::sourceFromDragDescription (details.description), {}, name);

    // While hovering, the message shows only when it changes, not at every move of the mouse.
    if (dropped || result.message != lastStrayMessage)
        showMessage (under != nullptr ? *under : content, result.message);

    lastStrayMessage = dropped ? juce::String() : result.message;
}

void OstrelSynthAudioProcessorEditor::showMessage (juce::Component& where, const juce::String& text)
{
    lastMessage = text;

    if (text.isEmpty() || ! where.isShowing())
        return;

    tooltipWindow.displayTip (where.getScreenBounds().getCentre(), text);
}

void OstrelSynthAudioProcessorEditor::paint (juce::Graphics& g)
{
    // The content covers the window, but JUCE does not count a zoomed (transformed) child as
    // covering its parent: only the edges it may leave, a pixel or so, are filled here.
    g.excludeClipRegion (content.getBoundsInParent().reduced (1));

    if (! g.isClipEmpty())
        g.fillAll (TavikColours::amazon);
}

void OstrelSynthAudioProcessorEditor::Content::paint (juce::Graphics& g)
{
    g.fillAll (TavikColours::amazon);
}

void OstrelSynthAudioProcessorEditor::resized()
{
    const auto layout = getLayoutSize();
    content.setTransform (zoom == 100 ? juce::AffineTransform() : juce::AffineTransform::scale ((float) zoom / 100.0f));
    content.setBounds (0, 0, layout.x, layout.y + (keyboardShown ? EditorLayout::keyboardHeight : 0));
}

juce::Point<int> OstrelSynthAudioProcessorEditor::getLayoutSize() const
{
    return EditorLayout::layoutSizeFor (getWidth(), getHeight(), keyboardShown, zoom);
}

void OstrelSynthAudioProcessorEditor::layOutContent()
{
    const auto layoutHeight = content.getHeight() - (keyboardShown ? EditorLayout::keyboardHeight : 0);
    const auto b = EditorLayout::compute (content.getWidth(), layoutHeight);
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
    keyboardButton.setBounds (b.keyboardButton);
    settingsButton.setBounds (b.settingsButton);
    keyboard.setBounds (0, layoutHeight, content.getWidth(), EditorLayout::keyboardHeight);
}

void OstrelSynthAudioProcessorEditor::updateSizeLimits()
{
    const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay();
    const auto area = display != nullptr ? areaForEditor (processor, display->userArea)
                                         : juce::Rectangle<int> (EditorLayout::defaultWidth, EditorLayout::defaultHeight);
    const auto limits = EditorLayout::windowLimitsFor (area, keyboardShown, zoom);
    setResizeLimits (limits.minWidth, limits.minHeight, limits.maxWidth, limits.maxHeight);
}

void OstrelSynthAudioProcessorEditor::resizeAround (juce::Point<int> layoutSize, bool constrained)
{
    updateSizeLimits();
    auto size = EditorLayout::windowSizeFor (layoutSize.x, layoutSize.y, keyboardShown, zoom);

    if (constrained)
        if (auto* limits = getConstrainer())
            size = { juce::jlimit (limits->getMinimumWidth(), limits->getMaximumWidth(), size.x),
                     juce::jlimit (limits->getMinimumHeight(), limits->getMaximumHeight(), size.y) };

    setSize (size.x, size.y);
    resized();   // the same window size may hold another layout

    // The app's window follows the editor's size through its own listeners: look once it has.
    juce::MessageManager::callAsync ([safe = juce::Component::SafePointer<OstrelSynthAudioProcessorEditor> (this)]
                                     { if (safe != nullptr) safe->keepWindowOnScreen(); });
}

void OstrelSynthAudioProcessorEditor::keepWindowOnScreen()
{
    // The app's window grows from where it stands: a zoom or the keyboard strip would otherwise push
    // its right or bottom edge off the screen, with the corner and the settings out of reach. A
    // host places its own windows.
    if (processor.wrapperType != juce::AudioProcessor::wrapperType_Standalone)
        return;

    auto* window = getTopLevelComponent();

    if (window == nullptr || window == this || ! window->isOnDesktop())
        return;

    const auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForRect (window->getScreenBounds());

    if (display == nullptr)
        return;

    const auto area = display->userArea;
    const auto bounds = window->getScreenBounds();
    const juce::Point<int> onScreen (juce::jlimit (area.getX(), juce::jmax (area.getX(), area.getRight() - bounds.getWidth()), bounds.getX()),
                                     juce::jlimit (area.getY(), juce::jmax (area.getY(), area.getBottom() - bounds.getHeight()), bounds.getY()));

    if (onScreen != bounds.getPosition())
        window->setTopLeftPosition (onScreen);
}

void OstrelSynthAudioProcessorEditor::setLayoutSize (int width, int height)
{
    resizeAround ({ width, height }, false);
}

void OstrelSynthAudioProcessorEditor::applyZoom (int percent)
{
    const auto layout = getLayoutSize();
    zoom = EditorLayout::nearestZoom (percent);
    resizeAround (layout, true);
}

void OstrelSynthAudioProcessorEditor::applyKeyboardShown (bool shown)
{
    const auto layout = getLayoutSize();

    if (! shown)
        keyboard.releaseAllNotes();

    keyboardShown = shown;
    keyboard.setVisible (shown);
    keyboardButton.setToggleState (shown, juce::dontSendNotification);
    resizeAround (layout, true);
}

void OstrelSynthAudioProcessorEditor::chooseZoom (int percent)
{
    applyZoom (percent);
    preferences.setZoom (zoom);
}

void OstrelSynthAudioProcessorEditor::chooseKeyboardShown (bool shown)
{
    applyKeyboardShown (shown);
    preferences.setKeyboardShown (processor.wrapperType, shown);
}

void OstrelSynthAudioProcessorEditor::showSettingsMenu()
{
    auto menu = SettingsMenu::build (processor.getMpeSettings(), zoom);
    juce::Component::SafePointer<OstrelSynthAudioProcessorEditor> safe (this);
    menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&settingsButton),
                        [safe] (int itemId)
                        {
                            if (safe != nullptr && itemId != 0)
                                safe->applySettingsChoice (itemId);
                        });
}

void OstrelSynthAudioProcessorEditor::applySettingsChoice (int itemId)
{
    const auto choice = SettingsMenu::interpret (itemId, processor.getMpeSettings());

    if (choice.mpe.has_value())
    {
        processor.setMpeSettings (*choice.mpe);
        keyboard.setMpeSettings (*choice.mpe);
    }

    if (choice.zoom.has_value())
        chooseZoom (*choice.zoom);
}

bool OstrelSynthAudioProcessorEditor::keyPressed (const juce::KeyPress& key)
{
    const auto command = key.getModifiers().isCommandDown();
    const auto code = key.getKeyCode();
    auto& history = processor.getEditHistory();

    if (command && (code == 'Z' || code == 'z') && ! key.getModifiers().isShiftDown())
        return history.undo(), modulationKnobs->refresh(), true;

    if (command && (((code == 'Z' || code == 'z') && key.getModifiers().isShiftDown()) || code == 'Y' || code == 'y'))
        return history.redo(), modulationKnobs->refresh(), true;

    // The computer's keys play only while the keyboard they light is shown: in a host, where it
    // is hidden by default, they stay the host's.
    return keyboardShown && keyboard.keyPressed (key);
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
    return presetBrowser != nullptr && presetBrowser->getParentComponent() == &content;
}

void OstrelSynthAudioProcessorEditor::setBrowserOpen (bool open)
{
    if (open == isBrowserOpen())
        return;

    if (! open)
    {
        content.removeChildComponent (presetBrowser.get());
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

    content.addAndMakeVisible (*presetBrowser);
    const auto layout = getLayoutSize();
    presetBrowser->setBounds (EditorLayout::presetBrowser (EditorLayout::compute (layout.x, layout.y)));
    presetBrowser->opened();
    presetBar.presetNameButton.setBrowserOpen (true);
}

bool OstrelSynthAudioProcessorEditor::keyStateChanged (bool isKeyDown)
{
    return keyboard.keyStateChanged (isKeyDown);
}

void OstrelSynthAudioProcessorEditor::focusLost (FocusChangeType)
{
    if (! hasKeyboardFocus (true))
        keyboard.releaseAllNotes();
}

void OstrelSynthAudioProcessorEditor::focusOfChildComponentChanged (FocusChangeType)
{
    // Key releases go to whoever has the focus now: notes held on the computer's keys end here
    // rather than hang. The mouse's notes end only when the window loses the focus.
    keyboard.releaseComputerKeys();

    if (! hasKeyboardFocus (true))
        keyboard.releaseAllNotes();
}

void OstrelSynthAudioProcessorEditor::timerCallback()
{
    auto sounding = refreshOutput();

    for (int i = 0; i < TabbedOscComponent::numOscillators; ++i)
        tabbedOsc.getPanel (i).refresh();

    modulationKnobs->refresh();

    // A controller's MCM or RPN may have changed the zones or the bend range.
    keyboard.setMpeSettings (processor.getMpeSettings());

    // A voice may sound into silence (a gain at its lowest, a filter shut): its modulation still
    // shows at the full rate.
    for (auto* voice : processor.synth.synthVoices)
        sounding = sounding || voice->isSounding();

    const auto interval = sounding ? refreshMilliseconds : idleRefreshMilliseconds;

    if (getTimerInterval() != interval)
        startTimer (interval);
}

bool OstrelSynthAudioProcessorEditor::refreshOutput()
{
    const auto sampleRate = processor.lastBlock.read (outputBlock);

    // A block like the one shown (silence while nothing plays, or no audio at all) leaves the
    // picture as it is, so an idle window costs next to nothing.
    if (hasShownBlock && sameContent (outputBlock, shownBlock))
        return shownBlockSounds;

    shownBlock.makeCopyOf (outputBlock, true);
    hasShownBlock = true;
    shownBlockSounds = ! isSilent (outputBlock);
    thumbnail.setState (sampleRate > 0.0 ? sampleRate : processor.getSampleRate(), outputBlock);
    return shownBlockSounds;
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
