#include "engine/BandLadder.h"

#include <forward_list>
#include <mutex>

namespace BandLadder
{
const BandChoice& BandChoice::forRate (double sampleRate)
{
    // Nodes of a forward list never move, so a reference handed out stays valid while others are
    // added.
    static std::mutex mutex;
    static std::forward_list<BandChoice> choices;
    const std::lock_guard<std::mutex> lock (mutex);

    for (const auto& choice : choices)
        if (choice.rate == sampleRate)
            return choice;

    choices.emplace_front (sampleRate);
    return choices.front();
}

const BandChoice& BandChoice::atDefaultRate()
{
    static const BandChoice& choice = forRate (44100.0);
    return choice;
}
} // namespace BandLadder
