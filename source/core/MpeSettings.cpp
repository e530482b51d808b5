/*
 * Converts MPE settings between four forms: a zone arrangement a player picks, a
 * juce::MPEZoneLayout for the synthesiser, one packed word for the threads, and an XML element for
 * saved states. fromLayout, unpack and fromXml end in limited(), and toLayout, pack and toXml
 * limit their copy first, so an out-of-range field never reaches a layout, a word or a saved
 * state.
 */
#include "core/MpeSettings.h"

MpeSettings MpeSettings::withZone (Zone zone, const MpeSettings& ranges)
{
    auto s = ranges;

    switch (zone)
    {
        case Zone::upper:  s.lowerMemberChannels = 0;  s.upperMemberChannels = 15; break;
        // Channel 1 manages channels 2 to 8, channel 16 manages 9 to 15.
        case Zone::both:   s.lowerMemberChannels = 7;  s.upperMemberChannels = 7;  break;
        // A player's choice of other has no arrangement of its own and falls back to the lower
        // zone.
        case Zone::lower:
        case Zone::other:  s.lowerMemberChannels = 15; s.upperMemberChannels = 0;  break;
    }

    return s;
}

MpeSettings::Zone MpeSettings::getZone() const noexcept
{
    if (lowerMemberChannels == 15 && upperMemberChannels == 0)  return Zone::lower;
    if (lowerMemberChannels == 0 && upperMemberChannels == 15)  return Zone::upper;
    if (lowerMemberChannels == 7 && upperMemberChannels == 7)   return Zone::both;
    // Any other split, such as 10 lower and 5 upper member channels, is one a controller set.
    return Zone::other;
}

MpeSettings MpeSettings::limited() const noexcept
{
    auto s = *this;
    s.lowerMemberChannels = juce::jlimit (0, 15, s.lowerMemberChannels);
    // The upper zone gets only what the lower leaves: lower 10 and upper 9 become 10 and 5.
    s.upperMemberChannels = juce::jlimit (0, 15 - s.lowerMemberChannels, s.upperMemberChannels);
    s.perNoteBendRange = juce::jlimit (minPerNoteRange, maxPerNoteRange, s.perNoteBendRange);
    s.managerBendRange = juce::jlimit (minManagerRange, maxManagerRange, s.managerBendRange);
    return s;
}

juce::MPEZoneLayout MpeSettings::toLayout() const
{
    const auto s = limited();
    juce::MPEZoneLayout layout;

    // A zone with no member channels is left unset, so the layout has no such zone; both zones
    // take the same bend ranges.
    if (s.lowerMemberChannels > 0)
        layout.setLowerZone (s.lowerMemberChannels, s.perNoteBendRange, s.managerBendRange);

    if (s.upperMemberChannels > 0)
        layout.setUpperZone (s.upperMemberChannels, s.perNoteBendRange, s.managerBendRange);

    return layout;
}

MpeSettings MpeSettings::fromLayout (const juce::MPEZoneLayout& layout) noexcept
{
    MpeSettings s;
    const auto lower = layout.getLowerZone();
    const auto upper = layout.getUpperZone();
    // The settings hold one pair of ranges, so when both zones are active the upper zone's ranges
    // are dropped.
    const auto& ranged = lower.isActive() || ! upper.isActive() ? lower : upper;
    s.lowerMemberChannels = lower.numMemberChannels;
    s.upperMemberChannels = upper.numMemberChannels;
    s.perNoteBendRange = ranged.perNotePitchbendRange;
    s.managerBendRange = ranged.masterPitchbendRange;
    return s.limited();
}

std::uint32_t MpeSettings::pack() const noexcept
{
    const auto s = limited();
    // Four bits for each channel count (at most 15) and eight for each range (at most 96): the
    // defaults pack as 15 | 48 << 8 | 2 << 16, which is 0x2300F.
    return (std::uint32_t) s.lowerMemberChannels | ((std::uint32_t) s.upperMemberChannels << 4)
         | ((std::uint32_t) s.perNoteBendRange << 8) | ((std::uint32_t) s.managerBendRange << 16);
}

MpeSettings MpeSettings::unpack (std::uint32_t word) noexcept
{
    MpeSettings s;
    s.lowerMemberChannels = (int) (word & 0xf);
    s.upperMemberChannels = (int) ((word >> 4) & 0xf);
    s.perNoteBendRange = (int) ((word >> 8) & 0xff);
    s.managerBendRange = (int) ((word >> 16) & 0xff);
    return s.limited();
}

std::unique_ptr<juce::XmlElement> MpeSettings::toXml() const
{
    const auto s = limited();
    auto xml = std::make_unique<juce::XmlElement> (xmlTag);
    xml->setAttribute ("lower", s.lowerMemberChannels);
    xml->setAttribute ("upper", s.upperMemberChannels);
    xml->setAttribute ("bend", s.perNoteBendRange);
    xml->setAttribute ("managerBend", s.managerBendRange);
    return xml;
}

MpeSettings MpeSettings::fromXml (const juce::XmlElement& xml)
{
    MpeSettings s;

    // Whole numbers of at most three digits only: anything else keeps the default.
    auto read = [&xml] (const char* name, int& value)
    {
        const auto text = xml.getStringAttribute (name).trim();

        // A sign, a decimal point or a fourth digit fails this test and keeps the default; a
        // readable 200 for bend passes and is then held at 96 by limited().
        if (text.isNotEmpty() && text.length() <= 3 && text.containsOnly ("0123456789"))
            value = text.getIntValue();
    };

    read ("lower", s.lowerMemberChannels);
    read ("upper", s.upperMemberChannels);
    read ("bend", s.perNoteBendRange);
    read ("managerBend", s.managerBendRange);
    return s.limited();
}

bool MpeSettings::parseZone (const juce::String& text, Zone& zone)
{
    // Trimmed and lower-cased, so "Both " matches; other is never parsed, and zone is left
    // unchanged when false is returned.
    const auto t = text.trim().toLowerCase();

    if (t == "lower")  { zone = Zone::lower; return true; }
    if (t == "upper")  { zone = Zone::upper; return true; }
    if (t == "both")   { zone = Zone::both;  return true; }
    return false;
}
