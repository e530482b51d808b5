/*
 * Checks the settings popup menu both ways. build turns the current MPE settings and a zoom
 * percent into a menu whose ticked items mark those values. interpret turns a chosen item ID back
 * into an optional zoom and optional new MPE settings. Each item ID is a group base plus its
 * value: zoomBase plus the percent, bendBase or managerBase plus semitones, and zoneBase plus the
 * zone as an int.
 */
#include <gtest/gtest.h>

#include "editor/controls/SettingsMenu.h"

namespace
{
/** Every item of a menu and its submenus, by ID: its text and whether it is ticked. */
void collect (const juce::PopupMenu& menu, std::map<int, std::pair<juce::String, bool>>& items)
{
    // Recurses so the items of every submenu land in one flat map keyed by ID; the entry that
    // opens a submenu is not recorded, nor is any item with ID 0.
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();

        if (item.subMenu != nullptr)
            collect (*item.subMenu, items);
        else if (item.itemID != 0)
            items[item.itemID] = { item.text, item.isTicked };
    }
}
} // namespace

TEST (SettingsMenu, TicksTheCurrentValuesAndOffersEveryRange)
{
    auto current = MpeSettings::withZone (MpeSettings::Zone::both, MpeSettings());
    current.perNoteBendRange = 7;
    // A manager range of 0 is set on purpose: unlike the per-note range, 0 is an offered and
    // tickable manager value.
    current.managerBendRange = 0;

    std::map<int, std::pair<juce::String, bool>> items;
    // 150 is the zoom percent, so the zoom item ticked should be zoomBase + 150.
    collect (SettingsMenu::build (current, 150), items);

    std::vector<int> ticked;
    for (const auto& [id, item] : items)
        if (item.second)
            ticked.push_back (id);

    // The map iterates by ascending ID, so this order also pins the bases as sorting zoom, bend,
    // manager, zone.
    EXPECT_EQ (ticked, (std::vector<int> { SettingsMenu::zoomBase + 150, SettingsMenu::bendBase + 7, SettingsMenu::managerBase + 0,
                                           SettingsMenu::zoneBase + (int) MpeSettings::Zone::both }));

    // Each per-note range from 1 to 96 semitones must appear exactly once.
    for (int semitones = 1; semitones <= 96; ++semitones)
        EXPECT_EQ (items.count (SettingsMenu::bendBase + semitones), 1u) << semitones;

    EXPECT_EQ (items.count (SettingsMenu::bendBase), 0u);   // a per-note range of 0 is not offered
    EXPECT_EQ (items.count (SettingsMenu::managerBase), 1u);
}

TEST (SettingsMenu, EachItemChangesOneThingAndKeepsTheRest)
{
    auto current = MpeSettings::withZone (MpeSettings::Zone::upper, MpeSettings());
    current.perNoteBendRange = 24;

    // A zoom item yields only a zoom; mpe stays empty so the synth settings are left alone.
    const auto zoom = SettingsMenu::interpret (SettingsMenu::zoomBase + 125, current);
    EXPECT_EQ (zoom.zoom, 125);
    EXPECT_FALSE (zoom.mpe.has_value());

    const auto bend = SettingsMenu::interpret (SettingsMenu::bendBase + 96, current);
    ASSERT_TRUE (bend.mpe.has_value());
    EXPECT_EQ (bend.mpe->perNoteBendRange, 96);
    EXPECT_EQ (bend.mpe->getZone(), MpeSettings::Zone::upper);

    const auto manager = SettingsMenu::interpret (SettingsMenu::managerBase + 12, current);
    ASSERT_TRUE (manager.mpe.has_value());
    EXPECT_EQ (manager.mpe->managerBendRange, 12);
    // Changing the manager range keeps the per-note range of 24 from current.
    EXPECT_EQ (manager.mpe->perNoteBendRange, 24);

    const auto zone = SettingsMenu::interpret (SettingsMenu::zoneBase + (int) MpeSettings::Zone::lower, current);
    ASSERT_TRUE (zone.mpe.has_value());
    EXPECT_EQ (zone.mpe->getZone(), MpeSettings::Zone::lower);
    EXPECT_EQ (zone.mpe->perNoteBendRange, 24);

    // The controller's own zones are shown, not chosen; unknown items do nothing.
    for (auto id : { SettingsMenu::zoneBase + (int) MpeSettings::Zone::other, 0, 999, 5000 })
    {
        // 0 is what JUCE's PopupMenu returns when dismissed, so a dismissed menu must change
        // nothing.
        const auto none = SettingsMenu::interpret (id, current);
        EXPECT_FALSE (none.mpe.has_value()) << id;
        EXPECT_FALSE (none.zoom.has_value()) << id;
    }
}
