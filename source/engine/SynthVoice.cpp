/*
 * Holds one MPE voice: it turns the note's expression, its LFOs and its modulation envelopes into
 * source values, combines those with the synth's modulation amounts to get every target's value,
 * smooths the results and converts them to real parameter values for the oscillator slots,
 * envelopes, LFOs and ladder filter. Each sub-block follows a fixed order:
 * updateParamsBeforeRender refreshes the sources and targets, renderSubBlockSources fills the
 * voice buffer, the filter runs either here or in Synth's shared filter step, and finishSubBlock
 * applies the amplitude envelope and adds the buffer to the output. Drawn wave tables arrive from
 * the message thread through a hand-over and are installed at the next update.
 */
#include "engine/SynthVoice.h"
#include "engine/TargetKernels.h"
#include "core/ParameterValues.h"
#include "engine/Synth.h"

namespace
{
// Multiplies the note's level, which runs from 0 to 1, to give the gain levelGain ramps to.
constexpr float levelScale = 0.075f;

// The 10 ms ramp of every modulation smoother, given as the single-precision 0.01 (440 steps at
// 44.1 kHz, 479 at 48 kHz).
constexpr double modulationRampSeconds = (double) 0.01f;
// The ramp time of noteSmoother, the pitch that glides when a note starts or its pitchbend
// changes.
constexpr double glideSeconds = 0.005;
} // namespace

// Every per-target array is sized to the store's target count. The index tables filled below let
// each update read targets by position without searching.
SynthVoice::SynthVoice (Synth& owner)
    : synth (owner)
{
    for (auto& s : sources)
        s.store (0.0f);

    const auto& modulation = synth.getModulation();
    const auto& modTargets = modulation.getTargets();
    smoothers.resize (modTargets.size());
    modulatedTargets.resize (modTargets.size());
    smoothedTargets.resize (modTargets.size());
    realTargets.resize (modTargets.size());
    lastModulatedTargets.resize (modTargets.size());
    targetRanges.setParameters (modTargets);

    // The slot, envelope and LFO index groups follow the order in which Synth registered the
    // targets.
    for (int k = 0; k < numSlots; ++k)
    {
        const auto& p = *synth.oscParams[(size_t) k];
        oscTargets[(size_t) k] = { modulation.indexOf (p.detune), modulation.indexOf (p.semi),
                                   modulation.indexOf (p.gain), modulation.indexOf (p.pan),
                                   modulation.indexOf (p.unisonDetune), modulation.indexOf (p.unisonSpread),
                                   modulation.indexOf (p.unisonVoices) };
    }

    for (int k = 0; k < CONST::numEnvelopes; ++k)
    {
        const auto& e = *synth.envParams[(size_t) k];
        envTargets[(size_t) k] = { modulation.indexOf (e.attack), modulation.indexOf (e.decay),
                                   modulation.indexOf (e.sustain), modulation.indexOf (e.release) };
    }

    for (int k = 0; k < CONST::numLfos; ++k)
    {
        const auto& l = *synth.lfoParams[(size_t) k];
        lfoTargets[(size_t) k] = { modulation.indexOf (l.frequency), modulation.indexOf (l.depth),
                                   modulation.indexOf (l.phase) };
    }

    const auto& filterOne = *synth.filterParams[0];
    cutoffTarget = modulation.indexOf (filterOne.cutoff);
    resonanceTarget = modulation.indexOf (filterOne.resonance);
    driveTarget = modulation.indexOf (filterOne.drive);

    for (auto& envelope : envelopes)
        envelope.reset();

    voiceBuffer.clear();

    // "Custom" is the last choice, one past the last wave file.
    const auto customIndex = synth.getWaveLibrary().getCustomIndex();

    for (auto& slot : oscillatorSlots)
    {
        slot.setLibrary (&synth.getWaveLibrary());

        for (auto& osc : slot.oscillators)
            osc.customWaveIndex = customIndex;
    }
}

SynthVoice::~SynthVoice() = default;

// Jumps every smoother to its parameter's current normalised value with no ramp. Setting
// targetsMoving makes the next smoothAndConvertTargets run and store the new values as the last
// ones seen.
void SynthVoice::settleTargets() noexcept
{
    const auto& modTargets = synth.getModulation().getTargets();

    for (size_t i = 0; i < smoothers.size(); ++i)
    {
        smoothers.setCurrentAndTargetValue (i, modTargets[i]->getValue());
        smoothedTargets[i] = smoothers.getCurrentValue (i);
    }

    targetRanges.toLegalValues (smoothedTargets.data(), realTargets.data());
    targetsMoving = true;
}

// The smoothers must be reset to the new sample rate before settleTargets sets their values.
void SynthVoice::prepareToPlay (double sampleRate, int samplesPerBlock, int)
{
    // Start from where each control stands, so a voice's first note does not sweep every parameter
    // up from the bottom of its range.
    smoothers.reset (sampleRate, modulationRampSeconds);
    targetRanges.reset();
    settleTargets();

    for (auto& envelope : envelopes)
        envelope.setSampleRate (sampleRate);

    const juce::dsp::ProcessSpec spec { sampleRate, (juce::uint32) juce::jmax (1, samplesPerBlock), 2 };
    levelGain.prepare (spec);
    levelGain.setRampDurationSeconds (0.01);

    for (auto& lfo : lfos)
        lfo.sampleRate = sampleRate;

    for (auto& slot : oscillatorSlots)
        slot.setSampleRate ((float) sampleRate);

    filter.prepare (sampleRate);
    // -1 marks the filter settings as unknown, so the next update calls each filter setter for any
    // value other than -1.
    lastFilterSettings = { -1.0f, -1.0f, -1.0f };

    noteSmoother.reset (sampleRate, glideSeconds);
    // After the reset the pitch jumps straight to its target instead of gliding.
    noteSmoother.setCurrentAndTargetValue (noteSmoother.getTargetValue());

    isPrepared = true;
}

//==============================================================================
void SynthVoice::noteStarted()
{
    // findVoiceToSteal sorts voices by startOrder, oldest first.
    startOrder = ++notesStarted;
    sounding.store (true, std::memory_order_relaxed);
    const auto& note = getCurrentlyPlayingNote();
    // A 14-bit velocity divided by CONST::max14BitValue, so the highest velocity gives a level of
    // 1.
    level.setCurrentAndTargetValue (note.noteOnVelocity.as14BitInt() / (double) CONST::max14BitValue);
    noteSmoother.setTargetValue (note.initialNote + note.totalPitchbendInSemitones);

    if (! voiceStarted)
    {
        voiceStarted = true;

        // A fresh voice's LFOs start at phase 0 before the first update, so that the sources it
        // reads for the note's first values are those of phase 0 too (an update of no samples
        // advances no phase).
        for (auto& lfo : lfos)
            lfo.phase = 0.0;

        for (auto& envelope : envelopes)
            envelope.reset();

        // A zero-sample update computes the new note's targets and envelope parameters before
        // noteOn reads them.
        updateParamsBeforeRender (0);

        for (auto& envelope : envelopes)
            envelope.noteOn();

        filter.reset();
        return;
    }

    // A stolen voice: the envelopes restart from where they are; LFOs, filter and phases run on.
    for (auto& envelope : envelopes)
        envelope.noteOn();
}

// With tail-off, the envelopes release and the voice ends in finishSubBlock once every envelope is
// inactive. Without it, the voice is silenced and freed at once.
void SynthVoice::noteStopped (bool allowTailOff)
{
    if (allowTailOff)
    {
        for (auto& envelope : envelopes)
            envelope.noteOff();

        return;
    }

    for (auto& envelope : envelopes)
        envelope.reset();

    filter.reset();
    clearCurrentNote();
    voiceStarted = false;
    sounding.store (false, std::memory_order_relaxed);
}

// Pressure replaces the level immediately, with no ramp, on the same 0 to 1 scale as velocity.
void SynthVoice::notePressureChanged()
{
    level.setCurrentAndTargetValue (getCurrentlyPlayingNote().pressure.as14BitInt() / (double) CONST::max14BitValue);
}

void SynthVoice::notePitchbendChanged()
{
    const auto& note = getCurrentlyPlayingNote();
    noteSmoother.setTargetValue (note.initialNote + note.totalPitchbendInSemitones);
}

//==============================================================================
float SynthVoice::modulatedNormalised (int targetIndex, float base) const noexcept
{
    const auto& modulation = synth.getModulation();
    float target = base;

    for (size_t s = 0; s < sources.size(); ++s)
        target += modulation.getAmount (targetIndex, (int) s) * sources[s].load (std::memory_order_relaxed);

    return juce::jlimit (0.0f, 1.0f, target);
}

// The early return needs both conditions: no smoother still ramping, and either nothing
// re-evaluated or the freshly evaluated values equal to the last ones.
void SynthVoice::smoothAndConvertTargets (bool targetsEvaluated) noexcept
{
    // With every smoother at rest and no target moved, the smoothed and real values stand as they
    // are: a held note pays at most one comparison here.
    if (! targetsMoving
        && (! targetsEvaluated || std::equal (modulatedTargets.begin(), modulatedTargets.end(), lastModulatedTargets.begin())))
        return;

    const bool ramping = smoothers.setTargetValues (modulatedTargets.data());
    const float* current = smoothers.getCurrentValues();

    for (size_t i = 0; i < smoothers.size(); ++i)
        smoothedTargets[i] = juce::jlimit (0.0f, 1.0f, current[i]);

    std::copy (modulatedTargets.begin(), modulatedTargets.end(), lastModulatedTargets.begin());
    targetsMoving = ramping;
    targetRanges.toLegalValues (smoothedTargets.data(), realTargets.data());
}

// A parameter that is not a target returns its real value. The unsmoothed path returns a
// normalised value in [0, 1] built from the parameter's current value. The smoothed path returns
// the converted target value.
float SynthVoice::modulatedParam (juce::RangedAudioParameter* parameter, bool smoothed) noexcept
{
    const auto index = synth.getModulation().indexOf (parameter);

    if (index < 0)
        return ParameterValues::getReal (*parameter);

    if (! smoothed)
        return modulatedNormalised (index, parameter->getValue());

    return modulatedTarget (index);
}

//==============================================================================
void SynthVoice::setCustomBuffer (juce::AudioBuffer<float> cycle)
{
    // The cache builds the tables on the calling thread. The audio thread takes them in
    // installNewCustomTables.
    customHandOver.publish (synth.getCustomWaveCache().tablesFor (cycle));
}

// takeNewer returns null when nothing newer than the tables already held has been published. Only
// oscillators currently set to the custom wave rebuild their wavetable.
void SynthVoice::installNewCustomTables() noexcept
{
    const auto* newer = customHandOver.takeNewer (customTables);

    if (newer == nullptr)
        return;

    customTables = newer;

    for (auto& slot : oscillatorSlots)
        for (auto& osc : slot.oscillators)
        {
            osc.customTables = newer;

            if (osc.waveIndex == osc.customWaveIndex)
                osc.createCustomWavetable();
        }
}

// Work is done only when the slot's type changes. Within the slot, only oscillators whose wave
// differs are rebuilt.
void SynthVoice::setSlotWave (int slotIndex, int type) noexcept
{
    if (slotWaves[(size_t) slotIndex] == type)
        return;

    slotWaves[(size_t) slotIndex] = type;

    for (auto& osc : oscillatorSlots[(size_t) slotIndex].oscillators)
    {
        if (osc.waveIndex == type)
            continue;

        osc.waveIndex = type;

        if (type == osc.customWaveIndex)
            osc.createCustomWavetable();
        else
            osc.createWavetable();
    }
}

// Unrouted LFOs keep their last stored value; every consumer of sources multiplies it by an amount
// of zero.
void SynthVoice::updateSources() noexcept
{
    const auto& note = getCurrentlyPlayingNote();
    auto set = [this] (int source, float value) { sources[(size_t) source].store (value, std::memory_order_relaxed); };

    // An LFO that moves nothing is not worth its sine.
    const auto& modulation = synth.getModulation();

    for (int k = 0; k < CONST::numLfos; ++k)
        if (modulation.isRouted (ModulationStore::lfo1 + k))
            set (ModulationStore::lfo1 + k, lfos[(size_t) k].getCurrentValue());

    set (ModulationStore::mpeTimbre, (float) note.timbre.as14BitInt() / (float) CONST::max14BitValue);
    set (ModulationStore::mpePressure, (float) note.pressure.as14BitInt() / (float) CONST::max14BitValue);
    set (ModulationStore::mpeSlider, (float) note.pitchbend.as14BitInt() / (float) CONST::max14BitValue);
    set (ModulationStore::mpeStrike, (float) note.noteOnVelocity.as14BitInt() / (float) CONST::max14BitValue);
    set (ModulationStore::mpeLift, (float) note.noteOffVelocity.as14BitInt() / (float) CONST::max14BitValue);

    // Envelopes 1 to 3 feed the three modulation-envelope sources. Each call here advances its
    // envelope by one sample, which updateParamsBeforeRender counts toward the sub-block.
    for (int k = 0; k < 3; ++k)
        set (ModulationStore::modEnv1 + k, envelopes[(size_t) k + 1].getNextSample());
}

// Returns false only when there are no routes, the last evaluation also had none and the store's
// version is unchanged, meaning the bases have not moved. Only routed sources enter the kernel.
bool SynthVoice::evaluateTargets() noexcept
{
    // base + amount[0] * source[0] + amount[1] * source[1] + ..., kept within [0, 1], for all
    // targets at once as SIMD lanes (the same additions in the same order as one target at a time).
    const auto numTargets = modulatedTargets.size();
    const auto& modulation = synth.getModulation();

    // Without routes the targets are their bases: nothing to do while those stand.
    const bool unrouted = ! modulation.isAnyRouted();

    if (unrouted && evaluatedUnrouted && modulation.getVersion() == evaluatedVersion)
        return false;

    evaluatedUnrouted = unrouted;
    evaluatedVersion = modulation.getVersion();
    const float* amounts = modulation.getAmountsBySource();
    const float* routedAmounts[ModulationStore::numSources];
    float routedValues[ModulationStore::numSources];
    int numRouted = 0;

    for (size_t s = 0; s < sources.size(); ++s)
    {
        // A source with no amounts adds only zeros: skipped (every source value is finite).
        if (! modulation.isRouted ((int) s))
            continue;

        routedAmounts[numRouted] = amounts + s * numTargets;
        routedValues[numRouted] = sources[s].load (std::memory_order_relaxed);
        ++numRouted;
    }

    TargetKernels::evaluate (modulation.getBases(), routedAmounts, routedValues, numRouted, modulatedTargets.data(), numTargets);
    return true;
}

void SynthVoice::updateParamsBeforeRender (int numSamples) noexcept
{
    installNewCustomTables();
    updateSources();
    smoothAndConvertTargets (evaluateTargets());
    const auto& units = synth.getUnitSettings();

    // The modulation envelopes advance through the rest of the sub-block (the amplitude envelope
    // runs per sample later), side by side so that one envelope's steps do not wait on another's;
    // envelopes that hold their value have nothing to step.
    const bool holding = envelopes[1].isHolding() && envelopes[2].isHolding() && envelopes[3].isHolding();

    // Starts at 1 because updateSources has already taken one sample of each modulation envelope,
    // so a sub-block of 32 samples advances each by exactly 32.
    for (int i = 1; i < numSamples && ! holding; ++i)
    {
        envelopes[1].getNextSample();
        envelopes[2].getNextSample();
        envelopes[3].getNextSample();
    }

    for (int k = 0; k < CONST::numEnvelopes; ++k)
    {
        const auto& t = envTargets[(size_t) k];
        envelopes[(size_t) k].setParameters ({ modulatedTarget (t.attack), modulatedTarget (t.decay),
                                               modulatedTarget (t.sustain), modulatedTarget (t.release) });
    }

    for (auto& lfo : lfos)
        lfo.process (numSamples);

    for (int k = 0; k < CONST::numLfos; ++k)
    {
        auto& lfo = lfos[(size_t) k];
        const auto& t = lfoTargets[(size_t) k];

        lfo.wave = units.lfoWave[(size_t) k];
        lfo.frequency = modulatedTarget (t.frequency);
        // Dividing the phase target by two pi gives a fraction of a cycle; a target of pi gives
        // 0.5.
        lfo.phaseOffset = modulatedTarget (t.phase) / CONST::twoPi;
        lfo.depth = modulatedTarget (t.depth);
        lfo.bipolar = units.lfoBipolar[(size_t) k];
    }

    // Same pattern as the envelopes: one value is taken now and the remaining numSamples minus 1
    // steps are skipped, so the glide keeps time with the block.
    const auto pitch = noteSmoother.getNextValue();

    if (numSamples > 1)
        noteSmoother.skip (numSamples - 1);

    for (int k = 0; k < numSlots; ++k)
    {
        auto& slot = oscillatorSlots[(size_t) k];
        const auto& t = oscTargets[(size_t) k];

        const auto fine = modulatedTarget (t.detune);
        const auto semi = modulatedTarget (t.semi);
        setSlotWave (k, units.oscType[(size_t) k]);
        // The fine target counts hundredths of a semitone. Example: semi 7, fine 50 and pitch 60
        // give 67.5.
        slot.note = semi + fine / 100.0f + (float) pitch;
        slot.isOn = units.oscOn[(size_t) k];
        slot.pan = modulatedTarget (t.pan);
        const auto decibels = modulatedTarget (t.gain);

        // Conversion runs only when the decibel value changes. At -100 dB or below the gain is 0.
        if (decibels != lastSlotDecibels[(size_t) k])
        {
            lastSlotDecibels[(size_t) k] = decibels;
            slot.gain = juce::Decibels::decibelsToGain (decibels, -100.0f);
        }
        // The cast drops any fraction, so a value of 3.9 gives 3 unison voices.
        slot.numVoices = (int) modulatedTarget (t.unisonVoices);
        slot.unisonSpread = modulatedTarget (t.unisonSpread);
        slot.unisonDetune = modulatedTarget (t.unisonDetune);
    }

    levelGain.setGainLinear ((float) level.getCurrentValue() * levelScale);

    filter.setEnabled (units.filterOn);

    // Each setter costs a transcendental function: call them only for changed values.
    const auto cutoff = modulatedTarget (cutoffTarget);
    const auto resonance = modulatedTarget (resonanceTarget);
    const auto drive = modulatedTarget (driveTarget);

    if (cutoff != lastFilterSettings[0])  filter.setCutoffFrequencyHz (cutoff);
    if (resonance != lastFilterSettings[1]) filter.setResonance (resonance);
    if (drive != lastFilterSettings[2])   filter.setDrive (drive);

    lastFilterSettings = { cutoff, resonance, drive };
}

//==============================================================================
void SynthVoice::renderSubBlockSources (int chunk) noexcept
{
    auto* left = voiceBuffer.getWritePointer (0);
    auto* right = voiceBuffer.getWritePointer (1);
    juce::FloatVectorOperations::clear (left, chunk);
    juce::FloatVectorOperations::clear (right, chunk);

    updateParamsBeforeRender (chunk);

    static_assert (numSlots <= MultiVoiceOscillator::maxBatch, "a voice prepares its slots in one batch");
    MultiVoiceOscillator::prepareAll (oscillatorSlots.data(), numSlots);

    for (auto& slot : oscillatorSlots)
        slot.render (left, right, chunk);

    auto block = juce::dsp::AudioBlock<float> (voiceBuffer).getSubBlock (0, (size_t) chunk);
    levelGain.process (juce::dsp::ProcessContextReplacing<float> (block));
}

// Returns false once every envelope is inactive. The voice is then freed, and the caller stops
// rendering it for the rest of the block.
bool SynthVoice::finishSubBlock (juce::AudioBuffer<float>& output, int startSample, int chunk) noexcept
{
    envelopes[0].applyEnvelopeToBuffer (voiceBuffer, 0, chunk);

    // A mono output receives half of each channel; an output with no channels receives nothing.
    if (output.getNumChannels() == 1)
    {
        output.addFrom (0, startSample, voiceBuffer, 0, 0, chunk, 0.5f);
        output.addFrom (0, startSample, voiceBuffer, 1, 0, chunk, 0.5f);
    }
    else if (output.getNumChannels() >= 2)
    {
        output.addFrom (0, startSample, voiceBuffer, 0, 0, chunk);
        output.addFrom (1, startSample, voiceBuffer, 1, 0, chunk);
    }

    // Smoothers at rest have nothing to skip. A ramp that ends here leaves targetsMoving set, so
    // the next update converts its final values.
    if (targetsMoving)
        smoothers.skip (chunk);

    if (std::none_of (envelopes.begin(), envelopes.end(), [] (const Envelope& e) { return e.isActive(); }))
    {
        // Every envelope has finished: the voice is free. What is left of the block is silent.
        clearCurrentNote();
        voiceStarted = false;
        sounding.store (false, std::memory_order_relaxed);
        return false;
    }

    return true;
}

// The path for a voice rendered by itself: the same steps as Synth::renderNextSubBlock, with only
// this voice's filter run between them.
void SynthVoice::renderNextBlock (juce::AudioBuffer<float>& output, int startSample, int numSamples)
{
    if (! isPrepared || numSamples <= 0)
        return;

    while (numSamples > 0)
    {
        const int chunk = juce::jmin (numSamples, subBlockSize);
        renderSubBlockSources (chunk);
        filter.process (voiceBuffer.getWritePointer (0), voiceBuffer.getWritePointer (1), chunk);

        if (! finishSubBlock (output, startSample, chunk))
            return;

        startSample += chunk;
        numSamples -= chunk;
    }
}
