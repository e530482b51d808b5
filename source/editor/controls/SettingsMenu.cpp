/*
 * Builds the settings popup with item IDs offset from four bases, and interpret maps a chosen ID
 * back to a Choice by checking it against the same bases, so the two functions must agree on every
 * offset. A zoom item's offset is its percent, a range item's offset is its semitone count, and a
 * zone item's offset is the Zone's enum value. interpret copies the current settings and changes
 * one field, so a Choice never carries a zoom and MPE settings together.
 */
#include "editor/controls/SettingsMenu.h"
#include "editor/EditorLayout.h"

namespace SettingsMenu
{
namespace
{
/** 0 or 1 to 96 semitones, twelve to a column. */
juce::PopupMenu rangeMenu (int base, int first, int current)
{
    juce::PopupMenu menu;

    // Both submenus run up to MpeSettings::maxPerNoteRange; only the first value differs.
    for (int semitones = first; semitones <= MpeSettings::maxPerNoteRange; ++semitones)
    {
        // Starts a new column every 12 items after the first: with first 1 the breaks fall before
        // 13, 25, 37 and so on; with first 0 they fall before 12, 24, 36.
        if (semitones > first && (semitones - first) % 12 == 0)
            menu.addColumnBreak();

        // ID is base plus semitones, e.g. bendBase with 48 gives 2048; the current value gets the
        // tick.
        menu.addItem (base + semitones, juce::String (semitones), true, semitones == current);
    }

    return menu;
}
} // namespace

juce::PopupMenu build (const MpeSettings& current, int zoomPercent)
{
    juce::PopupMenu menu;
    menu.addSectionHeader ("Zoom");

    // ID is zoomBase plus the percent, e.g. 125 % gives 1125.
    for (auto level : EditorLayout::zoomLevels)
        menu.addItem (zoomBase + level, juce::String (level) + " %", true, level == zoomPercent);

    menu.addSectionHeader ("MPE");
    menu.addSubMenu ("Pitch-bend range: " + juce::String (current.perNoteBendRange) + " semitones",
                     rangeMenu (bendBase, MpeSettings::minPerNoteRange, current.perNoteBendRange));
    menu.addSubMenu ("Manager-channel range: " + juce::String (current.managerBendRange) + " semitones",
                     rangeMenu (managerBase, MpeSettings::minManagerRange, current.managerBendRange));

    const auto zone = current.getZone();
    // ID is zoneBase plus the zone's enum value, which interpret casts back.
    menu.addItem (zoneBase + (int) MpeSettings::Zone::lower, "Lower zone (channels 2-16)", true, zone == MpeSettings::Zone::lower);
    menu.addItem (zoneBase + (int) MpeSettings::Zone::upper, "Upper zone (channels 1-15)", true, zone == MpeSettings::Zone::upper);
    menu.addItem (zoneBase + (int) MpeSettings::Zone::both, "Both halves (channels 2-8, 9-15)", true, zone == MpeSettings::Zone::both);

    // A controller's MCM may have set zones of its own: shown, not offered.
    if (zone == MpeSettings::Zone::other)
        menu.addItem (zoneBase + (int) MpeSettings::Zone::other,
                      "Set by controller: lower " + juce::String (current.lowerMemberChannels)
                          + ", upper " + juce::String (current.upperMemberChannels),
                      false, true);

    return menu;
}

Choice interpret (int itemId, const MpeSettings& current)
{
    Choice choice;

    // Zoom IDs 1001 to 1200 are taken; the percent goes through EditorLayout::nearestZoom rather
    // than being used as is.
    if (itemId > zoomBase && itemId <= zoomBase + 200)
    {
        choice.zoom = EditorLayout::nearestZoom (itemId - zoomBase);
    }
    else if (itemId >= bendBase + MpeSettings::minPerNoteRange && itemId <= bendBase + MpeSettings::maxPerNoteRange)
    {
        // Copying the current settings keeps every other field; only the bend range changes.
        auto s = current;
        s.perNoteBendRange = itemId - bendBase;
        choice.mpe = s;
    }
    else if (itemId >= managerBase + MpeSettings::minManagerRange && itemId <= managerBase + MpeSettings::maxManagerRange)
    {
        auto s = current;
        s.managerBendRange = itemId - managerBase;
        choice.mpe = s;
    }
    else if (itemId >= zoneBase && itemId <= zoneBase + (int) MpeSettings::Zone::both)
    {
        // withZone builds the settings from the zone and the current ones.
        choice.mpe = MpeSettings::withZone ((MpeSettings::Zone) (itemId - zoneBase), current);
    }

    // An ID outside every range, such as 0 from a dismissed menu, returns both optionals empty.
    return choice;
}
} // namespace SettingsMenu
