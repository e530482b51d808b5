#include "MidiFileReader.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace MidiFileReader
{
namespace
{
/** An event as stored: its track, its position in the track, its tick and its bytes. */
struct TickEvent
{
    juce::int64 tick = 0;
    int track = 0;
    juce::MidiMessage message;
};

struct TempoChange
{
    juce::int64 tick = 0;
    double secondsPerQuarter = 0.5;
};

class ByteReader
{
public:
    ByteReader (const juce::uint8* d, size_t n) noexcept : data (d), size (n) {}

    bool atEnd() const noexcept        { return position >= size; }
    size_t remaining() const noexcept  { return size - position; }
    juce::uint8 peek() const noexcept  { return data[position]; }
    const juce::uint8* here() const noexcept  { return data + position; }

    bool byte (juce::uint8& value) noexcept
    {
        if (atEnd())
            return false;

        value = data[position++];
        return true;
    }

    bool bigEndian (int numBytes, juce::uint32& value) noexcept
    {
        if (remaining() < (size_t) numBytes)
            return false;

        value = 0;

        for (int i = 0; i < numBytes; ++i)
            value = (value << 8) | data[position++];

        return true;
    }

    /** A variable-length quantity: at most four bytes, as the file format allows. */
    bool variableLength (juce::uint32& value) noexcept
    {
        value = 0;

        for (int i = 0; i < 4; ++i)
        {
            juce::uint8 b = 0;

            if (! byte (b))
                return false;

            value = (value << 7) | (b & 0x7fu);

            if ((b & 0x80) == 0)
                return true;
        }

        return false;
    }

    bool skip (size_t numBytes) noexcept
    {
        if (remaining() < numBytes)
            return false;

        position += numBytes;
        return true;
    }

private:
    const juce::uint8* data;
    size_t size;
    size_t position = 0;
};

/** A meta event as JUCE holds one: FF, the type, the length as a variable-length quantity, the data. */
juce::MidiMessage metaEvent (juce::uint8 type, const juce::uint8* body, juce::uint32 length)
{
    juce::MemoryBlock bytes;
    juce::MemoryOutputStream out (bytes, false);
    out.writeByte ((char) 0xff);
    out.writeByte ((char) type);

    int shift = 21;

    while (shift > 0 && (length >> shift) == 0)
        shift -= 7;

    for (; shift > 0; shift -= 7)
        out.writeByte ((char) (0x80 | ((length >> shift) & 0x7f)));

    out.writeByte ((char) (length & 0x7f));
    out.write (body, length);
    out.flush();
    return juce::MidiMessage (bytes.getData(), (int) bytes.getSize());
}

/** Data bytes that follow a status byte other than sysex and meta. */
int dataBytesFor (juce::uint8 status) noexcept
{
    switch (status & 0xf0)
    {
        case 0xc0: case 0xd0: return 1;
        case 0xf0: return status == 0xf2 ? 2 : (status == 0xf1 || status == 0xf3) ? 1 : 0;
        default:   return 2;
    }
}

/** Reads one track chunk's events. A track that breaks off (a truncated event, a data byte with no
    status before it) keeps the events read until then, as players do. */
void readTrack (ByteReader in, int track, std::vector<TickEvent>& events, std::vector<TempoChange>& tempos)
{
    juce::int64 tick = 0;
    juce::uint8 runningStatus = 0;

    while (! in.atEnd())
    {
        juce::uint32 delta = 0;

        if (! in.variableLength (delta) || in.atEnd())
            return;

        tick += delta;
        juce::uint8 status = in.peek();

        if (status < 0x80)
        {
            if (runningStatus == 0)
                return;

            status = runningStatus;
        }
        else
        {
            in.skip (1);
        }

        if (status == 0xff)
        {
            juce::uint8 type = 0;
            juce::uint32 length = 0;

            if (! in.byte (type) || ! in.variableLength (length) || in.remaining() < length)
                return;

            const auto* body = in.here();
            in.skip (length);

            if (type == 0x51 && length == 3)
                tempos.push_back ({ tick, ((body[0] << 16) | (body[1] << 8) | body[2]) / 1.0e6 });

            events.push_back ({ tick, track, metaEvent (type, body, length) });
        }
        else if (status == 0xf0 || status == 0xf7)
        {
            // Sysex: F0 starts a message, F7 carries a continuation or an escaped message. Both are
            // read by their length; only whole F0 packets become events (the synthesiser ignores
            // sysex, so the pieces of a divided one are not stitched together).
            juce::uint32 length = 0;

            if (! in.variableLength (length) || in.remaining() < length)
                return;

            const auto* body = in.here();
            in.skip (length);

            if (status == 0xf0 && length > 0 && body[length - 1] == 0xf7)
                events.push_back ({ tick, track, juce::MidiMessage::createSysExMessage (body, (int) length - 1) });
        }
        else
        {
            const auto numData = dataBytesFor (status);
            juce::uint8 bytes[3] = { status, 0, 0 };

            for (int i = 0; i < numData; ++i)
                if (! in.byte (bytes[1 + i]) || bytes[1 + i] >= 0x80)
                    return;

            if (status < 0xf0)
                runningStatus = status;

            events.push_back ({ tick, track, juce::MidiMessage (bytes, 1 + numData) });
        }
    }
}

juce::Result fail (const juce::String& why) { return juce::Result::fail (why); }
} // namespace

juce::Result read (const void* data, size_t numBytes, juce::MidiMessageSequence& sequence)
{
    sequence.clear();
    ByteReader in (static_cast<const juce::uint8*> (data), numBytes);
    juce::uint32 chunk = 0, headerLength = 0, format = 0, numTracks = 0, division = 0;

    if (! in.bigEndian (4, chunk))
        return fail ("not a Standard MIDI File");

    // A RIFF MIDI file (RMID) wraps the same chunks: the header follows within its first words.
    if (chunk == juce::ByteOrder::bigEndianInt ("RIFF"))
        for (int i = 0; i < 8 && chunk != juce::ByteOrder::bigEndianInt ("MThd"); ++i)
            if (! in.bigEndian (4, chunk))
                break;

    if (chunk != juce::ByteOrder::bigEndianInt ("MThd") || ! in.bigEndian (4, headerLength) || headerLength < 6
        || ! in.bigEndian (2, format) || ! in.bigEndian (2, numTracks) || ! in.bigEndian (2, division)
        || ! in.skip (headerLength - 6) || format > 2 || numTracks == 0)
        return fail ("not a Standard MIDI File");

    // Seconds per tick for a SMPTE division (frames per second, ticks per frame); a metrical one
    // counts ticks per quarter note and takes the tempo map.
    double secondsPerSmpteTick = 0.0;
    int ticksPerQuarter = 0;

    if ((division & 0x8000) != 0)
    {
        const auto framesPerSecond = -(int) (juce::int8) (division >> 8);
        const auto ticksPerFrame = (int) (division & 0xff);

        if ((framesPerSecond != 24 && framesPerSecond != 25 && framesPerSecond != 29 && framesPerSecond != 30) || ticksPerFrame == 0)
            return fail ("invalid MIDI time division");

        // 29 stands for 30 frames with drop-frame counting: 29.97 frames a second.
        const auto rate = framesPerSecond == 29 ? 30000.0 / 1001.0 : (double) framesPerSecond;
        secondsPerSmpteTick = 1.0 / (rate * ticksPerFrame);
    }
    else
    {
        ticksPerQuarter = (int) division;

        if (ticksPerQuarter == 0)
            return fail ("invalid MIDI time division");
    }

    std::vector<TickEvent> events;
    std::vector<TempoChange> tempos;

    juce::uint32 t = 0;

    while (t < numTracks && ! in.atEnd())
    {
        juce::uint32 length = 0;

        if (! in.bigEndian (4, chunk) || ! in.bigEndian (4, length))
            break;

        // A chunk claiming more than the file holds ends with the file.
        const auto available = (juce::uint32) std::min<size_t> (length, in.remaining());

        if (chunk == juce::ByteOrder::bigEndianInt ("MTrk"))
            readTrack (ByteReader (in.here(), available), (int) t++, events, tempos);

        in.skip (available);
    }

    if (t == 0)
        return fail ("not a Standard MIDI File");

    // Ticks to seconds in one pass: events and tempo changes both in tick order. Within a track,
    // note-offs go before note-ons of the same tick, as a player releases a key before striking it.
    std::stable_sort (events.begin(), events.end(), [] (const TickEvent& a, const TickEvent& b)
    {
        if (a.tick != b.tick)
            return a.tick < b.tick;

        if (a.track != b.track)
            return a.track < b.track;

        return a.message.isNoteOff() && ! b.message.isNoteOff();
    });

    std::stable_sort (tempos.begin(), tempos.end(), [] (const TempoChange& a, const TempoChange& b) { return a.tick < b.tick; });

    double seconds = 0.0, secondsPerTick = ticksPerQuarter > 0 ? 0.5 / ticksPerQuarter : secondsPerSmpteTick;
    juce::int64 lastTick = 0;
    size_t nextTempo = 0;

    for (auto& event : events)
    {
        for (; ticksPerQuarter > 0 && nextTempo < tempos.size() && tempos[nextTempo].tick <= event.tick; ++nextTempo)
        {
            seconds += (double) (tempos[nextTempo].tick - lastTick) * secondsPerTick;
            lastTick = tempos[nextTempo].tick;
            secondsPerTick = tempos[nextTempo].secondsPerQuarter / ticksPerQuarter;
        }

        const auto time = seconds + (double) (event.tick - lastTick) * secondsPerTick;

        if (! std::isfinite (time) || time > maxEventSeconds)
        {
            sequence.clear();
            return fail ("MIDI event at tick " + juce::String (event.tick) + " lies beyond "
                         + juce::String ((int) (maxEventSeconds / 3600.0)) + " hours");
        }

        event.message.setTimeStamp (time);
        sequence.addEvent (event.message);
    }

    return juce::Result::ok();
}
} // namespace MidiFileReader
