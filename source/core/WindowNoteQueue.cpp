/*
 * push copies one short MIDI message into the ring slot the AbstractFifo grants; drainInto takes
 * every ready slot into a MidiBuffer at one sample position. fifo holds the indices into ring, and
 * dropped counts writes refused because the ring was full.
 */
#include "core/WindowNoteQueue.h"

bool WindowNoteQueue::push (const juce::MidiMessage& message) noexcept
{
    const auto size = message.getRawDataSize();

    if (size < 1 || size > 3 || message.isSysEx() || message.isMetaEvent())
        return false;

    const auto scope = fifo.write (1);

    // write (1) grants no slot when the ring is full.
    if (scope.blockSize1 + scope.blockSize2 != 1)
    {
        dropped.fetch_add (1);
        return false;
    }

    auto& slot = ring[(size_t) (scope.blockSize1 == 1 ? scope.startIndex1 : scope.startIndex2)];
    slot.size = (juce::uint8) size;
    std::copy (message.getRawData(), message.getRawData() + size, slot.bytes.begin());
    return true;
}

int WindowNoteQueue::drainInto (juce::MidiBuffer& destination, int samplePosition) noexcept
{
    // Takes what is ready now; messages pushed meanwhile wait for the next call.
    const auto scope = fifo.read (fifo.getNumReady());
    scope.forEach ([&] (int index)
    {
        const auto& slot = ring[(size_t) index];
        destination.addEvent (slot.bytes.data(), slot.size, samplePosition);
    });
    // The read completes when scope is destroyed, after this count is taken, which frees the slots
    // for push.
    return scope.blockSize1 + scope.blockSize2;
}
