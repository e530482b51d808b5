#pragma once

#include <atomic>

#include <juce_audio_processors/juce_audio_processors.h>

#include "core/Constants.h"
#include "engine/CustomWaveHandOver.h"
#include "engine/ModulationStore.h"
#include "engine/MpeNoteTracker.h"
#include "engine/WaveLibrary.h"

#include <array>
#include <memory>
#include <vector>

class SynthVoice;

/** The polyphonic MPE synthesiser: JUCE's MPE voice handling fed by a note tracker of its own that
    never allocates, sixteen voices, the parameter bundles the voices read and the store of
    modulation amounts. Built and destroyed on the message thread; renders on the audio thread. */
class Synth : public juce::MPESynthesiser
{
public:
    static constexpr int numVoices = 16;

    struct OscParams
    {
        OscParams (juce::AudioProcessorValueTreeState&, int unit);
        juce::RangedAudioParameter *type, *detune, *semi, *gain, *pan,
                                   *unisonVoices, *unisonDetune, *unisonSpread, *bypass;
    };

    struct ENVParams
    {
        ENVParams (juce::AudioProcessorValueTreeState&, int unit);
        juce::RangedAudioParameter *attack, *decay, *sustain, *release;
    };

    struct FilterParams
    {
        FilterParams (juce::AudioProcessorValueTreeState&, int unit);
        juce::RangedAudioParameter *bypass, *cutoff, *resonance, *drive;
    };

    struct LFOParams
    {
        LFOParams (juce::AudioProcessorValueTreeState&, int unit);
        juce::RangedAudioParameter *frequency, *depth, *wave, *phase, *polarity;
    };

    Synth (juce::AudioProcessorValueTreeState& apvts, std::shared_ptr<const WaveLibrary> library);
    ~Synth() override;

    /** JUCE's choice of voice to steal, made without allocating: the base class rebuilds a list on
        the heap for every steal, on the audio thread. Same rules, same order. */
    juce::MPESynthesiserVoice* findVoiceToSteal (juce::MPENote noteToStealVoiceFor = juce::MPENote()) const override;

    /** The MPE configuration, given to the note tracker that plays the voices (message thread, while
        audio is stopped). They hide JUCE's functions of the same names, whose instrument only keeps
        the configuration: notes never reach it, since its list of notes allocates. */
    void setZoneLayout (juce::MPEZoneLayout newLayout);
    void enableLegacyMode (int pitchbendRange = 2, juce::Range<int> channelRange = juce::Range<int> (1, 17));
    void setPressureTrackingMode (TrackingMode modeToUse);
    void setPitchbendTrackingMode (TrackingMode modeToUse);
    void setTimbreTrackingMode (TrackingMode modeToUse);

    /** Audio thread: gives the note tracker new zones and bend ranges (releasing its notes, as a
        controller's MCM does). The tracker's layout is what plays; JUCE's instrument is left as it
        was configured, since its lock and listeners belong to the message side. */
    void useZoneLayout (const juce::MPEZoneLayout& layout) noexcept  { noteTracker.setZoneLayout (layout); }

    /** The notes playing now, as the tracker holds them (for tests). */
    const MpeNoteTracker& getNoteTracker() const noexcept      { return noteTracker; }

    void turnOffAllVoices (bool allowTailOff) override;

    std::vector<std::unique_ptr<OscParams>> oscParams;
    std::vector<std::unique_ptr<FilterParams>> filterParams;
    std::vector<std::unique_ptr<LFOParams>> lfoParams;
    std::vector<std::unique_ptr<ENVParams>> envParams;

    std::vector<SynthVoice*> synthVoices;
    juce::AudioProcessorValueTreeState& apvts;

    /** The modulation amounts, the targets and their per-sub-block copies. */
    ModulationStore& getModulation() noexcept                  { return modulation; }
    const ModulationStore& getModulation() const noexcept      { return modulation; }

    /** The switches and choices the voices read, as they stood at the start of the current stretch
        of rendering (audio thread): reading them once spares every voice the conversions. */
    struct UnitSettings
    {
        std::array<int, CONST::numOscillators> oscType {};
        std::array<bool, CONST::numOscillators> oscOn {};
        std::array<int, CONST::numLfos> lfoWave {};
        std::array<bool, CONST::numLfos> lfoBipolar {};
        bool filterOn = false;
    };

    const UnitSettings& getUnitSettings() const noexcept      { return unitSettings; }

    /** Takes the parameters and amounts as they stand now (audio thread, at the start of a host
        block, so that notes starting at its first sample see them too). */
    void readParameters() noexcept;

    /** Asks that voices without a note take the parameters as they stand when the next block
        starts, instead of gliding from where their last note left them: after a whole new sound
        (a preset, a program, a state), the next note sounds as it does when that sound was there
        before playing started. Any thread; the voices settle on the audio thread. */
    void settleIdleVoices() noexcept                         { settleRequested.store (true, std::memory_order_release); }

    const WaveLibrary& getWaveLibrary() const noexcept        { return *waveLibrary; }

    /** Builds the tables of a drawn cycle once for every voice that receives it (message thread). */
    CustomWaveCache& getCustomWaveCache() noexcept            { return customWaveCache; }

protected:
    void handleMidiEvent (const juce::MidiMessage&) override;
    void renderNextSubBlock (juce::AudioBuffer<float>& output, int startSample, int numSamples) override;
    using juce::MPESynthesiser::renderNextSubBlock;

private:
    /** Reads the targets' values and the switches and choices (audio thread). */
    void readSettings() noexcept;

    std::shared_ptr<const WaveLibrary> waveLibrary;
    ModulationStore modulation;
    MpeNoteTracker noteTracker;
    UnitSettings unitSettings;            // audio thread
    CustomWaveCache customWaveCache;
    std::atomic<bool> settleRequested { false };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Synth)
};
