#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

/** Reads a Standard MIDI File (format 0, 1 or 2) into one sequence of events timed in seconds, in
    time order; calling thread.

    It does not use juce::MidiFile, whose reading a hostile or merely unusual file can lead astray:
    a time division of 0 (ticks taken as seconds, hours of audio), a SMPTE division with 0 ticks per
    frame (times that are not finite), a sysex sent as an F0 packet and F7 continuation packets (read
    as a one-byte message, the rest of the track as garbage), and tempo maps of many thousands of
    changes (converted in quadratic time). Here every packet is read by its length, times are
    converted in one pass over the events and the tempo changes, and a file is refused with a
    one-line reason when its division is invalid or an event's time is not a finite number of
    seconds a render can reach. */
namespace MidiFileReader
{
/** The longest time an event may have, in seconds (a day): later ones are refused, so that no file
    asks for a render of days of audio or for a sample position that does not fit in 64 bits. */
constexpr double maxEventSeconds = 24.0 * 3600.0;

/** Reads the bytes of a file. On failure the result holds the reason, and events are left empty. */
juce::Result read (const void* data, size_t numBytes, juce::MidiMessageSequence& events);
} // namespace MidiFileReader
