#pragma once

/** How the standalone app tells which audio system it plays through. JUCE's device layer tries
    JACK as one of its audio systems, and libjack reports every failed connection on the terminal
    ("Cannot connect to server socket", several lines at each try) when no JACK server runs.
    quietenJack() turns those messages off for the process; announceOnce() then says, in one line
    on standard output, which audio system and device the app chose once it has opened one (or that
    none could be opened). Message thread, standalone app only. */
namespace StandaloneAudioReport
{
void quietenJack();
void announceOnce();
} // namespace StandaloneAudioReport
