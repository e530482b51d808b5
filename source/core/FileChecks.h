#pragma once

#include <juce_core/juce_core.h>

/** Questions about a path that juce::File cannot answer, asked before a file is opened so that
    nothing blocks or reads without end: a FIFO, a device or a socket can stand where a wave, a
    state or a MIDI file is expected, and opening or reading it may never return. Any thread. */
namespace FileChecks
{
/** True for a regular file (after following symbolic links): not a folder, FIFO, device or socket. */
bool isRegularFile (const juce::File& file);

/** True for a folder whose entries this process may list. A folder that exists but whose
    permissions refuse it is not one. */
bool canListFolder (const juce::File& folder);
} // namespace FileChecks
