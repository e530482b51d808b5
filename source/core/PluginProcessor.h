#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "core/BlockSnapshot.h"
#include "core/Constants.h"
#include "core/DrawnWave.h"
#include "core/StateExtras.h"
#include "core/ModulationRoutes.h"
#include "core/MpeSettings.h"
#include "core/WindowNoteQueue.h"
#include "engine/Synth.h"
#include "engine/SynthVoice.h"
#include "engine/WaveLibrary.h"

#include <array>
#include <memory>
#include <atomic>
#include <mutex>

class EditHistory;
class PresetCatalogue;

/** The plug-in: owns the parameter tree, the MPE synthesiser and its voices, renders each block by
    handing the output and the MIDI to the synthesiser, and saves and restores the whole sound: the
    parameters, the modulation routes and the drawn waveform.

    Constructed and destroyed on the message thread; processBlock runs on the audio thread. */
class OstrelSynthAudioProcessor : public juce::AudioProcessor,
                                  public juce::AudioProcessorValueTreeState::Listener,
                                  public juce::ValueTree::Listener
{
public:
    using ParameterList = std::vector<std::unique_ptr<juce::RangedAudioParameter>>;

    /** Plays the waves of the machine-wide "Waveform Files" folder. */
    OstrelSynthAudioProcessor();

    /** Plays the waves of another folder (tests and the command-line renderer use this). Every
        processor of the process reading the same folder plays from one shared library. */
    explicit OstrelSynthAudioProcessor (const juce::File& waveFolder);

    /** Plays the waves of a library already loaded. */
    explicit OstrelSynthAudioProcessor (std::shared_ptr<const WaveLibrary> library);

    ~OstrelSynthAudioProcessor() override;

    const juce::String getName() const override;
    void prepareToPlay (double sampleRate, int samplesPerBlock) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    using juce::AudioProcessor::processBlock;
    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    bool supportsMPE() const override;
    bool isMidiEffect() const override;
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;
    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int) override;
    const juce::String getProgramName (int) override;
    void changeProgramName (int, const juce::String&) override;
    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    /** setStateInformation, saying whether the data was a state of this product and was restored
        (false: nothing changed). The data is parsed once. */
    bool restoreState (const void* data, int sizeInBytes);

    /** What a restore replaces: a host's state is everything; a preset is the sound only, and
        leaves the MPE Enabled switch as it is. */
    enum class SoundScope { wholeState, soundOnly };

    /** The whole sound as a "Parameters" element: the 81 parameters, the modulation routes, the
        drawn cycle and its drawing, and the waves by name. What a state and a preset hold. */
    std::unique_ptr<juce::XmlElement> createSoundXml();

    /** Restores a sound from such an element (already read by the hardened reader); false, with
        nothing changed, when it is not one. Any thread but the audio thread. */
    bool restoreSound (const juce::XmlElement& root, SoundScope scope);

    /** A wave a restored sound named that this machine's folder lacks: its path, and the choice
        index the oscillator kept instead. Empty once the oscillator plays another choice. */
    struct MissingWave
    {
        juce::String path;
        int index = -1;
    };

    MissingWave getMissingWave (int oscillator) const;

    /** The wave-type choice index of each oscillator now. */
    std::array<int, CONST::numOscillators> getWaveIndices() const;

    /** The preset the sound came from: what the window shows and a saved session remembers. */
    struct PresetOrigin
    {
        juce::String name;       // empty: the sound came from no preset
        bool factory = true;
        juce::String identity;   // factory: the name; user: the path inside the user folder
    };

    /** Loads a preset's sound (a "Parameters" element, read by the preset reader): everything but
        how this instance takes MPE. The sound is then that preset's, unchanged. program is the
        factory program it is, or -1. Any thread but the audio thread. */
    bool loadPreset (const juce::XmlElement& sound, const PresetOrigin& origin, int program = -1);

    /** Loads the factory preset with this program number; false when there is none. */
    bool loadFactoryPreset (int program);

    PresetOrigin getPresetOrigin() const;

private:
    /** What the sound is compared with to tell whether it changed since its preset was loaded. */
    struct SoundPrint
    {
        std::vector<float> values;                        // every parameter but MPE Enabled, normalised
        std::shared_ptr<const juce::XmlElement> extras;   // routes, drawn cycle, drawing

        bool operator== (const SoundPrint&) const;
    };

public:
    /** Which preset the sound came from and what it was then: what undoing a preset load puts
        back along with the sound. */
    struct PresetMark
    {
        PresetOrigin origin;
        SoundPrint print;
        bool savedModified = false;
        int program = -1;
    };

    PresetMark getPresetMark() const;
    void setPresetMark (const PresetMark&);

    /** The routes, the drawn cycle and the drawing now, and putting such a set back (the open
        panels hear of it through soundRestored). */
    StateExtras currentExtras();
    void applyExtras (const StateExtras&);

    /** restoreSound as an edit of the user's: every parameter is set inside a begin/end gesture,
        so that a host records the change, and ends at exactly the normalised value given for it
        (one per parameter, in getParameters' order), which a value read back from text may not. */
    bool restoreSoundAsEdit (const juce::XmlElement& root, const std::vector<float>& exactValues);

    /** Every parameter's normalised value, in getParameters' order. */
    std::vector<float> getParameterValues() const;

    /** The undo and redo history of the edits made in the window. Message thread. */
    EditHistory& getEditHistory() noexcept  { return *editHistory; }

    /** The presets the window browses and the browser's filter, kept while the window is closed.
        Message thread. */
    PresetCatalogue& getPresetCatalogue() noexcept  { return *presetCatalogue; }

    /** Says the sound is now this preset's, unchanged (after saving it as that preset). */
    void markSavedAs (const PresetOrigin& origin)  { setPresetOrigin (origin, false, -1); }

    /** True when the sound differs from the preset as it was loaded (or the session saved it so). */
    bool isPresetModified();

    /** The preset's name, with " *" when the sound was changed since: "Warm Pad *". Empty when the
        sound came from no preset. */
    juce::String getPresetDisplayName();
    bool isBusesLayoutSupported (const BusesLayout&) const override;
    void parameterChanged (const juce::String&, float) override;

    /** The catalogue of all 81 parameters, in host order. */
    juce::AudioProcessorValueTreeState::ParameterLayout createParams();
    void createEnvParams (ParameterList& params, int unit);
    void createOscParams (ParameterList& params);
    void createLFOParams (ParameterList& params);

    const WaveLibrary& getWaveLibrary() const noexcept  { return *waveLibrary; }

private:
    std::shared_ptr<const WaveLibrary> waveLibrary;   // before apvts: the choice list comes from it

public:
    juce::AudioProcessorValueTreeState apvts;
    BlockSnapshot lastBlock;
    Synth synth;
    std::vector<SynthVoice*> voices;

    /** The modulation matrix's rows and the drawn waveform; they outlive the editor and are saved. */
    ModulationRoutes modulationRoutes;
    DrawnWave drawnWave;

    /** Tells open panels, asynchronously, that a restored state replaced the routes and the drawing. */
    juce::ChangeBroadcaster soundRestored;

    /** Notes the window plays (its keyboard, the computer's keys), merged into the next block. */
    WindowNoteQueue windowNotes;

    /** How this instance takes MPE. Set from the window, a restored session or the renderer (any
        thread but the audio thread); the audio thread takes it at the start of its next block. A
        controller's MCM and RPN messages change it too, and getMpeSettings then says so. */
    void setMpeSettings (const MpeSettings&);
    MpeSettings getMpeSettings() const noexcept;

private:
    SoundPrint printSound();
    void setExtras (const StateExtras&);
    void restoreOrigin (const juce::XmlElement& root);
    void setPresetOrigin (const PresetOrigin&, bool savedModified, int program);

    mutable std::mutex presetLock;
    PresetOrigin presetOrigin;
    SoundPrint presetPrint;
    bool presetSavedModified = false;
    int currentProgram = -1;   // -1: no factory program was chosen

    /** The audio thread's side of the MPE settings: applies a requested change, then publishes what
        the synthesiser plays, a controller's changes included. */
    void takeMpeSettings() noexcept;
    void publishMpeSettings() noexcept;

    static constexpr std::uint32_t mpeRequestFlag = 0x80000000u;
    std::atomic<std::uint32_t> requestedMpe { 0 };                    // 0: no change waits
    std::atomic<std::uint32_t> activeMpe { MpeSettings().pack() };
    juce::MidiBuffer mergedMidi;   // audio thread: the host's MIDI with the window's notes

    mutable std::mutex missingWavesLock;
    std::array<MissingWave, CONST::numOscillators> missingWaves;
    std::array<juce::RangedAudioParameter*, CONST::numOscillators> waveParameters {};   // each oscillator's wave choice

    std::unique_ptr<PresetCatalogue> presetCatalogue;
    std::unique_ptr<EditHistory> editHistory;   // last: it listens to the parameters

    JUCE_DECLARE_WEAK_REFERENCEABLE (OstrelSynthAudioProcessor)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OstrelSynthAudioProcessor)
};
