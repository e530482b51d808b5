/*
 * Turns the processor's parameters into per-unit bundles and registers every modulatable one as a
 * target in the modulation store, then creates the voices that read both. MIDI goes to a note
 * tracker that plays the voices; each MPE configuration setter passes its settings to both JUCE's
 * base class and that tracker so they agree. Rendering splits each block into sub-blocks: every
 * voice that can render produces its oscillator output, the ladder filters of all those voices run
 * together, and then each voice applies its envelope and adds itself to the output. Voice stealing
 * follows JUCE's rules but uses only fixed arrays.
 */
#include "engine/Synth.h"
#include "core/ParameterValues.h"
#include "engine/SynthVoice.h"

namespace
{
// Builds the unit's identifier from the unit-one identifier and the unit number with
// CONST::forUnit. A missing parameter trips the assertion in debug builds; in release builds the
// null pointer is returned as it is.
juce::RangedAudioParameter* parameterFor (juce::AudioProcessorValueTreeState& apvts, const juce::String& unitOneId, int unit)
{
    auto* parameter = apvts.getParameter (CONST::forUnit (unitOneId, unit));
    jassert (parameter != nullptr);
    return parameter;
}
} // namespace

// Unit numbers start at 1, matching the loops in the Synth constructor, so unit 1 uses the OSC1
// identifiers unchanged.
Synth::OscParams::OscParams (juce::AudioProcessorValueTreeState& t, int n)
    : type (parameterFor (t, CONST::OSC1_TYPE_ID, n)),
      detune (parameterFor (t, CONST::OSC1_DETUNE_ID, n)),
      semi (parameterFor (t, CONST::OSC1_SEMI_ID, n)),
      gain (parameterFor (t, CONST::OSC1_GAIN_ID, n)),
      pan (parameterFor (t, CONST::OSC1_PAN_ID, n)),
      unisonVoices (parameterFor (t, CONST::OSC1_UNISON_VOICES_ID, n)),
      unisonDetune (parameterFor (t, CONST::OSC1_UNISON_DETUNE_ID, n)),
      unisonSpread (parameterFor (t, CONST::OSC1_UNISON_SPREAD_ID, n)),
      bypass (parameterFor (t, CONST::OSC1_BYPASS_ID, n))
{
}

Synth::ENVParams::ENVParams (juce::AudioProcessorValueTreeState& t, int n)
    : attack (parameterFor (t, CONST::ENV1_ATTACK_ID, n)),
      decay (parameterFor (t, CONST::ENV1_DECAY_ID, n)),
      sustain (parameterFor (t, CONST::ENV1_SUSTAIN_ID, n)),
      release (parameterFor (t, CONST::ENV1_RELEASE_ID, n))
{
}

Synth::FilterParams::FilterParams (juce::AudioProcessorValueTreeState& t, int n)
    : bypass (parameterFor (t, CONST::FILTER1_BYPASS_ID, n)),
      cutoff (parameterFor (t, CONST::FILTER1_CUTOFF_ID, n)),
      resonance (parameterFor (t, CONST::FILTER1_RES_ID, n)),
      drive (parameterFor (t, CONST::FILTER1_DRIVE_ID, n))
{
}

Synth::LFOParams::LFOParams (juce::AudioProcessorValueTreeState& t, int n)
    : frequency (parameterFor (t, CONST::LFO1_FREQ_ID, n)),
      depth (parameterFor (t, CONST::LFO1_DEPTH_ID, n)),
      wave (parameterFor (t, CONST::LFO1_WAVE_ID, n)),
      phase (parameterFor (t, CONST::LFO1_PHASE_ID, n)),
      polarity (parameterFor (t, CONST::LFO1_POLARITY_ID, n))
{
}

// A null library is replaced by a default-constructed one, so getWaveLibrary can always
// dereference waveLibrary.
Synth::Synth (juce::AudioProcessorValueTreeState& tree, std::shared_ptr<const WaveLibrary> library)
    : apvts (tree), waveLibrary (library != nullptr ? std::move (library) : std::make_shared<WaveLibrary>())
{
    for (int n = 1; n <= CONST::numOscillators; ++n) oscParams.push_back (std::make_unique<OscParams> (apvts, n));
    for (int n = 1; n <= CONST::numEnvelopes; ++n)   envParams.push_back (std::make_unique<ENVParams> (apvts, n));
    for (int n = 1; n <= CONST::numFilters; ++n)     filterParams.push_back (std::make_unique<FilterParams> (apvts, n));
    for (int n = 1; n <= CONST::numLfos; ++n)        lfoParams.push_back (std::make_unique<LFOParams> (apvts, n));

    // The order of addTarget calls fixes each target's index in the store; voices look those
    // indices up with indexOf. Type, bypass, wave and polarity are left out because readSettings
    // reads them as unit settings instead.
    for (auto& osc : oscParams)
        for (auto* p : { osc->detune, osc->semi, osc->gain, osc->pan, osc->unisonDetune, osc->unisonSpread, osc->unisonVoices })
            modulation.addTarget (p);

    for (auto& filter : filterParams)
        for (auto* p : { filter->cutoff, filter->drive, filter->resonance })
            modulation.addTarget (p);

    for (auto& lfo : lfoParams)
        for (auto* p : { lfo->frequency, lfo->depth, lfo->phase })
            modulation.addTarget (p);

    for (auto& env : envParams)
        for (auto* p : { env->attack, env->decay, env->sustain, env->release })
            modulation.addTarget (p);

    // Done before the voices exist, so the unit settings and amounts already hold current values.
    readParameters();
    // The tracker reports its note events back to this synth, which is its listener.
    noteTracker.setListener (this);
    noteTracker.setZoneLayout (getZoneLayout());
    // Removes any voices first, so exactly numVoices SynthVoices are added below.
    clearVoices();

    for (int i = 0; i < numVoices; ++i)
        addVoice (new SynthVoice (*this));

    // A typed list in voice order, so rendering and stealing can walk the voices without casting
    // each time.
    for (int i = 0; i < getNumVoices(); ++i)
        if (auto* voice = dynamic_cast<SynthVoice*> (getVoice (i)))
            synthVoices.push_back (voice);
}

Synth::~Synth()
{
    // Voices refer to the bundles and the store, so they go first.
    synthVoices.clear();
    clearVoices();
}

// The base class and the tracker receive the same layout, so the configuration JUCE reports
// matches the one that plays. The four setters below follow the same pattern.
void Synth::setZoneLayout (juce::MPEZoneLayout newLayout)
{
    juce::MPESynthesiser::setZoneLayout (newLayout);
    noteTracker.setZoneLayout (newLayout);
}

void Synth::enableLegacyMode (int pitchbendRange, juce::Range<int> channelRange)
{
    juce::MPESynthesiser::enableLegacyMode (pitchbendRange, channelRange);
    noteTracker.enableLegacyMode (pitchbendRange, channelRange);
}

void Synth::setPressureTrackingMode (TrackingMode modeToUse)
{
    juce::MPESynthesiser::setPressureTrackingMode (modeToUse);
    noteTracker.setPressureTrackingMode (modeToUse);
}

void Synth::setPitchbendTrackingMode (TrackingMode modeToUse)
{
    juce::MPESynthesiser::setPitchbendTrackingMode (modeToUse);
    noteTracker.setPitchbendTrackingMode (modeToUse);
}

void Synth::setTimbreTrackingMode (TrackingMode modeToUse)
{
    juce::MPESynthesiser::setTimbreTrackingMode (modeToUse);
    noteTracker.setTimbreTrackingMode (modeToUse);
}

// Controllers and program changes go to the base class handlers first. Every message, those
// included, then goes to the tracker, which starts and stops the notes.
void Synth::handleMidiEvent (const juce::MidiMessage& message)
{
    // What MPESynthesiser::handleMidiEvent does, with the tracker in place of JUCE's instrument.
    if (message.isController())
        handleController (message.getChannel(), message.getControllerNumber(), message.getControllerValue());
    else if (message.isProgramChange())
        handleProgramChange (message.getChannel(), message.getProgramChangeNumber());

    noteTracker.processNextMidiEvent (message);
}

// The tracker also drops its notes, so no note it still holds can act on a voice that has just
// been silenced.
void Synth::turnOffAllVoices (bool allowTailOff)
{
    juce::MPESynthesiser::turnOffAllVoices (allowTailOff);
    noteTracker.releaseAllNotes();
}

// The exchange clears the flag, so one request settles voices only once. Only inactive voices
// settle; sounding voices keep gliding.
void Synth::readParameters() noexcept
{
    readSettings();
    modulation.readAmounts();

    if (settleRequested.exchange (false, std::memory_order_acq_rel))
        for (auto* voice : voices)
            if (auto* synthVoice = dynamic_cast<SynthVoice*> (voice); synthVoice != nullptr && ! synthVoice->isActive())
                synthVoice->settleTargets();
}

void Synth::readSettings() noexcept
{
    modulation.readBases();

    // Rounds a choice parameter's real value to the nearest whole index, for example 2.0 to 2.
    auto index = [] (const juce::RangedAudioParameter* p) { return juce::roundToInt (ParameterValues::getReal (*p)); };

    for (size_t k = 0; k < (size_t) CONST::numOscillators; ++k)
    {
        unitSettings.oscType[k] = index (oscParams[k]->type);
        unitSettings.oscOn[k] = ParameterValues::isOn (*oscParams[k]->bypass);   // an on switch, whatever its name
    }

    for (size_t k = 0; k < (size_t) CONST::numLfos; ++k)
    {
        unitSettings.lfoWave[k] = index (lfoParams[k]->wave);
        unitSettings.lfoBipolar[k] = ParameterValues::isOn (*lfoParams[k]->polarity);
    }

    // Only the first filter unit is read; voices use only filterParams[0].
    unitSettings.filterOn = ParameterValues::isOn (*filterParams[0]->bypass);
}

// Switches are read once for each call. Amounts are reread for each chunk below, so a change lands
// on the next sub-block.
void Synth::renderNextSubBlock (juce::AudioBuffer<float>& output, int startSample, int numSamples)
{
    readSettings();

    // Every sounding voice renders the same sub-blocks as it would on its own, with the filter step
    // of all voices done together in between (see VoiceLadderFilter::processVoices). The output is
    // the same sample for sample; voices are added in the same order.
    std::array<SynthVoice*, numVoices> rendering {};
    std::array<VoiceLadderFilter*, numVoices> filters {};
    std::array<float*, numVoices> lefts {}, rights {};

    while (numSamples > 0)
    {
        // Example: if numSamples were 2.5 times subBlockSize, this loop would make two full chunks
        // and one half chunk, advancing startSample by each chunk.
        const int chunk = juce::jmin (numSamples, SynthVoice::subBlockSize);
        int count = 0;
        modulation.readAmounts();

        for (auto* voice : synthVoices)
        {
            // The count check keeps the fixed arrays from overflowing; any voice past numVoices is
            // skipped.
            if (count == numVoices || ! voice->canRender())
                continue;

            voice->renderSubBlockSources (chunk);
            rendering[(size_t) count] = voice;
            filters[(size_t) count] = &voice->getFilter();
            lefts[(size_t) count] = voice->getVoiceChannel (0);
            rights[(size_t) count] = voice->getVoiceChannel (1);
            ++count;
        }

        // If no voice can render, the rest of the buffer is left as it is and the method returns.
        if (count == 0)
            return;

        // The filters run only after every voice has written its sources into its own channels,
        // and before any voice adds its output.
        VoiceLadderFilter::processVoices (filters.data(), lefts.data(), rights.data(), count, chunk);

        // Voices are added in synthVoices order. The result of finishSubBlock is ignored here.
        for (int i = 0; i < count; ++i)
            rendering[(size_t) i]->finishSubBlock (output, startSample, chunk);

        startSample += chunk;
        numSamples -= chunk;
    }
}

// Gathers up to numVoices voices. Among those not yet released, it finds the ones holding the
// lowest and highest initial notes.
juce::MPESynthesiserVoice* Synth::findVoiceToSteal (juce::MPENote noteToStealVoiceFor) const
{
    // Voices that sound the lowest and highest held notes are protected unless nothing else is left.
    SynthVoice* low = nullptr;
    SynthVoice* top = nullptr;
    std::array<SynthVoice*, numVoices> byAge {};
    size_t count = 0;

    for (auto* voice : synthVoices)
    {
        if (count == byAge.size())
            break;

        byAge[count++] = voice;

        if (! voice->isPlayingButReleased())
        {
            const auto note = voice->getCurrentlyPlayingNote().initialNote;

            if (low == nullptr || note < low->getCurrentlyPlayingNote().initialNote)
                low = voice;

            if (top == nullptr || note > top->getCurrentlyPlayingNote().initialNote)
                top = voice;
        }
    }

    // Start orders are unique, so a plain sort is stable enough; std::stable_sort would allocate.
    std::sort (byAge.begin(), byAge.begin() + (std::ptrdiff_t) count,
                      [] (const SynthVoice* a, const SynthVoice* b) { return a->getStartOrder() < b->getStartOrder(); });
    // A minimal range over the sorted part of byAge, so the loops below can use range-for from the
    // oldest voice.
    struct { SynthVoice* const* first; SynthVoice* const* last;
             auto begin() const { return first; } auto end() const { return last; } } oldestFirst { byAge.data(), byAge.data() + count };

    // With a single held voice, low and top are the same voice; clearing top protects it only
    // once.
    if (top == low)
        top = nullptr;

    // A voice already playing the same note number is reused first, the oldest one if there are
    // several.
    if (noteToStealVoiceFor.isValid())
        for (auto* voice : oldestFirst)
            if (voice->getCurrentlyPlayingNote().initialNote == noteToStealVoiceFor.initialNote)
                return voice;

    // Next choice: the oldest voice that is released and not protected.
    for (auto* voice : oldestFirst)
        if (voice != low && voice != top && voice->isPlayingButReleased())
            return voice;

    // Next choice: the oldest unprotected voice whose key is neither down nor down and sustained,
    // which is any other key state.
    for (auto* voice : oldestFirst)
        if (voice != low && voice != top
            && voice->getCurrentlyPlayingNote().keyState != juce::MPENote::keyDown
            && voice->getCurrentlyPlayingNote().keyState != juce::MPENote::keyDownAndSustained)
            return voice;

    // Next choice: the oldest unprotected voice of any kind.
    for (auto* voice : oldestFirst)
        if (voice != low && voice != top)
            return voice;

    // Only protected voices remain, so top is taken before low. With no voices at all, this
    // returns null.
    return top != nullptr ? top : low;
}
