// libFuzzer target: any bytes handed to ostrel-render as a MIDI file. Reading must never crash or
// hang, and a file that is read gives events whose times are finite, in order, and no later than
// the reader's limit, so that the render's sample positions are always defined.
#include "MidiFileReader.h"

#include <cmath>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    juce::MidiMessageSequence events;

    if (MidiFileReader::read (data, size, events).failed())
    {
        if (events.getNumEvents() != 0)
            std::abort();

        return 0;
    }

    double previous = 0.0;

    for (const auto* holder : events)
    {
        const auto time = holder->message.getTimeStamp();

        if (! std::isfinite (time) || time < previous || time > MidiFileReader::maxEventSeconds)
            std::abort();

        previous = time;
    }

    return 0;
}
