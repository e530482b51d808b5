#include "core/PluginProcessor.h"
#include "core/Constants.h"
#include "core/ParameterText.h"
#include "core/ParameterValues.h"
#include "core/StateExtras.h"
#include "core/StateReader.h"
#include "core/WaveFolder.h"

#include <unordered_map>

namespace
{
/** The parameter tree a state restores: one "PARAM" entry per parameter, in the tree's order, and
    nothing else, so that a save writes back only what the state format defines whatever a loaded
    state carried (duplicate or unknown entries, foreign elements, attributes on the root). Each
    parameter takes the last entry for its ID whose value is a finite number (one that is not would
    turn it into NaN), as states always have; a parameter the state does not set usably keeps its current value instead of
    falling back to its default. Linear in the size of the state. */
std::unique_ptr<juce::XmlElement> parameterTreeFrom (const juce::XmlElement& root, juce::AudioProcessorValueTreeState& apvts)
{
    std::unordered_map<juce::String, double> saved;

    for (auto* child : root.getChildWithTagNameIterator ("PARAM"))
    {
        double value = 0.0;
        const auto id = child->getStringAttribute ("id");

        if (ParameterText::parseFiniteNumber (child->getStringAttribute ("value"), value))
            saved[id] = value;
    }

    auto tree = std::make_unique<juce::XmlElement> (CONST::STATE_TYPE);

    // In the order of the tree now, so that saving what was loaded gives the same bytes; then any
    // parameter the tree has no entry for yet.
    juce::StringArray order;

    for (const auto& current : apvts.state)
        order.addIfNotAlreadyThere (current.getProperty ("id").toString());

    for (auto* parameter : apvts.processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
            order.addIfNotAlreadyThere (ranged->getParameterID());

    for (const auto& id : order)
    {
        auto* ranged = apvts.getParameter (id);

        if (ranged == nullptr)
            continue;

        const auto found = saved.find (id);
        auto* entry = tree->createNewChildElement ("PARAM");
        entry->setAttribute ("id", id);
        entry->setAttribute ("value", found != saved.end() ? found->second : (double) ParameterValues::getReal (*ranged));
    }

    return tree;
}
} // namespace

OstrelSynthAudioProcessor::OstrelSynthAudioProcessor()
    : OstrelSynthAudioProcessor (WaveFolder::defaultLocation())
{
}

OstrelSynthAudioProcessor::OstrelSynthAudioProcessor (const juce::File& waveFolder)
    : OstrelSynthAudioProcessor (WaveLibrary::shared (waveFolder))
{
}

OstrelSynthAudioProcessor::OstrelSynthAudioProcessor (std::shared_ptr<const WaveLibrary> library)
    : juce::AudioProcessor (BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      waveLibrary (library != nullptr ? std::move (library) : std::make_shared<WaveLibrary>()),
      apvts (*this, nullptr, juce::Identifier (CONST::STATE_TYPE), createParams()),
      synth (apvts, waveLibrary),
      modulationRoutes (synth, apvts),
      drawnWave (voices)
{
    for (int i = 0; i < synth.getNumVoices(); ++i)
        if (auto* voice = dynamic_cast<SynthVoice*> (synth.getVoice (i)))
            voices.push_back (voice);

    // MPE is always on, whatever the MPEON switch says: a lower zone of 15 member channels.
    juce::MPEZoneLayout layout;
    layout.setLowerZone (15);
    synth.setZoneLayout (layout);
    synth.setPitchbendTrackingMode (juce::MPEInstrument::lastNotePlayedOnChannel);
    synth.setVoiceStealingEnabled (true);
}

OstrelSynthAudioProcessor::~OstrelSynthAudioProcessor() = default;

const juce::String OstrelSynthAudioProcessor::getName() const { return "OstrelSynth"; }

void OstrelSynthAudioProcessor::prepareToPlay (double sampleRate, int samplesPerBlock)
{
    synth.setCurrentPlaybackSampleRate (sampleRate);

    for (int i = 0; i < synth.getNumVoices(); ++i)
        if (auto* voice = dynamic_cast<SynthVoice*> (synth.getVoice (i)))
            voice->prepareToPlay (sampleRate, samplesPerBlock, getTotalNumOutputChannels());

    lastBlock.prepare (juce::jmax (2, getTotalNumOutputChannels()), samplesPerBlock, sampleRate);
}

void OstrelSynthAudioProcessor::releaseResources() {}

void OstrelSynthAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    juce::ScopedNoDenormals noDenormals;

    for (auto ch = getTotalNumInputChannels(); ch < getTotalNumOutputChannels(); ++ch)
        buffer.clear (ch, 0, buffer.getNumSamples());

    synth.readParameters();
    synth.renderNextBlock (buffer, midi, 0, buffer.getNumSamples());
    lastBlock.write (buffer);
}

double OstrelSynthAudioProcessor::getTailLengthSeconds() const { return 0.0; }
bool OstrelSynthAudioProcessor::acceptsMidi() const { return true; }
bool OstrelSynthAudioProcessor::producesMidi() const { return true; }
bool OstrelSynthAudioProcessor::supportsMPE() const { return true; }
bool OstrelSynthAudioProcessor::isMidiEffect() const { return false; }

bool OstrelSynthAudioProcessor::hasEditor() const { return true; }
int OstrelSynthAudioProcessor::getNumPrograms() { return 1; }
int OstrelSynthAudioProcessor::getCurrentProgram() { return 0; }
void OstrelSynthAudioProcessor::setCurrentProgram (int) {}
const juce::String OstrelSynthAudioProcessor::getProgramName (int) { return {}; }
void OstrelSynthAudioProcessor::changeProgramName (int, const juce::String&) {}

void OstrelSynthAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    const auto state = apvts.copyState();

    if (const auto xml = state.createXml())
    {
        StateExtras extras;
        extras.routes = modulationRoutes.getRowsWithAmounts();
        extras.cycle = drawnWave.getCycle();
        extras.drawing = drawnWave.getDrawing();
        extras.appendTo (*xml);
        copyXmlToBinary (*xml, destData);
    }
}

void OstrelSynthAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    restoreState (data, sizeInBytes);
}

bool OstrelSynthAudioProcessor::restoreState (const void* data, int sizeInBytes)
{
    const auto xml = StateReader::xmlFromBinary (data, sizeInBytes);

    if (xml == nullptr || ! xml->getTagName().equalsIgnoreCase (CONST::STATE_TYPE))
        return false;

    // A state is the whole sound: routes or a drawing it does not hold (an older state) are cleared.
    const auto extras = StateExtras::readFrom (*xml);
    apvts.replaceState (juce::ValueTree::fromXml (*parameterTreeFrom (*xml, apvts)));

    modulationRoutes.replaceAll (extras.routes);

    if (drawnWave.getCycle() != extras.cycle)
        drawnWave.handOver (extras.cycle);

    drawnWave.setDrawing (extras.drawing);
    soundRestored.sendChangeMessage();
    return true;
}

bool OstrelSynthAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto& output = layouts.getMainOutputChannelSet();
    return output == juce::AudioChannelSet::mono() || output == juce::AudioChannelSet::stereo();
}

void OstrelSynthAudioProcessor::parameterChanged (const juce::String&, float) {}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new OstrelSynthAudioProcessor();
}
