#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <cstdint>
#include <memory>

/** How this instance takes MPE: which channels form its zones and how far a bend reaches. Part of
    the session (a host's saved state), never of a sound: loading a preset leaves it alone.

    A player picks one of three zone arrangements; a controller may set any other one with its MCM
    and RPN messages, and the settings then describe what it set. Pure value type; any thread. */
struct MpeSettings
{
    enum class Zone { lower, upper, both, other };

    static constexpr int minPerNoteRange = 1, maxPerNoteRange = 96, defaultPerNoteRange = 48;
    static constexpr int minManagerRange = 0, maxManagerRange = 96, defaultManagerRange = 2;

    int lowerMemberChannels = 15;   // 0 to 15; 0: no lower zone
    int upperMemberChannels = 0;    // 0 to 15; 0: no upper zone
    int perNoteBendRange = defaultPerNoteRange;    // semitones a member channel's full bend reaches
    int managerBendRange = defaultManagerRange;    // semitones the manager channel's full bend reaches

    /** The settings of one of the arrangements a player picks, keeping the bend ranges. */
    static MpeSettings withZone (Zone, const MpeSettings& ranges);

    /** Which arrangement the channels form; other when a controller set one of its own. */
    Zone getZone() const noexcept;

    /** Held within the ranges above, and the two zones within 15 member channels together. */
    MpeSettings limited() const noexcept;

    juce::MPEZoneLayout toLayout() const;

    /** What a layout holds: the ranges of its lower zone, or of its upper one without a lower. */
    static MpeSettings fromLayout (const juce::MPEZoneLayout&) noexcept;

    /** Packed into one word for the atomic hand-over between the threads, and back. */
    std::uint32_t pack() const noexcept;
    static MpeSettings unpack (std::uint32_t) noexcept;

    /** As a saved state keeps them, <MPESETTINGS lower="15" upper="0" bend="48" managerBend="2"/>;
        read leniently: a missing or unreadable attribute keeps its default, and values are held
        within their ranges. */
    std::unique_ptr<juce::XmlElement> toXml() const;
    static MpeSettings fromXml (const juce::XmlElement&);
    static constexpr const char* xmlTag = "MPESETTINGS";

    /** "lower", "upper" or "both" (the renderer's --zone and the menu). */
    static bool parseZone (const juce::String&, Zone&);

    bool operator== (const MpeSettings& o) const noexcept
    {
        return lowerMemberChannels == o.lowerMemberChannels && upperMemberChannels == o.upperMemberChannels
            && perNoteBendRange == o.perNoteBendRange && managerBendRange == o.managerBendRange;
    }

    bool operator!= (const MpeSettings& o) const noexcept  { return ! operator== (o); }
};
