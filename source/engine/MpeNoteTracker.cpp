/*
 * Tracks the MPE notes being played in a fixed array, oldest first, and keeps each note's
 * pitchbend, pressure, timbre and key state current as MIDI messages arrive. processNextMidiEvent
 * lets the zone layout see each message, then decodes it and dispatches to the note, expression,
 * pedal and reset handlers, which edit notes in place and call the listener before returning. Each
 * Dimension pairs a pointer to the MPENote field it writes with the last value received on each of
 * the sixteen channels; those values seed new notes and supply the master channel's share of
 * pitchbend. Every handler checks whether channels are read through MPE zones or as a legacy
 * channel range, and switching between them releases every note first. Channel arguments are
 * expected in 1..16, since they index the per-channel arrays at channel - 1.
 */
#include "engine/MpeNoteTracker.h"

// Each function does what the MPEInstrument function of the same name does in JUCE 7, in the same
// order (which matters: listeners see notes in the order JUCE reports them, and the newest note on a
// channel is the one that tracks its expression).

namespace
{
// Marks a channel whose CC 102 or CC 106 has not arrived yet; a 7-bit controller value stops at
// 127, so it can never be 0xff.
constexpr juce::uint8 noLowerBitReceived = 0xff;
constexpr int someReasonableVelocity = 64;   // the note-off velocity MPE assumes when none is known

// A note kept only by the pedal (sustained) is not held, so it neither takes expression under
// lastNotePlayed nor keeps a channel's values from being reset in noteOff.
bool isHeld (const juce::MPENote& note) noexcept
{
    return note.keyState == juce::MPENote::keyDown || note.keyState == juce::MPENote::keyDownAndSustained;
}
} // namespace

MpeNoteTracker::MpeNoteTracker() noexcept
{
    // Every channel starts with no lower byte received and no pedal down.
    lastPressureLowerBit.fill (noLowerBitReceived);
    lastTimbreLowerBit.fill (noLowerBitReceived);
    isMemberChannelSustained.fill (false);

    // These member pointers pick the MPENote field each dimension writes, so updateDimension and
    // updateDimensionForNote can serve all three dimensions.
    pitchbendDimension.value = &juce::MPENote::pitchbend;
    pressureDimension.value = &juce::MPENote::pressure;
    timbreDimension.value = &juce::MPENote::timbre;

    resetLastReceivedValues();
}

// These are the neutral values: pressure at its minimum, pitchbend and timbre at the centre, the
// same ones noteOff restores for a channel left with no held keys.
void MpeNoteTracker::resetLastReceivedValues() noexcept
{
    pressureDimension.lastValueReceivedOnChannel.fill (juce::MPEValue::minValue());
    pitchbendDimension.lastValueReceivedOnChannel.fill (juce::MPEValue::centreValue());
    timbreDimension.lastValueReceivedOnChannel.fill (juce::MPEValue::centreValue());
}

void MpeNoteTracker::setZoneLayout (juce::MPEZoneLayout newLayout)
{
    // Notes are released under the old layout before it changes, so listeners hear every note end;
    // choosing a layout always leaves legacy mode.
    releaseAllNotes();
    legacy.isEnabled = false;
    zoneLayout = newLayout;
}

void MpeNoteTracker::enableLegacyMode (int pitchbendRange, juce::Range<int> channelRange)
{
    // A second call while legacy mode is on does nothing, even with another range or pitchbend
    // range: notes keep playing and the old settings stay.
    if (legacy.isEnabled)
        return;

    releaseAllNotes();
    legacy.isEnabled = true;
    legacy.pitchbendRange = pitchbendRange;
    legacy.channelRange = channelRange;
    // With the zones cleared, isMasterChannel is false and the zone lookups are inactive, so only
    // legacy.channelRange decides which channels count.
    zoneLayout.clearAllZones();
}

//==============================================================================
void MpeNoteTracker::processNextMidiEvent (const juce::MidiMessage& message) noexcept
{
    // The layout sees every message first, so zone configuration messages take effect before the
    // note handling below uses the zones.
    zoneLayout.processNextMidiEvent (message);
    const auto channel = message.getChannel();

    // isNoteOn (true) also matches velocity 0, which becomes a note-off here; isNoteOff (false)
    // then matches only real note-off messages.
    if (message.isNoteOn (true))
    {
        // A note-on of velocity 0 is a note-off whose velocity is not known.
        if (message.getVelocity() == 0)
            noteOff (channel, message.getNoteNumber(), juce::MPEValue::from7BitInt (someReasonableVelocity));
        else
            noteOn (channel, message.getNoteNumber(), juce::MPEValue::from7BitInt (message.getVelocity()));
    }
    else if (message.isNoteOff (false))
    {
        noteOff (channel, message.getNoteNumber(), juce::MPEValue::from7BitInt (message.getVelocity()));
    }
    else if (message.isResetAllControllers() || message.isAllNotesOff())
    {
        // All notes off is handled exactly like reset all controllers: both release and remove the
        // notes of a channel or zone, and neither resets the last received values.
        resetAllControllers (channel);
    }
    else if (message.isPitchWheel())
    {
        pitchbend (channel, juce::MPEValue::from14BitInt (message.getPitchWheelValue()));
    }
    else if (message.isChannelPressure())
    {
        pressure (channel, juce::MPEValue::from7BitInt (message.getChannelPressureValue()));
    }
    else if (message.isController())
    {
        // 14-bit pressure and timbre arrive as an upper byte on CC 70 or 74 and a lower byte on CC
        // 102 or 106, which must come first. For example, CC 102 = 5 and then CC 70 = 64 gives 5 +
        // 64 * 128 = 8197. Until a lower byte arrives on the channel, the 7-bit value is used
        // alone; a stored lower byte is kept and combined with every later upper byte on that
        // channel.
        const auto value = message.getControllerValue();
        auto& pressureLow = lastPressureLowerBit[(size_t) channel - 1];
        auto& timbreLow = lastTimbreLowerBit[(size_t) channel - 1];
        auto withLowerBits = [value] (juce::uint8 low) { return low == noLowerBitReceived ? juce::MPEValue::from7BitInt (value)
                                                                                           : juce::MPEValue::from14BitInt (low + (value << 7)); };

        switch (message.getControllerNumber())
        {
            // Pedal messages are passed on from any channel; handleSustainOrSostenuto ignores
            // channels that are not a master channel or, in legacy mode, not in the range.
            case 64:  sustainPedal (channel, message.isSustainPedalOn()); break;
            case 66:  sostenutoPedal (channel, message.isSostenutoPedalOn()); break;
            case 70:  pressure (channel, withLowerBits (pressureLow)); break;
            case 74:  timbre (channel, withLowerBits (timbreLow)); break;
            case 102: pressureLow = (juce::uint8) value; break;
            case 106: timbreLow = (juce::uint8) value; break;
            default:  break;
        }
    }
    else if (message.isAftertouch())
    {
        // Poly aftertouch is passed on only from a master channel, so in legacy mode, where no
        // channel is a master, it is ignored.
        if (isMasterChannel (channel))
            polyAftertouch (channel, message.getNoteNumber(), juce::MPEValue::from7BitInt (message.getAfterTouchValue()));
    }
}

//==============================================================================
void MpeNoteTracker::noteOn (int midiChannel, int midiNoteNumber, juce::MPEValue velocity) noexcept
{
    // A channel outside every zone, or outside the legacy range, starts no note.
    if (! isUsingChannel (midiChannel))
        return;

    // The new note takes its channel's initial expression from initialValueForNewNote, and it
    // starts as sustained if the sustain pedal is down on its channel.
    juce::MPENote newNote (midiChannel, midiNoteNumber, velocity,
                           initialValueForNewNote (midiChannel, pitchbendDimension),
                           initialValueForNewNote (midiChannel, pressureDimension),
                           initialValueForNewNote (midiChannel, timbreDimension),
                           isMemberChannelSustained[(size_t) midiChannel - 1] ? juce::MPENote::keyDownAndSustained : juce::MPENote::keyDown);
    // The total bend is computed before any listener sees the note.
    updateNoteTotalPitchbend (newNote);

    // A second note-on for a playing note retriggers it.
    if (const auto playing = indexOf (midiChannel, midiNoteNumber); playing >= 0)
        releaseAndRemove (playing);

    if (numNotes == maxNotes)   // cannot happen: every (channel, note) pair is in the list at most once
    {
        jassertfalse;
        return;
    }

    // New notes are appended, so index order stays oldest first; lastNotePlayed and noteTrackedBy
    // scan from the newest end and rely on this order.
    notes[(size_t) numNotes++] = newNote;

    if (listener != nullptr)
        listener->noteAdded (newNote);
}

void MpeNoteTracker::noteOff (int midiChannel, int midiNoteNumber, juce::MPEValue velocity) noexcept
{
    // A note-off for a channel that is not in use, or for a note that is not playing, changes
    // nothing and tells no listener.
    if (numNotes == 0 || ! isUsingChannel (midiChannel))
        return;

    const auto index = indexOf (midiChannel, midiNoteNumber);

    if (index < 0)
        return;

    auto& note = notes[(size_t) index];
    // A note still held by the pedal only loses its key and stays in the list as sustained; any
    // other note becomes off, and reportKeyState removes it.
    note.keyState = note.keyState == juce::MPENote::keyDownAndSustained ? juce::MPENote::sustained : juce::MPENote::off;
    note.noteOffVelocity = velocity;

    // In MPE mode a channel with no key held any more starts its next note from neutral expression.
    if (! legacy.isEnabled && lastNotePlayed (midiChannel) < 0)
    {
        pressureDimension.lastValueReceivedOnChannel[(size_t) midiChannel - 1] = juce::MPEValue::minValue();
        pitchbendDimension.lastValueReceivedOnChannel[(size_t) midiChannel - 1] = juce::MPEValue::centreValue();
        timbreDimension.lastValueReceivedOnChannel[(size_t) midiChannel - 1] = juce::MPEValue::centreValue();
    }

    // This comes last, after the channel's values are reset, because reportKeyState may remove the
    // note and shift later indices down.
    reportKeyState (index);
}

void MpeNoteTracker::pitchbend (int midiChannel, juce::MPEValue value) noexcept  { updateDimension (midiChannel, pitchbendDimension, value); }
void MpeNoteTracker::pressure (int midiChannel, juce::MPEValue value) noexcept   { updateDimension (midiChannel, pressureDimension, value); }
void MpeNoteTracker::timbre (int midiChannel, juce::MPEValue value) noexcept     { updateDimension (midiChannel, timbreDimension, value); }

void MpeNoteTracker::polyAftertouch (int midiChannel, int midiNoteNumber, juce::MPEValue value) noexcept
{
    // Every note on that channel with that key number is updated, and listeners hear only of real
    // changes.
    for (int i = numNotes; --i >= 0;)
    {
        auto& note = notes[(size_t) i];

        if (note.midiChannel == midiChannel && note.initialNote == midiNoteNumber && note.pressure != value)
        {
            note.pressure = value;
            tellDimensionChanged (note, pressureDimension);
        }
    }
}

void MpeNoteTracker::sustainPedal (int midiChannel, bool isDown) noexcept    { handleSustainOrSostenuto (midiChannel, isDown, false); }
void MpeNoteTracker::sostenutoPedal (int midiChannel, bool isDown) noexcept  { handleSustainOrSostenuto (midiChannel, isDown, true); }

void MpeNoteTracker::releaseAllNotes() noexcept
{
    // Released newest first; numNotes is zeroed only after the loop, so each note is still in the
    // array when its listener call is made.
    for (int i = numNotes; --i >= 0;)
    {
        auto& note = notes[(size_t) i];
        note.keyState = juce::MPENote::off;
        note.noteOffVelocity = juce::MPEValue::from7BitInt (someReasonableVelocity);

        if (listener != nullptr)
            listener->noteReleased (note);
    }

    numNotes = 0;
}

juce::MPENote MpeNoteTracker::getNote (int index) const noexcept
{
    // An index outside the list yields a default-constructed MPENote.
    return index >= 0 && index < numNotes ? notes[(size_t) index] : juce::MPENote();
}

//==============================================================================
void MpeNoteTracker::removeNote (int index) noexcept
{
    // Later notes shift down one place, keeping the oldest-first order; slots past numNotes keep
    // stale copies that are never read.
    std::move (notes.begin() + index + 1, notes.begin() + numNotes, notes.begin() + index);
    --numNotes;
}

void MpeNoteTracker::reportKeyState (int index) noexcept
{
    const auto& note = notes[(size_t) index];

    if (note.keyState == juce::MPENote::off)
    {
        if (listener != nullptr)
            listener->noteReleased (note);

        removeNote (index);
    }
    else if (listener != nullptr)
    {
        listener->noteKeyStateChanged (note);
    }
}

void MpeNoteTracker::releaseAndRemove (int index) noexcept
{
    // Cuts a note whatever the pedals say (retrigger or reset), reporting a release with the
    // assumed velocity.
    auto& note = notes[(size_t) index];
    note.keyState = juce::MPENote::off;
    note.noteOffVelocity = juce::MPEValue::from7BitInt (someReasonableVelocity);

    if (listener != nullptr)
        listener->noteReleased (note);

    removeNote (index);
}

int MpeNoteTracker::indexOf (int midiChannel, int midiNoteNumber) const noexcept
{
    // Each (channel, key) pair is in the list at most once, because noteOn removes a playing
    // duplicate first, so the first match is the only one.
    for (int i = 0; i < numNotes; ++i)
        if (notes[(size_t) i].midiChannel == midiChannel && notes[(size_t) i].initialNote == midiNoteNumber)
            return i;

    return -1;
}

int MpeNoteTracker::lastNotePlayed (int midiChannel) const noexcept
{
    // Scanning from the newest end finds the most recent held note; notes held only by the pedal
    // are skipped.
    for (int i = numNotes; --i >= 0;)
        if (notes[(size_t) i].midiChannel == midiChannel && isHeld (notes[(size_t) i]))
            return i;

    return -1;
}

int MpeNoteTracker::noteTrackedBy (int midiChannel, TrackingMode mode) const noexcept
{
    // allNotesOnChannel yields -1 here because updateDimension handles it before calling; -1 also
    // means no key is held on the channel.
    if (mode == juce::MPEInstrument::lastNotePlayedOnChannel)
        return lastNotePlayed (midiChannel);

    if (mode != juce::MPEInstrument::lowestNoteOnChannel && mode != juce::MPEInstrument::highestNoteOnChannel)
        return -1;

    // The newest of the notes with the lowest (highest) key wins a tie, as in JUCE.
    const bool lowest = mode == juce::MPEInstrument::lowestNoteOnChannel;
    // Starting outside 0..127 lets the first held note always win. For example, with held keys 60,
    // 52 and 67, lowest tracks the note on 52 and highest the note on 67.
    int found = -1, bestKey = lowest ? 128 : -1;

    for (int i = numNotes; --i >= 0;)
    {
        const auto& note = notes[(size_t) i];

        if (note.midiChannel == midiChannel && isHeld (note)
            && (lowest ? note.initialNote < bestKey : note.initialNote > bestKey))
        {
            found = i;
            bestKey = note.initialNote;
        }
    }

    return found;
}

//==============================================================================
juce::MPEValue MpeNoteTracker::initialValueForNewNote (int midiChannel, const Dimension& dimension) const noexcept
{
    // In MPE mode a note that joins a channel where a key is already held gets neutral values
    // instead of the other note's expression. In legacy mode, or on a channel with no held key, it
    // inherits the last value received there. The dimension is identified by its address.
    if (! legacy.isEnabled && lastNotePlayed (midiChannel) >= 0)
        return &dimension == &pressureDimension ? juce::MPEValue::minValue() : juce::MPEValue::centreValue();

    return dimension.lastValueReceivedOnChannel[(size_t) midiChannel - 1];
}

void MpeNoteTracker::updateDimension (int midiChannel, Dimension& dimension, juce::MPEValue value) noexcept
{
    // The value is stored even when no notes are playing, so the next note on the channel starts
    // from it, and for a master channel every later total bend includes it.
    dimension.lastValueReceivedOnChannel[(size_t) midiChannel - 1] = value;

    if (numNotes == 0)
        return;

    // In legacy mode every channel in range counts as a member channel, so each one acts as a
    // channel of its own.
    if (isMemberChannel (midiChannel))
    {
        if (dimension.trackingMode == juce::MPEInstrument::allNotesOnChannel)
        {
            for (int i = numNotes; --i >= 0;)
                if (notes[(size_t) i].midiChannel == midiChannel)
                    updateDimensionForNote (notes[(size_t) i], dimension, value);
        }
        else if (const auto index = noteTrackedBy (midiChannel, dimension.trackingMode); index >= 0)
        {
            updateDimensionForNote (notes[(size_t) index], dimension, value);
        }
    }
    else if (isMasterChannel (midiChannel))
    {
        // Channel 1 is taken as the lower zone's master; any other master channel selects the
        // upper zone.
        updateDimensionMaster (midiChannel == 1, dimension, value);
    }
}

void MpeNoteTracker::updateDimensionMaster (bool isLowerZone, Dimension& dimension, juce::MPEValue value) noexcept
{
    const auto zone = isLowerZone ? zoneLayout.getLowerZone() : zoneLayout.getUpperZone();

    if (! zone.isActive())
        return;

    for (int i = numNotes; --i >= 0;)
    {
        auto& note = notes[(size_t) i];

        if (! zone.isUsing (note.midiChannel))
            continue;

        // A master bend leaves each note's own pitchbend alone, because the master value already
        // sits in lastValueReceivedOnChannel. The total is recomputed and listeners are told every
        // time, even if it did not change.
        if (&dimension == &pitchbendDimension)
        {
            // The master channel's bend adds to each note's own: the note's total moves.
            updateNoteTotalPitchbend (note);

            if (listener != nullptr)
                listener->notePitchbendChanged (note);
        }
        else if (note.*(dimension.value) != value)
        {
            note.*(dimension.value) = value;
            tellDimensionChanged (note, dimension);
        }
    }
}

void MpeNoteTracker::updateDimensionForNote (juce::MPENote& note, Dimension& dimension, juce::MPEValue value) noexcept
{
    // Equal values are dropped here, so listeners hear only of changes.
    if (note.*(dimension.value) == value)
        return;

    note.*(dimension.value) = value;

    if (&dimension == &pitchbendDimension)
        updateNoteTotalPitchbend (note);

    tellDimensionChanged (note, dimension);
}

void MpeNoteTracker::tellDimensionChanged (const juce::MPENote& note, const Dimension& dimension) noexcept
{
    if (listener == nullptr)
        return;

    // The dimension is recognised by its address, since each Dimension member is a distinct
    // object.
    if (&dimension == &pressureDimension)        listener->notePressureChanged (note);
    else if (&dimension == &timbreDimension)     listener->noteTimbreChanged (note);
    else if (&dimension == &pitchbendDimension)  listener->notePitchbendChanged (note);
}

void MpeNoteTracker::updateNoteTotalPitchbend (juce::MPENote& note) noexcept
{
    if (legacy.isEnabled)
    {
        // In legacy mode the master channel plays no part. For example, a full upward bend
        // (asSignedFloat 1) with range 2 gives 2 semitones.
        note.totalPitchbendInSemitones = note.pitchbend.asSignedFloat() * (float) legacy.pitchbendRange;
        return;
    }

    // The lower zone is tried first and then the upper; a channel counts only if its zone is
    // active.
    auto zone = zoneLayout.getLowerZone();

    if (! zone.isActive() || ! zone.isUsing (note.midiChannel))
    {
        const auto upperZone = zoneLayout.getUpperZone();

        if (! upperZone.isActive() || ! upperZone.isUsing (note.midiChannel))
            return;   // a note of no zone keeps its total

        zone = upperZone;
    }

    auto notePitchbendInSemitones = 0.0f;

    // Only a member channel adds its own bend; a note played on the master channel itself takes
    // the master bend alone.
    if (zone.isUsingChannelAsMemberChannel (note.midiChannel))
        notePitchbendInSemitones = note.pitchbend.asSignedFloat() * (float) zone.perNotePitchbendRange;

    // For example, a member bend of 0.5 with perNotePitchbendRange 48 gives 24, and a master bend
    // of -0.25 with masterPitchbendRange 2 gives -0.5, for a total of 23.5 semitones.
    const auto masterPitchbendInSemitones = pitchbendDimension.lastValueReceivedOnChannel[(size_t) zone.getMasterChannel() - 1].asSignedFloat()
                                            * (float) zone.masterPitchbendRange;

    note.totalPitchbendInSemitones = notePitchbendInSemitones + masterPitchbendInSemitones;
}

//==============================================================================
void MpeNoteTracker::resetAllControllers (int midiChannel) noexcept
{
    // In MPE mode "reset all controllers" (and "all notes off") acts on a zone, sent on its master
    // channel; in legacy mode on one channel of the range.
    if (legacy.isEnabled && legacy.channelRange.contains (midiChannel))
    {
        // The loop runs backwards, so the shift in releaseAndRemove moves only notes already
        // visited.
        for (int i = numNotes; --i >= 0;)
            if (notes[(size_t) i].midiChannel == midiChannel)
                releaseAndRemove (i);
    }
    else if (isMasterChannel (midiChannel))
    {
        // This uses the same master-to-zone rule as updateDimension: channel 1 selects the lower
        // zone.
        const auto zone = midiChannel == 1 ? zoneLayout.getLowerZone() : zoneLayout.getUpperZone();

        for (int i = numNotes; --i >= 0;)
            if (zone.isUsing (notes[(size_t) i].midiChannel))
                releaseAndRemove (i);
    }
}

void MpeNoteTracker::handleSustainOrSostenuto (int midiChannel, bool isDown, bool isSostenuto) noexcept
{
    // In MPE mode the pedals act on a zone, sent on its master channel; in legacy mode on one channel.
    if (legacy.isEnabled ? ! legacy.channelRange.contains (midiChannel) : ! isMasterChannel (midiChannel))
        return;

    // In legacy mode this zone goes unused; the filter below compares channels instead.
    const auto zone = midiChannel == 1 ? zoneLayout.getLowerZone() : zoneLayout.getUpperZone();

    for (int i = numNotes; --i >= 0;)
    {
        auto& note = notes[(size_t) i];

        if (! (legacy.isEnabled ? note.midiChannel == midiChannel : zone.isUsing (note.midiChannel)))
            continue;

        // Pressing the pedal marks held keys as held by it. Lifting it turns pedal-only notes off,
        // so reportKeyState removes them, and returns pedal-held keys to keyDown. Every visited
        // note is reported, changed or not.
        if (note.keyState == juce::MPENote::keyDown && isDown)
            note.keyState = juce::MPENote::keyDownAndSustained;
        else if (note.keyState == juce::MPENote::sustained && ! isDown)
            note.keyState = juce::MPENote::off;
        else if (note.keyState == juce::MPENote::keyDownAndSustained && ! isDown)
            note.keyState = juce::MPENote::keyDown;

        // A removal at i shifts down only notes the backward loop has already visited.
        reportKeyState (i);
    }

    if (isSostenuto)
        return;

    // Only sustain is remembered per channel, so noteOn can start later notes as
    // keyDownAndSustained; in MPE mode the flag spreads from the master to every member channel of
    // its zone.
    isMemberChannelSustained[(size_t) midiChannel - 1] = isDown;

    if (legacy.isEnabled)
        return;

    // Lower zone member channels are walked upward and upper zone member channels downward, hence
    // the two loops.
    if (zone.isLowerZone())
        for (int c = zone.getFirstMemberChannel(); c <= zone.getLastMemberChannel(); ++c)
            isMemberChannelSustained[(size_t) c - 1] = isDown;
    else
        for (int c = zone.getFirstMemberChannel(); c >= zone.getLastMemberChannel(); --c)
            isMemberChannelSustained[(size_t) c - 1] = isDown;
}

//==============================================================================
bool MpeNoteTracker::isMemberChannel (int midiChannel) const noexcept
{
    if (legacy.isEnabled)
        return legacy.channelRange.contains (midiChannel);

    return zoneLayout.getLowerZone().isUsingChannelAsMemberChannel (midiChannel)
        || zoneLayout.getUpperZone().isUsingChannelAsMemberChannel (midiChannel);
}

bool MpeNoteTracker::isMasterChannel (int midiChannel) const noexcept
{
    // Legacy mode has no master channels.
    if (legacy.isEnabled)
        return false;

    const auto lower = zoneLayout.getLowerZone();
    const auto upper = zoneLayout.getUpperZone();
    return (lower.isActive() && midiChannel == lower.getMasterChannel())
        || (upper.isActive() && midiChannel == upper.getMasterChannel());
}

// Unlike isMemberChannel, isUsing also covers a zone's master channel, so notes played on a master
// channel are tracked.
bool MpeNoteTracker::isUsingChannel (int midiChannel) const noexcept
{
    if (legacy.isEnabled)
        return legacy.channelRange.contains (midiChannel);

    return zoneLayout.getLowerZone().isUsing (midiChannel) || zoneLayout.getUpperZone().isUsing (midiChannel);
}
