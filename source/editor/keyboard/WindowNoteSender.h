#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

class WindowNoteQueue;

/** Turns the notes of the window's own MPE instrument into the MIDI a controller would send for
    them, on each note's member channel, and queues it for the audio thread: note-on and note-off
    with their velocities, per-note pitch bend, pressure and slide (CC 74).

    Listens to an instrument that lives on the message thread; runs there. */
class WindowNoteSender : public juce::MPEInstrument::Listener
{
public:
    explicit WindowNoteSender (WindowNoteQueue& queue) : notes (queue) {}

    void noteAdded (juce::MPENote) override;
    void notePressureChanged (juce::MPENote) override;
    void notePitchbendChanged (juce::MPENote) override;
    void noteTimbreChanged (juce::MPENote) override;
    void noteReleased (juce::MPENote) override;

private:
    WindowNoteQueue& notes;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WindowNoteSender)
};
