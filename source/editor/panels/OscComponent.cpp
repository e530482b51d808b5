#include "editor/panels/OscComponent.h"
#include "editor/panels/OscPanelLayout.h"
#include "editor/panels/WaveChooserMenu.h"
#include "editor/panels/WaveCycleCopy.h"
#include "core/PluginProcessor.h"
#include "style/TavikColours.h"

namespace
{

// With no voice sounding the arcs rest in the middle, where a bipolar knob shows no modulation.
constexpr double restingModulation = 0.5;
} // namespace

OscComponent::OscComponent (OstrelSynthAudioProcessor& p, juce::AudioProcessorValueTreeState& t, OscComponentParams record)
    : processor (p), tree (t), params (std::move (record))
{
    const auto n = juce::String (params.index + 1);

    attach (fine, fineAttachment, params.detuneId, "Controls the overall tuning of Oscillator " + n + " in cents");
    attach (semi, semiAttachment, params.semiId, "Controls the overall tuning of Oscillator " + n + " in semitones");
    attach (gain, gainAttachment, params.gainId, "Controls the overall gain of Oscillator " + n + " in decibels");
    attach (pan, panAttachment, params.panId, "Sets the overall panning of Oscillator " + n);
    attach (voices, voicesAttachment, params.unisonVoicesId, "Sets the ammount of active voices for Oscillator " + n);
    attach (detune, detuneAttachment, params.unisonDetuneId, "Controls the depth of detuning for each active voice in Oscillator " + n);
    attach (spread, spreadAttachment, params.unisonSpreadId, "Controls the spread of panning for each active voice in Oscillator " + n);

    addAndMakeVisible (waveChooser);
    WaveChooserMenu::fill (waveChooser, processor.getWaveLibrary());
    waveChooserAttachment = std::make_unique<juce::AudioProcessorValueTreeState::ComboBoxAttachment> (tree, params.typeId, waveChooser);

    // The attachment has set the parameter by the time the box calls this: a wave chosen here, by
    // automation or by a restored sound shows without waiting for the window's next refresh.
    waveChooser.onChange = [this] { refreshThumbnail(); };

    waveParameter = dynamic_cast<juce::AudioParameterChoice*> (tree.getParameter (params.typeId));
    fineParameter = tree.getParameter (params.detuneId);
    panParameter = tree.getParameter (params.panId);

    addAndMakeVisible (thumbnail);
    thumbnail.setLookAndFeel (&thumbnailLookAndFeel);
    setOpaque (false);

    // Each control answers to its member name, for tools that look the window over. (The wave
    // thumbnail keeps no ID: "thumbnail" is the window's own output picture.)
    for (auto [part, name] : std::initializer_list<std::pair<juce::Component*, const char*>> {
             { &waveChooser, "waveChooser" }, { &fine, "fine" }, { &semi, "semi" }, { &gain, "gain" }, { &pan, "pan" },
             { &voices, "voices" }, { &detune, "detune" }, { &spread, "spread" } })
        part->setComponentID (name);

    refresh();
}

OscComponent::~OscComponent()
{
    thumbnail.setLookAndFeel (nullptr);
}

void OscComponent::attach (LabeledSlider& knob, std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment>& attachment,
                           const juce::String& parameterId, const juce::String& tooltip)
{
    attachment = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (tree, parameterId, knob.slider);
    knob.setParameterID (parameterId);
    knob.setTooltip (tooltip);
    addAndMakeVisible (knob);
}

LabeledSlider& OscComponent::getKnob (const juce::String& caption)
{
    for (auto* knob : { &fine, &semi, &gain, &pan, &voices, &detune, &spread })
        if (knob->getName() == caption)
            return *knob;

    jassertfalse;
    return fine;
}

//==============================================================================
void OscComponent::paint (juce::Graphics& g)
{
    g.fillAll (TavikColours::pistachio);
    drawOutlineAndLabel (g, waveFrame, "Wave");

    // A compact panel's knobs share one frame and take its title's band.
    if (unisonFrame.isEmpty())
    {
        drawOutlineAndLabel (g, mixFrame, "");
        return;
    }

    drawOutlineAndLabel (g, unisonFrame, "Unison");
    drawOutlineAndLabel (g, mixFrame, "Mix");
}

void OscComponent::resized()
{
    const auto b = OscPanelLayout::compute (getWidth(), getHeight());
    waveFrame = b.waveFrame;
    unisonFrame = b.unisonFrame;
    mixFrame = b.mixFrame;
    waveChooser.setBounds (b.chooser);
    thumbnail.setBounds (b.thumbnail);
    gain.setBounds (b.gain);
    pan.setBounds (b.pan);
    fine.setBounds (b.fine);
    semi.setBounds (b.semi);
    detune.setBounds (b.detune);
    voices.setBounds (b.voices);
    spread.setBounds (b.spread);
}

//==============================================================================
void OscComponent::refresh()
{
    refreshModulation();
    refreshThumbnail();
    refreshMissingWave();
}

void OscComponent::refreshMissingWave()
{
    const auto missing = processor.getMissingWave (params.index);

    if (missing.path == missingWavePath)
        return;

    missingWavePath = missing.path;
    waveChooser.setTooltip (missingWavePath.isEmpty() ? juce::String()
                                                      : "The sound names the wave " + missingWavePath
                                                            + ", which the waveform folder lacks; it plays the saved choice instead");
    repaint (thumbnail.getBounds());
}

void OscComponent::paintOverChildren (juce::Graphics& g)
{
    if (missingWavePath.isEmpty())
        return;

    // A short note across the top of the played cycle, not a dialog: the sound still plays.
    const auto area = OscPanelLayout::missingWaveNote (thumbnail.getBounds());
    g.setColour (TavikColours::softApricot.withAlpha (0.9f));
    g.fillRoundedRectangle (area.toFloat(), 3.0f);
    g.setColour (TavikColours::deepRed);
    g.setFont (juce::Font ((float) juce::jlimit (9, 12, area.getHeight() - 2)));
    g.drawFittedText ("Missing: " + missingWavePath.fromLastOccurrenceOf ("/", false, false), area.reduced (3, 0),
                      juce::Justification::centred, 1, 0.8f);
}

void OscComponent::refreshModulation()
{
    // The last sounding voice in the synthesiser's own order. Both queries are safe while the
    // audio thread renders: the flag and the voice's source values are atomics, and the display
    // query changes nothing in the voice.
    SynthVoice* shown = nullptr;

    for (auto* voice : processor.synth.synthVoices)
        if (voice->isSounding())
            shown = voice;

    const auto fineValue = shown != nullptr ? (double) shown->modulatedParam (fineParameter, false) : restingModulation;
    const auto panValue = shown != nullptr ? (double) shown->modulatedParam (panParameter, false) : restingModulation;

    fine.showModulatedValue (fineValue);
    pan.showModulatedValue (panValue);
}

void OscComponent::refreshThumbnail()
{
    const auto choice = waveParameter != nullptr ? waveParameter->getIndex() : -1;
    const auto& library = processor.getWaveLibrary();

    if (choice == library.getCustomIndex())
    {
        // "Custom": follow the drawing, which the voices play from their next sub-block.
        auto latest = processor.synth.getCustomWaveCache().getLatestTables();

        if (choice == shownChoice && latest == shownCustomTables)
            return;

        WaveCycleCopy::copyPlayedCycle (latest.get(), shownCycle);
        shownCustomTables = std::move (latest);
    }
    else
    {
        if (choice == shownChoice)
            return;

        WaveCycleCopy::copyPlayedCycle (library.tablesFor (choice), shownCycle);
        shownCustomTables = nullptr;
    }

    shownChoice = choice;
    thumbnail.setState (processor.getSampleRate(), shownCycle);
}
