/*
 * Checks that MpeNoteTracker makes the same listener callbacks as juce::MPEInstrument, in the same
 * order and with the same note contents, when both receive an identical random MIDI stream.
 * Recorder turns each callback into a string holding every MPENote field, so comparing two event
 * lists compares whole notes. performance builds the stream, and useBoth with the Configuration
 * table gives both objects matching zone and tracking setups. The test then walks the stream
 * message by message, comparing what each message made the two objects report and how many notes
 * each has playing.
 */
#include <gtest/gtest.h>

#include "engine/MpeNoteTracker.h"

#include <string>
#include <vector>

namespace
{
/** Writes down every callback with the whole note it carries. */
struct Recorder : public juce::MPEInstrument::Listener
{
    void noteAdded (juce::MPENote n) override             { record ("added", n); }
    void notePressureChanged (juce::MPENote n) override   { record ("pressure", n); }
    void notePitchbendChanged (juce::MPENote n) override  { record ("pitchbend", n); }
    void noteTimbreChanged (juce::MPENote n) override     { record ("timbre", n); }
    void noteKeyStateChanged (juce::MPENote n) override   { record ("keyState", n); }
    void noteReleased (juce::MPENote n) override          { record ("released", n); }

    // Velocities, bend, pressure and timbre are printed as 14-bit integers, so a difference even
    // in their low bits breaks the comparison.
    static std::string describe (const juce::MPENote& n)
    {
        return std::to_string (n.noteID) + " ch" + std::to_string (n.midiChannel) + " key" + std::to_string (n.initialNote)
               + " on" + std::to_string (n.noteOnVelocity.as14BitInt()) + " bend" + std::to_string (n.pitchbend.as14BitInt())
               + " press" + std::to_string (n.pressure.as14BitInt()) + " timbre" + std::to_string (n.timbre.as14BitInt())
               + " off" + std::to_string (n.noteOffVelocity.as14BitInt()) + " total" + std::to_string (n.totalPitchbendInSemitones)
               + " state" + std::to_string ((int) n.keyState);
    }

    void record (const char* what, const juce::MPENote& n)  { events.push_back (std::string (what) + " " + describe (n)); }

    std::vector<std::string> events;
};

/** An MPE performance as a controller and a host send it: chords on member channels, per-note bend,
    pressure and timbre (7- and 14-bit), master-channel bend and pedals, retriggers, note-ons of
    velocity 0, poly aftertouch, "all notes off", and now and then a new zone configuration. Every
    channel is used, the master channels and channels outside the zones included. */
std::vector<juce::MidiMessage> performance (int seed, int length)
{
    // A seeded generator rebuilds the same performance for a given seed, so a failure names a seed
    // and message index that can be replayed.
    juce::Random random (seed);
    std::vector<juce::MidiMessage> messages;
    // Channel and note of each note-on sent and not yet ended, so that note ends and retriggers
    // aim at notes that exist.
    std::vector<std::pair<int, int>> held;

    for (int i = 0; i < length; ++i)
    {
        // Eight times in ten a channel from 2 to 15 is picked (2 + 0..13); otherwise channel 1 or
        // 16 (1 + 0 or 1 + 15), each half the time.
        const int channel = random.nextInt (10) < 8 ? 2 + random.nextInt (14) : 1 + random.nextInt (2) * 15;
        // kind is a roll from 0 to 99, and each branch below takes a slice of it. When nothing is
        // held, a roll for a note end or a retrigger falls through to the next branch: 30 becomes
        // a pitch-wheel message, and 92 becomes all notes off.
        const int kind = random.nextInt (100);

        if (kind < 25)
        {
            const int note = 36 + random.nextInt (48);
            // The velocity runs from 1 to 127, never 0, so each of these is a real note-on.
            messages.push_back (juce::MidiMessage::noteOn (channel, note, (juce::uint8) (1 + random.nextInt (127))));
            held.emplace_back (channel, note);
        }
        else if (kind < 42 && ! held.empty())
        {
            const auto which = (size_t) random.nextInt ((int) held.size());
            const auto [c, n] = held[which];
            held.erase (held.begin() + (std::ptrdiff_t) which);
            // Half the note ends are note-offs with any release velocity; the other half are
            // note-ons of velocity 0.
            messages.push_back (random.nextBool() ? juce::MidiMessage::noteOff (c, n, (juce::uint8) random.nextInt (128))
                                                  : juce::MidiMessage::noteOn (c, n, (juce::uint8) 0));
        }
        else if (kind < 55) messages.push_back (juce::MidiMessage::pitchWheel (channel, random.nextInt (16384)));
        else if (kind < 65) messages.push_back (juce::MidiMessage::channelPressureChange (channel, random.nextInt (128)));
        else if (kind < 73) messages.push_back (juce::MidiMessage::controllerEvent (channel, 74, random.nextInt (128)));
        else if (kind < 76) messages.push_back (juce::MidiMessage::controllerEvent (channel, 106, random.nextInt (128)));
        else if (kind < 79) messages.push_back (juce::MidiMessage::controllerEvent (channel, 70, random.nextInt (128)));
        else if (kind < 81) messages.push_back (juce::MidiMessage::controllerEvent (channel, 102, random.nextInt (128)));
        else if (kind < 86) messages.push_back (juce::MidiMessage::controllerEvent (random.nextBool() ? 1 : channel, 64, random.nextBool() ? 127 : 0));
        else if (kind < 89) messages.push_back (juce::MidiMessage::controllerEvent (random.nextBool() ? 1 : channel, 66, random.nextBool() ? 127 : 0));
        else if (kind < 92) messages.push_back (juce::MidiMessage::aftertouchChange (random.nextBool() ? 1 : channel, 36 + random.nextInt (48), random.nextInt (128)));
        else if (kind < 94 && ! held.empty())
        {
            const auto [c, n] = held[(size_t) random.nextInt ((int) held.size())];
            messages.push_back (juce::MidiMessage::noteOn (c, n, (juce::uint8) (1 + random.nextInt (127))));   // retrigger
        }
        else if (kind < 95) messages.push_back (juce::MidiMessage::allNotesOff (random.nextBool() ? 1 : channel));
        else if (kind < 96) messages.push_back (juce::MidiMessage::controllerEvent (random.nextBool() ? 16 : channel, 121, 0));
        else if (kind < 97)
        {
            // A new zone configuration, as the MPE configuration message a controller sends.
            const auto zones = random.nextBool() ? juce::MPEMessages::setLowerZone (1 + random.nextInt (15), 48, 2)
                                                 : juce::MPEMessages::setUpperZone (1 + random.nextInt (7), 24, 12);
            // A zone configuration expands to several MIDI events, which are pushed in order.
            for (const auto event : zones)
                messages.push_back (event.getMessage());
        }
        else messages.push_back (juce::MidiMessage::controllerEvent (channel, 1 + random.nextInt (30), random.nextInt (128)));
    }

    return messages;
}

// A named setup that is applied to both objects alike.
struct Configuration
{
    const char* name;
    std::function<void (juce::MPEInstrument&, MpeNoteTracker&)> apply;
};

// Each setting goes to both objects in the same order, so any later mismatch comes from how
// messages are handled, not from the setup.
void useBoth (juce::MPEInstrument& instrument, MpeNoteTracker& tracker, juce::MPEZoneLayout layout,
              juce::MPEInstrument::TrackingMode pitchbend, juce::MPEInstrument::TrackingMode pressure,
              juce::MPEInstrument::TrackingMode timbre)
{
    instrument.setZoneLayout (layout);
    tracker.setZoneLayout (layout);
    instrument.setPitchbendTrackingMode (pitchbend);
    tracker.setPitchbendTrackingMode (pitchbend);
    instrument.setPressureTrackingMode (pressure);
    tracker.setPressureTrackingMode (pressure);
    instrument.setTimbreTrackingMode (timbre);
    tracker.setTimbreTrackingMode (timbre);
}

juce::MPEZoneLayout lowerZone (int members)
{
    juce::MPEZoneLayout layout;
    layout.setLowerZone (members);
    return layout;
}

juce::MPEZoneLayout twoZones()
{
    juce::MPEZoneLayout layout;
    layout.setLowerZone (7, 48, 2);
    layout.setUpperZone (7, 24, 12);
    return layout;
}
} // namespace

TEST (MpeNoteTrackerTest, TellsExactlyWhatJucesInstrumentTellsOnMpePerformances)
{
    using Mode = juce::MPEInstrument::TrackingMode;
    // Five setups: the synthesiser's own, two that mix tracking modes across bend, pressure and
    // timbre, and two legacy-mode channel ranges.
    const Configuration configurations[] = {
        { "the synthesiser's: lower zone of 15, bend follows the last note",
          [] (auto& i, auto& t) { useBoth (i, t, lowerZone (15), Mode::lastNotePlayedOnChannel, Mode::lastNotePlayedOnChannel, Mode::lastNotePlayedOnChannel); } },
        { "two zones, lowest, highest and all notes",
          [] (auto& i, auto& t) { useBoth (i, t, twoZones(), Mode::lowestNoteOnChannel, Mode::highestNoteOnChannel, Mode::allNotesOnChannel); } },
        { "lower zone of 3, all notes, lowest, highest",
          [] (auto& i, auto& t) { useBoth (i, t, lowerZone (3), Mode::allNotesOnChannel, Mode::lowestNoteOnChannel, Mode::highestNoteOnChannel); } },
        { "legacy mode, channels 1 to 16, bend range 12",
          [] (auto& i, auto& t) { i.enableLegacyMode (12, { 1, 17 }); t.enableLegacyMode (12, { 1, 17 }); } },
        { "legacy mode, channels 3 to 8",
          [] (auto& i, auto& t) { i.enableLegacyMode (2, { 3, 9 }); t.enableLegacyMode (2, { 3, 9 }); } },
    };

    for (const auto& configuration : configurations)
    {
        // Eight seeds per setup, each with a performance of 3000 messages.
        for (int seed = 1; seed <= 8; ++seed)
        {
            juce::MPEInstrument instrument;
            MpeNoteTracker tracker;
            Recorder fromJuce, fromTracker;
            configuration.apply (instrument, tracker);
            // Listeners are attached after the setup is applied, so both event lists start empty
            // at the first message.
            instrument.addListener (&fromJuce);
            tracker.setListener (&fromTracker);
            const auto messages = performance (seed, 3000);

            for (size_t m = 0; m < messages.size(); ++m)
            {
                // told marks where this message's events begin in the instrument's list.
                const auto told = fromJuce.events.size();
                instrument.processNextMidiEvent (messages[m]);
                tracker.processNextMidiEvent (messages[m]);

                // What this message made each of them say, in order.
                const std::vector<std::string> juceSaid (fromJuce.events.begin() + (std::ptrdiff_t) told, fromJuce.events.end());
                // The tracker's slice starts at the same count, kept within the size of its own
                // list so the iterator stays valid.
                const std::vector<std::string> trackerSaid (fromTracker.events.begin() + (std::ptrdiff_t) std::min (told, fromTracker.events.size()),
                                                            fromTracker.events.end());
                ASSERT_EQ (trackerSaid, juceSaid) << configuration.name << ", seed " << seed << ", message " << m
                                                  << ": " << messages[m].getDescription();
                // The number of playing notes must agree after every message, not only at the end.
                ASSERT_EQ (tracker.getNumPlayingNotes(), instrument.getNumPlayingNotes()) << configuration.name << ", seed " << seed;
            }

            // Notes still playing are compared index by index, so the tracker must also keep them
            // in the same order.
            for (int n = 0; n < instrument.getNumPlayingNotes(); ++n)
                ASSERT_EQ (Recorder::describe (tracker.getNote (n)), Recorder::describe (instrument.getNote (n))) << configuration.name;

            // Both release everything; that adds the release events, and then the full event lists
            // must be equal.
            instrument.releaseAllNotes();
            tracker.releaseAllNotes();
            EXPECT_EQ (fromTracker.events, fromJuce.events) << configuration.name;
            // More than 1000 events shows the stream actually drove the instrument.
            EXPECT_GT (fromJuce.events.size(), 1000u) << "the performance exercises the instrument";
            EXPECT_EQ (tracker.getNumPlayingNotes(), 0);
        }
    }
}
