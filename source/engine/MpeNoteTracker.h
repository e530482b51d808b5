#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>

/** The synthesiser's MPE note bookkeeping: which notes are playing, on which channel, with which
    expression, and what changed with each MIDI message. It behaves as JUCE's MPEInstrument does,
    message for message and callback for callback, but holds its notes in a fixed array, so that note
    events never allocate on the audio thread (JUCE's instrument grows and shrinks a list).

    Configured on the message thread while audio is stopped; processNextMidiEvent and the note
    functions run on the audio thread and tell the listener synchronously. No locks, no allocation. */
class MpeNoteTracker
{
public:
    using TrackingMode = juce::MPEInstrument::TrackingMode;

    /** Every (channel, note) pair can play at once, at most: the tracker never runs out of room. */
    static constexpr int maxNotes = 16 * 128;

    MpeNoteTracker() noexcept;

    /** The one listener told about every change (the synthesiser); nullptr for none. */
    void setListener (juce::MPEInstrument::Listener* newListener) noexcept  { listener = newListener; }

    /** Releases every note, leaves legacy mode and uses the zones given. */
    void setZoneLayout (juce::MPEZoneLayout newLayout);
    juce::MPEZoneLayout getZoneLayout() const noexcept  { return zoneLayout; }

    /** Releases every note and treats every channel of channelRange as a channel of its own. */
    void enableLegacyMode (int pitchbendRange = 2, juce::Range<int> channelRange = juce::Range<int> (1, 17));
    bool isLegacyModeEnabled() const noexcept           { return legacy.isEnabled; }

    void setPressureTrackingMode (TrackingMode mode) noexcept   { pressureDimension.trackingMode = mode; }
    void setPitchbendTrackingMode (TrackingMode mode) noexcept  { pitchbendDimension.trackingMode = mode; }
    void setTimbreTrackingMode (TrackingMode mode) noexcept     { timbreDimension.trackingMode = mode; }

    /** Acts on one MIDI message: notes, expression, pedals, zone configuration. */
    void processNextMidiEvent (const juce::MidiMessage& message) noexcept;

    void noteOn (int midiChannel, int midiNoteNumber, juce::MPEValue velocity) noexcept;
    void noteOff (int midiChannel, int midiNoteNumber, juce::MPEValue velocity) noexcept;
    void pitchbend (int midiChannel, juce::MPEValue value) noexcept;
    void pressure (int midiChannel, juce::MPEValue value) noexcept;
    void timbre (int midiChannel, juce::MPEValue value) noexcept;
    void polyAftertouch (int midiChannel, int midiNoteNumber, juce::MPEValue value) noexcept;
    void sustainPedal (int midiChannel, bool isDown) noexcept;
    void sostenutoPedal (int midiChannel, bool isDown) noexcept;

    /** Releases every playing note, newest first. */
    void releaseAllNotes() noexcept;

    int getNumPlayingNotes() const noexcept             { return numNotes; }

    /** The note at index, oldest first; an invalid note outside the list. */
    juce::MPENote getNote (int index) const noexcept;

private:
    struct Dimension
    {
        TrackingMode trackingMode = juce::MPEInstrument::lastNotePlayedOnChannel;
        std::array<juce::MPEValue, 16> lastValueReceivedOnChannel;
        juce::MPEValue juce::MPENote::* value = nullptr;
    };

    struct LegacyMode
    {
        bool isEnabled = false;
        juce::Range<int> channelRange { 1, 17 };
        int pitchbendRange = 2;
    };

    void resetLastReceivedValues() noexcept;
    void removeNote (int index) noexcept;
    int indexOf (int midiChannel, int midiNoteNumber) const noexcept;
    int lastNotePlayed (int midiChannel) const noexcept;
    int noteTrackedBy (int midiChannel, TrackingMode) const noexcept;

    void updateDimension (int midiChannel, Dimension&, juce::MPEValue) noexcept;
    void updateDimensionMaster (bool isLowerZone, Dimension&, juce::MPEValue) noexcept;
    void updateDimensionForNote (juce::MPENote&, Dimension&, juce::MPEValue) noexcept;
    void tellDimensionChanged (const juce::MPENote&, const Dimension&) noexcept;
    juce::MPEValue initialValueForNewNote (int midiChannel, const Dimension&) const noexcept;
    void updateNoteTotalPitchbend (juce::MPENote&) noexcept;

    void resetAllControllers (int midiChannel) noexcept;
    void handleSustainOrSostenuto (int midiChannel, bool isDown, bool isSostenuto) noexcept;
    void releaseAndRemove (int index) noexcept;
    /** After a note's key state changed: a note now off is released and removed, any other reported. */
    void reportKeyState (int index) noexcept;

    bool isMemberChannel (int midiChannel) const noexcept;
    bool isMasterChannel (int midiChannel) const noexcept;
    bool isUsingChannel (int midiChannel) const noexcept;

    std::array<juce::MPENote, maxNotes> notes;   // the first numNotes, oldest first
    int numNotes = 0;
    juce::MPEZoneLayout zoneLayout;
    juce::MPEInstrument::Listener* listener = nullptr;
    LegacyMode legacy;
    Dimension pitchbendDimension, pressureDimension, timbreDimension;
    std::array<juce::uint8, 16> lastPressureLowerBit {}, lastTimbreLowerBit {};
    std::array<bool, 16> isMemberChannelSustained {};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MpeNoteTracker)
};
