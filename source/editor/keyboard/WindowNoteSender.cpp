/*
 * Each instrument callback pushes the matching channel message, on the note's member channel, onto
 * the queue. A new note pushes three messages in order: bend, CC 74, then the note-on.
 */
#include "editor/keyboard/WindowNoteSender.h"
#include "core/WindowNoteQueue.h"

void WindowNoteSender::noteAdded (juce::MPENote note)
{
    // A controller sets the channel's bend and slide before the note starts, so the note begins
    // where they are.
    notes.push (juce::MidiMessage::pitchWheel (note.midiChannel, note.pitchbend.as14BitInt()));
    // Controller 74 carries the note's timbre, the slide dimension.
    notes.push (juce::MidiMessage::controllerEvent (note.midiChannel, 74, note.timbre.as7BitInt()));
    notes.push (juce::MidiMessage::noteOn (note.midiChannel, note.initialNote,
                                           (juce::uint8) juce::jlimit (1, 127, note.noteOnVelocity.as7BitInt())));
}

void WindowNoteSender::notePressureChanged (juce::MPENote note)
{
    // Each note has its own channel, so channel pressure acts as that note's pressure.
    notes.push (juce::MidiMessage::channelPressureChange (note.midiChannel, note.pressure.as7BitInt()));
}

void WindowNoteSender::notePitchbendChanged (juce::MPENote note)
{
    notes.push (juce::MidiMessage::pitchWheel (note.midiChannel, note.pitchbend.as14BitInt()));
}

void WindowNoteSender::noteTimbreChanged (juce::MPENote note)
{
    notes.push (juce::MidiMessage::controllerEvent (note.midiChannel, 74, note.timbre.as7BitInt()));
}

void WindowNoteSender::noteReleased (juce::MPENote note)
{
    // The note-off uses the initial note number, so it matches the note-on whatever bend followed.
    notes.push (juce::MidiMessage::noteOff (note.midiChannel, note.initialNote, (juce::uint8) note.noteOffVelocity.as7BitInt()));
}
