#pragma once

#include <juce_core/juce_core.h>

/** Reads one of the renderer's inputs (the MIDI file, a --state file, a --custom cycle) whole into
    memory, never more than a given number of bytes, and never waiting without end. The renderer's
    one thread only.

    A regular file is read as it is. A pipe, named (a FIFO) or not (what a shell's process
    substitution hands over as /dev/fd/N, or /dev/stdin fed by a pipe), is read too, as shells and
    scripts pass files that way: it is opened without blocking, because opening a FIFO for reading
    waits for a writer that may never come, and then read until its writer closes it. Anything else
    (a device such as /dev/zero or a terminal, a socket, a folder) is refused: it may never end, or
    block, and no one passes a MIDI file or a state that way. */
namespace InputFile
{
/** How long a pipe may give nothing, in seconds, before its read is given up: whether no writer
    has come yet or the writer has stopped before closing it. A program that makes the input on the
    fly starts writing within this; a FIFO no one writes to fails after it instead of hanging. */
constexpr double defaultPipeWaitSeconds = 10.0;

/** The wait used: OSTREL_PIPE_WAIT_SECONDS when it holds a positive number of seconds (at most a
    day), otherwise defaultPipeWaitSeconds. */
double pipeWaitSeconds();

/** True when the path, its links followed, is a pipe or a FIFO. */
bool isPipe (const juce::File& file);

/** Reads the whole input into data. On failure the result holds the reason alone, to follow the
    path in a message ("no such file", "larger than 2 MB", "nothing came through the pipe for 10 s
    (no writer?)", ...), and data holds nothing useful. Larger than maxBytes is a failure, found
    without reading more than one byte past the limit. */
juce::Result read (const juce::File& file, juce::int64 maxBytes, juce::MemoryBlock& data);
} // namespace InputFile
