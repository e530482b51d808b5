/*
 * Exercises MpeSettings on its own and inside the processor. The first two tests cover the zone
 * presets made by withZone, clamping by limited, tolerant reading of XML and zone names, and round
 * trips through a JUCE MPE zone layout, a packed word and XML. The fixture tests build processors
 * on a temporary wave folder that holds one sine cycle. They check that settings persist in a
 * session but are not changed by factory presets, that the bend range scales pitch, that RPN and
 * MCM messages from a controller land in the settings, and that notes pushed to windowNotes sound
 * and stop. The last test drives WindowNoteQueue directly.
 */
#include <gtest/gtest.h>

#include "SignalMeasures.h"
#include "TestHelpers.h"
#include "core/MpeSettings.h"
#include "core/PluginProcessor.h"
#include "presets/FactoryPresets.h"

TEST (MpeSettings, ZonesTheMenuOffers)
{
    // Each case pairs a menu zone with the member channel counts withZone must give it: all 15
    // channels to one side, or 7 and 7 for both.
    struct Case { MpeSettings::Zone zone; int lower, upper; };

    for (const auto& c : { Case { MpeSettings::Zone::lower, 15, 0 }, Case { MpeSettings::Zone::upper, 0, 15 },
                           Case { MpeSettings::Zone::both, 7, 7 } })
    {
        MpeSettings ranges;
        // The bend ranges are set away from their defaults, so the test shows that withZone keeps
        // the ranges it is given instead of resetting them.
        ranges.perNoteBendRange = 12;
        ranges.managerBendRange = 0;
        const auto s = MpeSettings::withZone (c.zone, ranges);
        EXPECT_EQ (s.lowerMemberChannels, c.lower);
        EXPECT_EQ (s.upperMemberChannels, c.upper);
        EXPECT_EQ (s.getZone(), c.zone);
        EXPECT_EQ (s.perNoteBendRange, 12);
        EXPECT_EQ (s.managerBendRange, 0);

        // Through a layout, a packed word and XML, they come back the same.
        EXPECT_EQ (MpeSettings::fromLayout (s.toLayout()), s);
        EXPECT_EQ (MpeSettings::unpack (s.pack()), s);
        EXPECT_EQ (MpeSettings::fromXml (*s.toXml()), s);
    }

    // This is built from default ranges, so the layout also shows the defaults of 48 and 2
    // semitones. With 7 member channels each, the lower zone's master is channel 1 and its members
    // run from 2 to 8. The upper zone's master is channel 16 and its members run from 15 down to
    // 9.
    const auto layout = MpeSettings::withZone (MpeSettings::Zone::both, MpeSettings()).toLayout();
    EXPECT_EQ (layout.getLowerZone().getLastMemberChannel(), 8);
    EXPECT_EQ (layout.getUpperZone().getLastMemberChannel(), 9);
    EXPECT_EQ (layout.getLowerZone().perNotePitchbendRange, 48);
    EXPECT_EQ (layout.getUpperZone().masterPitchbendRange, 2);
}

TEST (MpeSettings, OutOfRangeAndMalformedValuesAreHeldOrIgnored)
{
    // Every field is out of range. limited clamps lower to 15 and leaves the upper zone nothing.
    // It raises the per-note range to its minimum of 1 and cuts the manager range to its maximum
    // of 96.
    MpeSettings wild;
    wild.lowerMemberChannels = 20;
    wild.upperMemberChannels = 9;
    wild.perNoteBendRange = 0;
    wild.managerBendRange = 200;
    const auto held = wild.limited();
    EXPECT_EQ (held.lowerMemberChannels, 15);
    EXPECT_EQ (held.upperMemberChannels, 0);   // both zones share 15 member channels
    EXPECT_EQ (held.perNoteBendRange, 1);
    EXPECT_EQ (held.managerBendRange, 96);
    EXPECT_EQ (held.getZone(), MpeSettings::Zone::lower);

    // Each attribute is judged on its own, so bad values fall back to their defaults while the
    // valid managerBend of 12 is still read.
    auto xml = juce::parseXML ("<MPESETTINGS lower=\"-3\" upper=\"x\" bend=\"99999999999\" managerBend=\"12\"/>");
    ASSERT_NE (xml, nullptr);
    const auto read = MpeSettings::fromXml (*xml);
    EXPECT_EQ (read.lowerMemberChannels, 15);    // not a whole number: the default
    EXPECT_EQ (read.upperMemberChannels, 0);
    EXPECT_EQ (read.perNoteBendRange, 48);       // too long to be a range: the default
    EXPECT_EQ (read.managerBendRange, 12);

    // parseZone accepts surrounding spaces and any letter case, and returns false for a name it
    // does not know.
    MpeSettings::Zone zone;
    EXPECT_TRUE (MpeSettings::parseZone (" Upper", zone));
    EXPECT_EQ (zone, MpeSettings::Zone::upper);
    EXPECT_FALSE (MpeSettings::parseZone ("middle", zone));
}

namespace
{
// Each processor in these tests is built from waves.getFolder(), so the sine cycle added in the
// constructor gives notes a wave to play.
class MpeSettingsProcessorTest : public ::testing::Test
{
protected:
    MpeSettingsProcessorTest()
    {
        waves.addWave ("Basic", "Sine.wav", sineCycle());
    }

    // This uses the upper zone with both bend ranges away from their defaults, so a session
    // holding it differs from the defaults in its zone and in both ranges.
    static MpeSettings custom()
    {
        auto s = MpeSettings::withZone (MpeSettings::Zone::upper, MpeSettings());
        s.perNoteBendRange = 24;
        s.managerBendRange = 7;
        return s;
    }

    static juce::MemoryBlock stateOf (OstrelSynthAudioProcessor& p)
    {
        juce::MemoryBlock block;
        p.getStateInformation (block);
        return block;
    }

    /** The pitch of a note on channel with its channel's bend at full up. */
    static double bentPitch (OstrelSynthAudioProcessor& p, int channel)
    {
        // The bend goes in before the note so the note starts fully bent. 16383 is the top of the
        // 14-bit wheel, and note 45 is A2 at 110 Hz. The first 9600 samples are discarded so the
        // measured block comes after the note's onset, and the frequency is estimated at 48000 Hz.
        ProcessorDriver driver (p);
        driver.send (juce::MidiMessage::pitchWheel (channel, 16383));
        driver.send (juce::MidiMessage::noteOn (channel, 45, (juce::uint8) 100));
        driver.render (9600);
        const auto out = driver.render (9600);
        return estimateFrequency (out.getReadPointer (0), out.getNumSamples(), 48000.0);
    }

    TempWaveFolder waves;
};
} // namespace

TEST_F (MpeSettingsProcessorTest, SessionKeepsThemAndPresetsLeaveThemAlone)
{
    OstrelSynthAudioProcessor processor (waves.getFolder());
    const auto atDefaults = stateOf (processor);
    EXPECT_EQ (atDefaults.toString().indexOf (MpeSettings::xmlTag), -1) << "a session at the defaults saves as before";

    processor.setMpeSettings (custom());
    EXPECT_EQ (processor.getMpeSettings(), custom());
    const auto saved = stateOf (processor);

    OstrelSynthAudioProcessor restored (waves.getFolder());
    ASSERT_TRUE (restored.restoreState (saved.getData(), (int) saved.getSize()));
    EXPECT_EQ (restored.getMpeSettings(), custom());
    // Saving the restored processor gives the same bytes, so restoring loses nothing the first
    // save wrote.
    EXPECT_EQ (stateOf (restored), saved);

    ASSERT_TRUE (restored.loadFactoryPreset (0));
    EXPECT_EQ (restored.getMpeSettings(), custom());

    // A session saved without them is a session at the defaults.
    ASSERT_TRUE (restored.restoreState (atDefaults.getData(), (int) atDefaults.getSize()));
    // Restoring over custom settings resets them, so a missing element is not read as "keep the
    // current settings".
    EXPECT_EQ (restored.getMpeSettings(), MpeSettings());
}

TEST_F (MpeSettingsProcessorTest, TheBendRangeSetsHowFarABendReaches)
{
    // A full bend up on A2 (110 Hz): 12 semitones reach 220 Hz, 48 reach 1760 Hz.
    OstrelSynthAudioProcessor wide (waves.getFolder());
    // The default per-note range is 48 semitones, or four octaves: 110 Hz times 16 is 1760 Hz. The
    // wider tolerance suits the higher frequency.
    EXPECT_NEAR (bentPitch (wide, 2), 1760.0, 10.0);

    OstrelSynthAudioProcessor narrow (waves.getFolder());
    auto s = MpeSettings();
    s.perNoteBendRange = 12;
    narrow.setMpeSettings (s);
    // Channel 2 is a member channel of the default lower zone.
    EXPECT_NEAR (bentPitch (narrow, 2), 220.0, 2.0);

    // In the upper zone channel 15 is a member channel.
    OstrelSynthAudioProcessor upper (waves.getFolder());
    upper.setMpeSettings (MpeSettings::withZone (MpeSettings::Zone::upper, s));
    // withZone keeps the 12-semitone range from s, so channel 15 reaches the same 220 Hz.
    EXPECT_NEAR (bentPitch (upper, 15), 220.0, 2.0);
}

TEST_F (MpeSettingsProcessorTest, ControllersRpnAndMcmShowInTheSettings)
{
    OstrelSynthAudioProcessor processor (waves.getFolder());
    ProcessorDriver driver (processor);

    // RPN 0 on a member channel: per-note bend range 24.
    for (const auto& m : juce::MPEMessages::setLowerZonePerNotePitchbendRange (24))
        driver.send (m.getMessage());

    // Rendering lets the processor consume the queued messages before its settings are read.
    driver.render (512);
    EXPECT_EQ (processor.getMpeSettings().perNoteBendRange, 24);

    // MCM on channel 16: an upper zone of 5 member channels (11 to 15) beside the lower one, which
    // keeps channels 2 to 10.
    for (const auto& m : juce::MPEMessages::setUpperZone (5))
        driver.send (m.getMessage());

    driver.render (512);
    const auto s = processor.getMpeSettings();
    EXPECT_EQ (s.upperMemberChannels, 5);
    // The lower zone shrinks to what the upper zone leaves. The 15 member channels, minus the 5
    // upper members, minus channel 16 now used as the upper master, leave 9 (channels 2 to 10).
    EXPECT_EQ (s.lowerMemberChannels, 9);
    // This is neither a lower zone, an upper zone nor an even split, so getZone reports other.
    EXPECT_EQ (s.getZone(), MpeSettings::Zone::other);

    // And the session keeps what the controller set.
    juce::MemoryBlock block;
    processor.getStateInformation (block);
    OstrelSynthAudioProcessor restored (waves.getFolder());
    ASSERT_TRUE (restored.restoreState (block.getData(), (int) block.getSize()));
    EXPECT_EQ (restored.getMpeSettings(), s);
}

TEST_F (MpeSettingsProcessorTest, WindowNotesPlayAndStop)
{
    OstrelSynthAudioProcessor processor (waves.getFolder());
    ProcessorDriver driver (processor);
    // Without notes, the output is exactly zero.
    EXPECT_EQ (rms (driver.render (512).getReadPointer (0), 512), 0.0);

    // Channel 3, note 57 is A3 at 220 Hz. push returns true when the queue takes the message.
    ASSERT_TRUE (processor.windowNotes.push (juce::MidiMessage::noteOn (3, 57, (juce::uint8) 100)));
    const auto playing = driver.render (9600);
    // Only the second half is measured, from sample 4800 (0.1 s in), which is past the note's
    // onset.
    EXPECT_GT (rms (playing.getReadPointer (0, 4800), 4800), 0.01);
    EXPECT_NEAR (estimateFrequency (playing.getReadPointer (0, 4800), 4800, 48000.0), 220.0, 2.0);
    // One render drains everything pushed so far.
    EXPECT_TRUE (processor.windowNotes.isEmpty());

    ASSERT_TRUE (processor.windowNotes.push (juce::MidiMessage::noteOff (3, 57)));
    // Three seconds of audio gives the release time to end, after which no note is tracked and the
    // output is near silent.
    driver.render (48000 * 3);
    EXPECT_EQ (processor.synth.getNoteTracker().getNumPlayingNotes(), 0);
    EXPECT_LT (rms (driver.render (512).getReadPointer (0), 512), 1.0e-4);
}

TEST (WindowNoteQueue, KeepsOrderRefusesWhatItCannotCarryAndDropsWhenFull)
{
    WindowNoteQueue queue;
    // A sysex message is refused outright. It is not counted as dropped, as the final count of 3
    // shows.
    EXPECT_FALSE (queue.push (juce::MidiMessage::createSysExMessage ("\x01\x02", 2)));

    juce::MidiBuffer out;
    out.ensureSize (WindowNoteQueue::capacity * 9);

    for (int round = 0; round < 3; ++round)   // across the ring's end
    {
        // The queue holds capacity - 1 messages, and the push after that is refused and counted.
        // Taking i % 16 and i % 128 keeps channels and note numbers valid and lets the loop below
        // check order.
        for (int i = 0; i < WindowNoteQueue::capacity - 1; ++i)
            ASSERT_TRUE (queue.push (juce::MidiMessage::noteOn (1 + i % 16, i % 128, (juce::uint8) 1)));

        EXPECT_FALSE (queue.push (juce::MidiMessage::noteOn (1, 1, (juce::uint8) 1)));   // full

        out.clear();
        // drainInto stamps every event with the given sample position, 7, and returns how many
        // messages it moved.
        EXPECT_EQ (queue.drainInto (out, 7), WindowNoteQueue::capacity - 1);
        int i = 0;

        for (const auto event : out)
        {
            EXPECT_EQ (event.samplePosition, 7);
            EXPECT_EQ (event.getMessage().getNoteNumber(), i % 128);
            EXPECT_EQ (event.getMessage().getChannel(), 1 + i % 16);
            ++i;
        }

        EXPECT_EQ (i, WindowNoteQueue::capacity - 1);
    }

    // One refused push per round gives 3.
    EXPECT_EQ (queue.getNumDropped(), 3);
}
