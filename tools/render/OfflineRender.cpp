#include "OfflineRender.h"
#include "InputFile.h"
#include "MidiFileReader.h"
#include "OutputFile.h"

#include "core/Constants.h"
#include "core/FileChecks.h"
#include "core/ParameterText.h"
#include "core/ParameterValues.h"
#include "core/PluginProcessor.h"
#include "core/StateReader.h"
#include "core/WaveFolder.h"
#include "core/WaveTypeParameter.h"
#include "engine/WaveFileReader.h"
#include "presets/PresetLibrary.h"
#include "presets/PresetLookup.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <cmath>
#include <iostream>
#include <ctime>
#include <optional>

namespace OfflineRender
{
namespace
{
constexpr double maxReleaseTail = 30.0;

juce::Result fail (const juce::String& message) { return juce::Result::fail (message); }

/** The largest MIDI file read: far beyond any real one, and bounded so a hostile one is not read
    without end. */
constexpr juce::int64 maxMidiFileBytes = 200 * 1024 * 1024;

/** The largest --custom cycle read from a pipe, which is read whole before it is decoded (a
    regular file is decoded from disk, reading only the cycle). The longest cycle the reader takes,
    a marked frame of 65536 samples in the first of 64 channels of 64-bit samples, ends within
    32 MB; twice that leaves room for the header and metadata. */
constexpr juce::int64 maxPipedCycleBytes = 64 * 1024 * 1024;

/** Reads a whole input: a regular file, or a pipe or FIFO, which is given up when it stays silent
    (see InputFile); anything larger than the limit is refused, as is a device such as /dev/zero. */
juce::Result readInput (const juce::File& file, const juce::String& what, juce::int64 maxBytes, juce::MemoryBlock& data)
{
    if (auto r = InputFile::read (file, maxBytes, data); r.failed())
        return fail ("cannot read " + what + file.getFullPathName() + ": " + r.getErrorMessage());

    return juce::Result::ok();
}

/** Every event of every track, in seconds, in time order. */
juce::Result readMidi (const juce::File& file, juce::MidiMessageSequence& events)
{
    juce::MemoryBlock data;

    if (auto r = readInput (file, {}, maxMidiFileBytes, data); r.failed())
        return r;

    if (auto r = MidiFileReader::read (data.getData(), data.getSize(), events); r.failed())
        return fail (file.getFullPathName() + ": " + r.getErrorMessage());

    return juce::Result::ok();
}

juce::Result applyState (OstrelSynthAudioProcessor& processor, const juce::File& file)
{
    juce::MemoryBlock data;

    if (auto r = readInput (file, "state file ", StateReader::maxStateBytes, data); r.failed())
        return r;

    if (! processor.restoreState (data.getData(), (int) data.getSize()))
        return fail ("state file " + file.getFullPathName() + " is not an OstrelSynth state: the processor would ignore it");

    return juce::Result::ok();
}

/** A value as this tool prints it, in the parameter list and in its messages: six significant
    digits. */
juce::String printed (float value)
{
    return juce::String (value);
}

/** The value --set gives a parameter, or nothing when its range does not hold it. A range holds
    both its ends, and each end also as printed: 2 pi shows as 6.28319, a little above the float
    the range ends at, and 0.001 as typed lies a little below the float 0.001f; both are that end. */
std::optional<double> valueInRange (const juce::NormalisableRange<float>& range, double value)
{
    const auto lowest = std::min ((double) range.start, printed (range.start).getDoubleValue());
    const auto highest = std::max ((double) range.end, printed (range.end).getDoubleValue());

    if (value < lowest || value > highest)
        return std::nullopt;

    return juce::jlimit ((double) range.start, (double) range.end, value);
}

/** A waveform folder that is missing or cannot be listed would leave every wave choice silent. */
juce::Result checkWaveFolder (const RenderOptions& options)
{
    const auto folder = options.waveFolder.value_or (WaveFolder::defaultLocation());

    if (! folder.isDirectory())
    {
        // The machine-wide folder may be missing: then only "Custom" is offered, as in the app.
        if (! options.waveFolder.has_value())
            return juce::Result::ok();

        return fail ("waveform folder " + folder.getFullPathName() + " does not exist");
    }

    if (! FileChecks::canListFolder (folder))
        return fail ("waveform folder " + folder.getFullPathName() + " cannot be read");

    return juce::Result::ok();
}

juce::Result applySetting (OstrelSynthAudioProcessor& processor, const RenderOptions::Setting& setting)
{
    auto* parameter = processor.apvts.getParameter (setting.parameterId);

    if (parameter == nullptr)
        return fail ("unknown parameter ID " + setting.parameterId);

    const auto& range = parameter->getNormalisableRange();
    double value = 0.0;

    if (auto* choice = dynamic_cast<juce::AudioParameterChoice*> (parameter))
    {
        // "Custom", the last choice of a wave type, always names the drawn cycle, even when a wave
        // file of that name comes earlier in the list.
        const auto isWaveType = dynamic_cast<WaveTypeParameter*> (parameter) != nullptr;
        const auto named = isWaveType && setting.value.equalsIgnoreCase ("Custom")
                               ? (int) choice->convertFrom0to1 (static_cast<juce::AudioProcessorParameter*> (choice)->getValueForText (setting.value))
                               : choice->choices.indexOf (setting.value, true);

        if (named >= 0)
            value = named;
        else if (! ParameterText::parseFiniteNumber (setting.value, value) || value != std::floor (value))
            return fail ("no choice " + setting.value.quoted() + " for " + setting.parameterId
                         + " (choices: " + choice->choices.joinIntoString (", ") + ")");
    }
    else if (dynamic_cast<juce::AudioParameterBool*> (parameter) != nullptr)
    {
        const auto text = setting.value.toLowerCase();

        if (text == "on" || text == "true") value = 1.0;
        else if (text == "off" || text == "false") value = 0.0;
        else if (! ParameterText::parseFiniteNumber (text, value) || (value != 0.0 && value != 1.0))
            return fail ("value " + setting.value + " for " + setting.parameterId + " must be 0, 1, on or off");
    }
    else if (! ParameterText::parseFiniteNumber (setting.value, value))
    {
        return fail ("value " + setting.value.quoted() + " for " + setting.parameterId + " is not a number");
    }

    const auto inRange = valueInRange (range, value);

    if (! inRange.has_value())
        return fail ("value " + setting.value + " for " + setting.parameterId + " is out of range ("
                     + printed (range.start) + " to " + printed (range.end) + ")");

    ParameterValues::setReal (*parameter, (float) *inRange);
    return juce::Result::ok();
}

juce::Result applyModulation (OstrelSynthAudioProcessor& processor, const RenderOptions::Modulation& mod)
{
    const auto source = ModulationStore::findSource (mod.source);

    if (source < 0)
        return fail ("unknown modulation source " + mod.source.quoted() + " (sources: "
                     + ModulationStore::getSourceNames().joinIntoString (", ") + ")");

    auto* target = processor.apvts.getParameter (mod.targetId);

    if (target == nullptr)
        return fail ("unknown parameter ID " + mod.targetId);

    if (! processor.synth.getModulation().setAmount (target, source, mod.amount))
        return fail (mod.targetId + " is not a modulation target");

    return juce::Result::ok();
}

juce::Result handOverCustomCycle (OstrelSynthAudioProcessor& processor, const juce::File& file)
{
    WaveFileReader reader;
    std::optional<std::vector<float>> cycle;

    // A regular file (or a missing one) goes to the reader as it is; anything else is read whole
    // first, which reads a pipe and refuses a device with its reason.
    if (! file.exists() || FileChecks::isRegularFile (file))
    {
        cycle = reader.readCycle (file);
    }
    else
    {
        juce::MemoryBlock data;

        if (auto r = readInput (file, "custom cycle ", maxPipedCycleBytes, data); r.failed())
            return r;

        cycle = reader.readCycle (data.getData(), data.getSize());
    }

    if (! cycle.has_value())
        return fail ("cannot read a cycle from " + file.getFullPathName());

    // Through the processor, so that a state saved afterwards holds the cycle.
    if (! processor.drawnWave.handOver (*cycle))
        return fail ("cannot use the cycle of " + file.getFullPathName());

    return juce::Result::ok();
}

std::unique_ptr<juce::AudioFormatWriter> openWriter (OutputFile& file, const RenderOptions& options, int channels)
{
    auto stream = file.createStream();

    const int bits = options.bits == "16" ? 16 : options.bits == "24" ? 24 : 32;
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (stream.get(), options.sampleRate, (unsigned int) channels, bits, {}, 0));

    if (writer != nullptr)
        stream.release();   // the writer owns it now

    return writer;
}

bool anyVoiceActive (const OstrelSynthAudioProcessor& processor)
{
    return std::any_of (processor.voices.begin(), processor.voices.end(), [] (const SynthVoice* v) { return v->isActive(); });
}

double processCpuSeconds()
{
    return (double) std::clock() / CLOCKS_PER_SEC;
}

std::unique_ptr<OstrelSynthAudioProcessor> createProcessor (const RenderOptions& options)
{
    return options.waveFolder.has_value() ? std::make_unique<OstrelSynthAudioProcessor> (*options.waveFolder)
                                          : std::make_unique<OstrelSynthAudioProcessor>();
}
} // namespace

juce::File presetFolderOf (const RenderOptions& options)
{
    return options.presetFolder.value_or (PresetLibrary::defaultUserFolder());
}

juce::Result listParameters (const RenderOptions& options, juce::String& listing)
{
    if (auto r = checkWaveFolder (options); r.failed())
        return r;

    auto processor = createProcessor (options);

    for (auto* parameter : processor->getParameters())
    {
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
        {
            const auto& range = ranged->getNormalisableRange();
            listing << ranged->getParameterID() << "\t" << ranged->getName (100) << "\t" << printed (range.start) << "\t"
                    << printed (range.end) << "\t" << printed (range.convertFrom0to1 (ranged->getDefaultValue())) << "\n";
        }
    }

    return juce::Result::ok();
}

juce::Result run (const RenderOptions& options, Summary& summary, const std::function<void (double)>& progress)
{
    const auto started = juce::Time::getMillisecondCounterHiRes();

    juce::MidiMessageSequence events;

    if (auto r = readMidi (options.input, events); r.failed())
        return r;

    if (auto r = checkWaveFolder (options); r.failed())
        return r;

    // Both outputs are opened before any work, so a path that cannot be written fails at once.
    // Each is written beside its target under a hidden name; the targets are replaced only once
    // both are complete on disk.
    const auto parent = options.output.getParentDirectory();

    if (! parent.isDirectory())
        return fail ("cannot write " + options.output.getFullPathName() + ": folder " + parent.getFullPathName() + " does not exist");

    OutputFile audioFile (options.output);
    std::unique_ptr<OutputFile> stateFile;

    if (auto r = audioFile.open(); r.failed())
        return r;

    std::unique_ptr<OutputFile> presetFile;

    if (options.savePresetFile.has_value())
    {
        if (! options.savePresetFile->getParentDirectory().isDirectory())
            return fail ("cannot write " + options.savePresetFile->getFullPathName() + ": its folder does not exist");

        presetFile = std::make_unique<OutputFile> (*options.savePresetFile);

        if (auto r = presetFile->open(); r.failed())
            return r;
    }

    if (options.saveStateFile.has_value())
    {
        if (! options.saveStateFile->getParentDirectory().isDirectory())
            return fail ("cannot write " + options.saveStateFile->getFullPathName() + ": its folder does not exist");

        stateFile = std::make_unique<OutputFile> (*options.saveStateFile);

        if (auto r = stateFile->open(); r.failed())
            return r;
    }

    auto processor = createProcessor (options);
    const int channels = options.mono ? 1 : 2;

    if (options.mono)
    {
        auto layout = processor->getBusesLayout();
        layout.outputBuses.getReference (0) = juce::AudioChannelSet::mono();

        if (! processor->setBusesLayout (layout))
            return fail ("the processor refused a mono output");
    }

    if (options.stateFile.has_value())
        if (auto r = applyState (*processor, *options.stateFile); r.failed())
            return r;

    if (options.preset.has_value())
    {
        juce::String warning;

        if (auto r = PresetLookup::load (*processor, *options.preset, presetFolderOf (options), &warning); r.failed())
            return r;

        if (warning.isNotEmpty())
            std::cerr << "ostrel-render: warning: " << warning << std::endl;
    }

    for (const auto& setting : options.settings)
        if (auto r = applySetting (*processor, setting); r.failed())
            return r;

    for (const auto& mod : options.modulations)
        if (auto r = applyModulation (*processor, mod); r.failed())
            return r;

    if (options.bendRange.has_value() || options.managerBendRange.has_value() || options.zone.has_value())
    {
        auto mpe = processor->getMpeSettings();
        MpeSettings::Zone zone;

        if (options.zone.has_value() && MpeSettings::parseZone (*options.zone, zone))
            mpe = MpeSettings::withZone (zone, mpe);

        mpe.perNoteBendRange = options.bendRange.value_or (mpe.perNoteBendRange);
        mpe.managerBendRange = options.managerBendRange.value_or (mpe.managerBendRange);
        processor->setMpeSettings (mpe);
    }

    if (options.customCycle.has_value())
        if (auto r = handOverCustomCycle (*processor, *options.customCycle); r.failed())
            return r;

    auto writer = openWriter (audioFile, options, channels);

    if (writer == nullptr)
        return fail ("cannot write " + options.output.getFullPathName());

    // Render.
    const auto rate = options.sampleRate;
    const auto block = options.blockSize;
    processor->setRateAndBufferSizeDetails (rate, block);
    processor->prepareToPlay (rate, block);

    const auto lastEventSample = (juce::int64) std::ceil ((events.getNumEvents() > 0 ? events.getEndTime() : 0.0) * rate);
    const auto tailEnd = options.tailSeconds.has_value() ? lastEventSample + (juce::int64) std::llround (*options.tailSeconds * rate)
                                                         : lastEventSample + (juce::int64) (maxReleaseTail * rate);
    const auto expectedEnd = options.tailSeconds.has_value() ? tailEnd : lastEventSample + (juce::int64) rate;

    juce::AudioBuffer<float> buffer (channels, block);
    juce::MidiBuffer midi;
    int nextEvent = 0;
    juce::int64 position = 0;
    const auto cpuAtStart = processCpuSeconds();

    while (position < tailEnd)
    {
        const auto length = (int) std::min<juce::int64> (block, tailEnd - position);
        buffer.setSize (channels, length, false, false, true);
        midi.clear();

        for (; nextEvent < events.getNumEvents(); ++nextEvent)
        {
            const auto& message = events.getEventPointer (nextEvent)->message;
            const auto at = (juce::int64) std::llround (message.getTimeStamp() * rate);

            if (at >= position + length)
                break;

            if (! message.isMetaEvent())
                midi.addEvent (message, (int) std::max<juce::int64> (0, at - position));
        }

        processor->processBlock (buffer, midi);

        if (position == 0)
            summary.secondsToFirstBlock = (juce::Time::getMillisecondCounterHiRes() - started) / 1000.0;

        if (! writer->writeFromAudioSampleBuffer (buffer, 0, length))
            return audioFile.finish();   // the reason the write failed

        position += length;

        if (progress != nullptr)
            progress (juce::jlimit (0.0, 1.0, (double) position / (double) std::max<juce::int64> (1, expectedEnd)));

        if (! options.tailSeconds.has_value() && position >= lastEventSample && nextEvent >= events.getNumEvents()
            && ! anyVoiceActive (*processor))
            break;
    }

    summary.cpuSeconds = processCpuSeconds() - cpuAtStart;
    summary.audioSeconds = (double) position / rate;
    writer.reset();   // completes the WAV header

    if (auto r = audioFile.finish(); r.failed())
        return r;

    if (stateFile != nullptr)
    {
        juce::MemoryBlock state;
        processor->getStateInformation (state);

        if (auto stream = stateFile->createStream())
            stream->write (state.getData(), state.getSize());

        if (auto r = stateFile->finish(); r.failed())
            return r;
    }

    if (presetFile != nullptr)
    {
        const auto sound = processor->createSoundXml();
        PresetInfo info { options.presetName, options.presetCategory, options.presetAuthor, options.presetDescription, {} };
        info.tags.addTokens (options.presetTags, ",", {});
        info.tags.trim();
        info.tags.removeEmptyStrings();
        const auto text = PresetFormat::write (*sound, info);

        if (auto stream = presetFile->createStream())
            stream->write (text.toRawUTF8(), text.getNumBytesAsUTF8());

        if (auto r = presetFile->finish(); r.failed())
            return r;
    }

    // Every output is complete: only now do they replace what the targets held.
    if (auto r = audioFile.commit(); r.failed())
        return r;

    if (presetFile != nullptr)
        if (auto r = presetFile->commit(); r.failed())
            return r;

    if (stateFile != nullptr)
        if (auto r = stateFile->commit(); r.failed())
            return r;

    return juce::Result::ok();
}
} // namespace OfflineRender
