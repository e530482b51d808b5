#include "core/PluginProcessor.h"
#include "core/EditHistory.h"
#include "presets/PresetCatalogue.h"
#include "core/Constants.h"
#include "core/ParameterText.h"
#include "core/ParameterValues.h"
#include "core/StateExtras.h"
#include "core/SavedWaves.h"
#include "core/StateReader.h"
#include "presets/FactoryPresets.h"
#include "core/WaveFolder.h"

#include <unordered_map>

namespace
{
/** The parameter values a state holds, by ID: the last entry for each ID whose value is a finite
    number (one that is not would turn the parameter into NaN), as states always have. Linear in the
    size of the state. */
std::unordered_map<juce::String, double> savedParameters (const juce::XmlElement& root)
{
    std::unordered_map<juce::String, double> saved;

    for (auto* child : root.getChildWithTagNameIterator ("PARAM"))
    {
        double value = 0.0;

        if (ParameterText::parseFiniteNumber (child->getStringAttribute ("value"), value))
            saved[child->getStringAttribute ("id")] = value;
    }

    return saved;
}

/** The parameter tree a state restores: one "PARAM" entry per parameter, in the tree's order, and
    nothing else, so that a save writes back only what the state format defines whatever a loaded
    state carried (duplicate or unknown entries, foreign elements, attributes on the root). A
    parameter the state does not set usably keeps its current value instead of falling back to its
    default. */
std::unique_ptr<juce::XmlElement> parameterTreeFrom (const std::unordered_map<juce::String, double>& saved,
                                                     juce::AudioProcessorValueTreeState& apvts)
{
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

/** Sets every parameter to exactly the normalised value its saved real value converts to. The tree
    alone does not: it skips a parameter whose saved real value equals the one it shows now, so a
    switch a host left at 0.3 (showing "Off", saved as 0) would keep 0.3, and a continuous parameter
    could keep a value a rounding step away from what a fresh instance restores. */
void setParametersExactly (const juce::XmlElement& tree, juce::AudioProcessorValueTreeState& apvts)
{
    for (auto* entry : tree.getChildWithTagNameIterator ("PARAM"))
    {
        if (auto* ranged = apvts.getParameter (entry->getStringAttribute ("id")))
        {
            const auto normalised = ranged->convertTo0to1 ((float) entry->getDoubleAttribute ("value"));

            if (ranged->getValue() != normalised)
                ranged->setValueNotifyingHost (normalised);
        }
    }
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

    // Found once: the window asks for the wave choices at every tick of its clock.
    for (int k = 0; k < CONST::numOscillators; ++k)
        waveParameters[(size_t) k] = apvts.getParameter (CONST::forUnit (CONST::OSC1_TYPE_ID, k + 1));

    // MPE is always on, whatever the MPEON switch says: a lower zone of 15 member channels until the
    // player or a controller says otherwise.
    synth.setZoneLayout (MpeSettings().toLayout());
    synth.setPitchbendTrackingMode (juce::MPEInstrument::lastNotePlayedOnChannel);
    synth.setVoiceStealingEnabled (true);

    presetCatalogue = std::make_unique<PresetCatalogue>();
    editHistory = std::make_unique<EditHistory> (*this);
}

OstrelSynthAudioProcessor::~OstrelSynthAudioProcessor()
{
    editHistory.reset();   // before the parameters it listens to
}

const juce::String OstrelSynthAudioProcessor::getName() const { return "OstrelSynth"; }

void OstrelSynthAudioProcessor::prepareToPlay (double sampleRate, int samplesPerBlock)
{
    synth.setCurrentPlaybackSampleRate (sampleRate);

    for (int i = 0; i < synth.getNumVoices(); ++i)
        if (auto* voice = dynamic_cast<SynthVoice*> (synth.getVoice (i)))
            voice->prepareToPlay (sampleRate, samplesPerBlock, getTotalNumOutputChannels());

    lastBlock.prepare (juce::jmax (2, getTotalNumOutputChannels()), samplesPerBlock, sampleRate);

    // Room for a full queue of window notes (a 6-byte header and 3 bytes each) beside a busy
    // host's MIDI, so that merging them never allocates on the audio thread.
    mergedMidi.ensureSize ((size_t) WindowNoteQueue::capacity * 9 + 65536);
}

void OstrelSynthAudioProcessor::releaseResources() {}

void OstrelSynthAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    juce::ScopedNoDenormals noDenormals;

    for (auto ch = getTotalNumInputChannels(); ch < getTotalNumOutputChannels(); ++ch)
        buffer.clear (ch, 0, buffer.getNumSamples());

    takeMpeSettings();
    synth.readParameters();

    const juce::MidiBuffer* input = &midi;

    if (! windowNotes.isEmpty())
    {
        // The window's notes start the block, before the host's events at the same sample.
        mergedMidi.clear();
        windowNotes.drainInto (mergedMidi, 0);
        mergedMidi.addEvents (midi, 0, -1, 0);
        input = &mergedMidi;
    }

    synth.renderNextBlock (buffer, *input, 0, buffer.getNumSamples());
    publishMpeSettings();
    lastBlock.write (buffer);
}

void OstrelSynthAudioProcessor::setMpeSettings (const MpeSettings& settings)
{
    const auto packed = settings.limited().pack();
    requestedMpe.store (packed | mpeRequestFlag);
}

MpeSettings OstrelSynthAudioProcessor::getMpeSettings() const noexcept
{
    // A change not yet taken by the audio thread is what the instance will play.
    const auto requested = requestedMpe.load();
    return MpeSettings::unpack (requested != 0 ? requested & ~mpeRequestFlag : activeMpe.load());
}

void OstrelSynthAudioProcessor::takeMpeSettings() noexcept
{
    auto requested = requestedMpe.load();

    if (requested == 0)
        return;

    const auto settings = MpeSettings::unpack (requested & ~mpeRequestFlag);

    // The same settings again (a session restored at the defaults) leave the playing notes be.
    if (settings.pack() != MpeSettings::fromLayout (synth.getNoteTracker().getZoneLayout()).pack())
        synth.useZoneLayout (settings.toLayout());

    activeMpe.store (settings.pack());
    // Cleared only if no newer request came meanwhile: that one is taken at the next block.
    requestedMpe.compare_exchange_strong (requested, 0);
}

void OstrelSynthAudioProcessor::publishMpeSettings() noexcept
{
    const auto playing = MpeSettings::fromLayout (synth.getNoteTracker().getZoneLayout()).pack();

    if (playing != activeMpe.load (std::memory_order_relaxed))
        activeMpe.store (playing);
}

double OstrelSynthAudioProcessor::getTailLengthSeconds() const { return 0.0; }
bool OstrelSynthAudioProcessor::acceptsMidi() const { return true; }
bool OstrelSynthAudioProcessor::producesMidi() const { return true; }
bool OstrelSynthAudioProcessor::supportsMPE() const { return true; }
bool OstrelSynthAudioProcessor::isMidiEffect() const { return false; }

bool OstrelSynthAudioProcessor::hasEditor() const { return true; }
// The programs are the factory presets, in the bank's fixed order ("Init" first). User presets are
// not programs: their number and order change with the user's folder.
int OstrelSynthAudioProcessor::getNumPrograms() { return juce::jmax (1, (int) FactoryPresets::all().size()); }

int OstrelSynthAudioProcessor::getCurrentProgram()
{
    const std::lock_guard<std::mutex> lock (presetLock);
    return juce::jmax (0, currentProgram);
}

void OstrelSynthAudioProcessor::setCurrentProgram (int program)
{
    {
        // A host often selects the current program right after restoring a session: that must not
        // replace the session's sound with the unchanged preset.
        const std::lock_guard<std::mutex> lock (presetLock);

        if (program == currentProgram)
            return;
    }

    loadFactoryPreset (program);
}

const juce::String OstrelSynthAudioProcessor::getProgramName (int program)
{
    const auto& presets = FactoryPresets::all();

    if (program < 0 || program >= (int) presets.size())
        return {};

    // Hosts write program names into their own files (an LV2 manifest quotes them unescaped):
    // whatever a name holds, a quote or a backslash cannot end the host's string early.
    return presets[(size_t) program].info.name.replaceCharacter ('"', '\'').replaceCharacter ('\\', '/');
}

void OstrelSynthAudioProcessor::changeProgramName (int, const juce::String&) {}

bool OstrelSynthAudioProcessor::loadFactoryPreset (int program)
{
    const auto parsed = FactoryPresets::load (program);

    if (parsed.sound == nullptr)
        return false;

    return loadPreset (*parsed.sound, { parsed.info.name, true, parsed.info.name }, program);
}

bool OstrelSynthAudioProcessor::loadPreset (const juce::XmlElement& sound, const PresetOrigin& origin, int program)
{
    if (! restoreSound (sound, SoundScope::soundOnly))
        return false;

    setPresetOrigin (origin, false, program);
    return true;
}

void OstrelSynthAudioProcessor::setPresetOrigin (const PresetOrigin& origin, bool savedModified, int program)
{
    auto print = printSound();   // the sound as it is now, which later changes are told from
    const std::lock_guard<std::mutex> lock (presetLock);
    presetOrigin = origin;
    presetPrint = std::move (print);
    presetSavedModified = savedModified;
    currentProgram = program;
}

OstrelSynthAudioProcessor::PresetMark OstrelSynthAudioProcessor::getPresetMark() const
{
    const std::lock_guard<std::mutex> lock (presetLock);
    return { presetOrigin, presetPrint, presetSavedModified, currentProgram };
}

void OstrelSynthAudioProcessor::setPresetMark (const PresetMark& mark)
{
    const std::lock_guard<std::mutex> lock (presetLock);
    presetOrigin = mark.origin;
    presetPrint = mark.print;
    presetSavedModified = mark.savedModified;
    currentProgram = mark.program;
}

OstrelSynthAudioProcessor::PresetOrigin OstrelSynthAudioProcessor::getPresetOrigin() const
{
    const std::lock_guard<std::mutex> lock (presetLock);
    return presetOrigin;
}

bool OstrelSynthAudioProcessor::isPresetModified()
{
    if (getPresetOrigin().name.isEmpty())
        return false;   // nothing to compare with: no need to copy the sound

    const auto now = printSound();
    const std::lock_guard<std::mutex> lock (presetLock);
    return presetOrigin.name.isNotEmpty() && (presetSavedModified || ! (now == presetPrint));
}

juce::String OstrelSynthAudioProcessor::getPresetDisplayName()
{
    const auto modified = isPresetModified();
    const auto origin = getPresetOrigin();
    return origin.name.isEmpty() ? juce::String() : origin.name + (modified ? " *" : "");
}

OstrelSynthAudioProcessor::SoundPrint OstrelSynthAudioProcessor::printSound()
{
    SoundPrint print;

    for (auto* parameter : apvts.processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter); ranged != nullptr && ranged->getParameterID() != CONST::MPEON_ID)
            print.values.push_back (ranged->getValue());

    auto extras = std::make_shared<juce::XmlElement> (CONST::STATE_TYPE);
    currentExtras().appendTo (*extras);
    print.extras = std::move (extras);
    return print;
}

bool OstrelSynthAudioProcessor::SoundPrint::operator== (const SoundPrint& other) const
{
    return values == other.values && extras != nullptr && other.extras != nullptr
        && extras->isEquivalentTo (other.extras.get(), false);
}

namespace
{
const juce::String originTag = "PRESETORIGIN";
}

void OstrelSynthAudioProcessor::restoreOrigin (const juce::XmlElement& root)
{
    PresetOrigin origin;
    bool modified = false;
    int program = -1;

    if (const auto* element = root.getChildByName (originTag))
    {
        origin.name = element->getStringAttribute ("name").substring (0, 256);
        origin.factory = element->getStringAttribute ("kind") != "user";
        origin.identity = element->getStringAttribute ("identity").substring (0, 4096);
        modified = element->getBoolAttribute ("modified");
        // Checked as text first: a number too long for an int would overflow when read.
        const auto text = element->getStringAttribute ("program");
        program = text.isNotEmpty() && text.length() <= 6 && text.containsOnly ("0123456789") ? text.getIntValue() : -1;

        if (program >= getNumPrograms())
            program = -1;
    }

    setPresetOrigin (origin, modified, program);
}

StateExtras OstrelSynthAudioProcessor::currentExtras()
{
    StateExtras extras;
    extras.routes = modulationRoutes.getRowsWithAmounts();
    extras.cycle = drawnWave.getCycle();
    extras.drawing = drawnWave.getDrawing();
    return extras;
}

void OstrelSynthAudioProcessor::setExtras (const StateExtras& extras)
{
    modulationRoutes.replaceAll (extras.routes);

    if (drawnWave.getCycle() != extras.cycle)
        drawnWave.handOver (extras.cycle);

    drawnWave.setDrawing (extras.drawing);
}

void OstrelSynthAudioProcessor::applyExtras (const StateExtras& extras)
{
    setExtras (extras);
    soundRestored.sendChangeMessage();
}

bool OstrelSynthAudioProcessor::restoreSoundAsEdit (const juce::XmlElement& root, const std::vector<float>& exactValues)
{
    const auto& all = getParameters();

    for (auto* parameter : all)
        parameter->beginChangeGesture();

    const auto restored = restoreSound (root, SoundScope::wholeState);

    if (restored && exactValues.size() == (size_t) all.size())
        for (int i = 0; i < all.size(); ++i)
            if (all[i]->getValue() != exactValues[(size_t) i])
                all[i]->setValueNotifyingHost (exactValues[(size_t) i]);

    for (auto* parameter : all)
        parameter->endChangeGesture();

    return restored;
}

std::vector<float> OstrelSynthAudioProcessor::getParameterValues() const
{
    std::vector<float> values;

    for (auto* parameter : getParameters())
        values.push_back (parameter->getValue());

    return values;
}

std::unique_ptr<juce::XmlElement> OstrelSynthAudioProcessor::createSoundXml()
{
    auto xml = apvts.copyState().createXml();

    if (xml == nullptr)
        return nullptr;

    currentExtras().appendTo (*xml);
    // A wave the sound named that this folder lacks keeps its name, so that saving here and
    // opening on a machine that has the wave plays it again.
    auto waves = SavedWaves::of (getWaveIndices(), *waveLibrary);

    for (int k = 0; k < CONST::numOscillators; ++k)
        if (const auto missing = getMissingWave (k); missing.path.isNotEmpty())
            waves.paths[(size_t) k] = missing.path;

    waves.appendTo (*xml);
    return xml;
}

void OstrelSynthAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    if (const auto xml = createSoundXml())
    {
        // Which preset the sound came from, so that a session reopens showing "Warm Pad *".
        const auto modified = isPresetModified();
        const auto origin = getPresetOrigin();

        if (origin.name.isNotEmpty())
        {
            auto* element = xml->createNewChildElement (originTag);
            element->setAttribute ("name", origin.name);
            element->setAttribute ("kind", origin.factory ? "factory" : "user");
            element->setAttribute ("identity", origin.identity);
            element->setAttribute ("modified", modified ? 1 : 0);
            const std::lock_guard<std::mutex> lock (presetLock);
            element->setAttribute ("program", currentProgram);
        }

        // How this instance takes MPE belongs to the session, not to the sound; kept only when it
        // differs from the usual lower zone, so that a session at the defaults saves as before.
        if (const auto mpe = getMpeSettings(); mpe != MpeSettings())
            xml->addChildElement (mpe.toXml().release());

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

    if (xml == nullptr || ! restoreSound (*xml, SoundScope::wholeState))
        return false;

    restoreOrigin (*xml);

    // The steps before a restored state undo edits of a sound that is gone.
    if (juce::MessageManager::existsAndIsCurrentThread())
        editHistory->clear();
    else
        juce::MessageManager::callAsync ([history = juce::WeakReference<OstrelSynthAudioProcessor> (this)]
                                         { if (history != nullptr) history->editHistory->clear(); });

    // A session without MPE settings was saved at the defaults.
    const auto* mpe = xml->getChildByName (MpeSettings::xmlTag);
    setMpeSettings (mpe != nullptr ? MpeSettings::fromXml (*mpe) : MpeSettings());
    return true;
}

bool OstrelSynthAudioProcessor::restoreSound (const juce::XmlElement& root, SoundScope scope)
{
    if (! root.getTagName().equalsIgnoreCase (CONST::STATE_TYPE))
        return false;

    auto saved = savedParameters (root);

    // A sound names its waves; the index it also holds means another wave in another folder.
    const auto waves = SavedWaves::readFrom (root);
    std::array<MissingWave, CONST::numOscillators> missing;

    for (int k = 0; k < CONST::numOscillators; ++k)
    {
        const auto id = CONST::forUnit (CONST::OSC1_TYPE_ID, k + 1);
        const auto found = saved.find (id);

        if (found == saved.end())
            continue;

        // Held as the parameter holds it, within the list, so that what is saved next reads back
        // to the same choice.
        const auto choice = waves.resolve (k, juce::roundToInt (found->second), *waveLibrary);
        found->second = juce::jlimit (0, waveLibrary->getCustomIndex(), choice.index);

        if (choice.missing)
            missing[(size_t) k].path = waves.paths[(size_t) k];
    }

    if (scope == SoundScope::soundOnly)
    {
        // A preset is a whole sound: what it does not set is at its default, not left from the
        // sound before. It is not a set-up: how this instance takes MPE stays as it is.
        for (auto* parameter : getParameters())
            if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
                saved.try_emplace (ranged->getParameterID(), (double) ranged->convertFrom0to1 (ranged->getDefaultValue()));

        saved.erase (CONST::MPEON_ID);
    }

    // A state is the whole sound: routes or a drawing it does not hold (an older state) are cleared.
    const auto extras = StateExtras::readFrom (root);
    const auto tree = parameterTreeFrom (saved, apvts);
    apvts.replaceState (juce::ValueTree::fromXml (*tree));
    setParametersExactly (*tree, apvts);

    setExtras (extras);

    // Voices without a note take the new sound as it stands, rather than gliding from the old one
    // into their next note.
    synth.settleIdleVoices();

    {
        const auto indices = getWaveIndices();   // as the parameters hold them, clamped to the list
        const std::lock_guard<std::mutex> lock (missingWavesLock);

        for (size_t k = 0; k < missing.size(); ++k)
            missingWaves[k] = missing[k].path.isEmpty() ? MissingWave {} : MissingWave { missing[k].path, indices[k] };
    }

    soundRestored.sendChangeMessage();
    return true;
}

std::array<int, CONST::numOscillators> OstrelSynthAudioProcessor::getWaveIndices() const
{
    std::array<int, CONST::numOscillators> indices {};

    for (size_t k = 0; k < indices.size(); ++k)
        if (auto* type = waveParameters[k])
            indices[k] = juce::roundToInt (ParameterValues::getReal (*type));

    return indices;
}

OstrelSynthAudioProcessor::MissingWave OstrelSynthAudioProcessor::getMissingWave (int oscillator) const
{
    const std::lock_guard<std::mutex> lock (missingWavesLock);

    if (oscillator < 0 || oscillator >= CONST::numOscillators)
        return {};

    // Once the oscillator plays another choice, what it was saved with no longer matters.
    const auto& entry = missingWaves[(size_t) oscillator];

    if (entry.path.isEmpty())   // the common case, asked by the window at every refresh
        return {};

    return entry.index == getWaveIndices()[(size_t) oscillator] ? entry : MissingWave {};
}

bool OstrelSynthAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto& output = layouts.getMainOutputChannelSet();
    return output == juce::AudioChannelSet::mono() || output == juce::AudioChannelSet::stereo();
}

void OstrelSynthAudioProcessor::parameterChanged (const juce::String&, float) {}
