#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <atomic>

/** Notes played in the window (the on-screen keyboard, the computer's keys), on their way to the
    audio thread: a fixed ring of short MIDI messages behind a lock-free single-reader,
    single-writer FIFO.

    push() runs on the message thread; drainInto() runs on the audio thread and neither allocates
    nor waits. When the ring is full a message is dropped and counted; the ring holds far more than
    a window can play between two blocks. */
class WindowNoteQueue
{
public:
    static constexpr int capacity = 1024;

    WindowNoteQueue() = default;

    /** Message thread: queues one channel message of one to three bytes. False when it is not one
        or the ring is full. */
    bool push (const juce::MidiMessage&) noexcept;

    /** Audio thread: appends every queued message to destination at samplePosition, in the order
        they were pushed. The destination must have room (see MidiBuffer::ensureSize): the messages
        are three bytes each at most. Returns how many were taken. */
    int drainInto (juce::MidiBuffer& destination, int samplePosition) noexcept;

    /** True when nothing waits (any thread). */
    bool isEmpty() const noexcept  { return fifo.getNumReady() == 0; }

    int getNumDropped() const noexcept  { return dropped.load(); }

private:
    struct ShortMessage
    {
        std::array<juce::uint8, 3> bytes {};
        juce::uint8 size = 0;
    };

    juce::AbstractFifo fifo { capacity };
    std::array<ShortMessage, (size_t) capacity> ring {};
    std::atomic<int> dropped { 0 };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WindowNoteQueue)
};
