#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "core/MpeSettings.h"

#include <optional>

/** The settings button's menu: the window's zoom, and how the instance takes MPE (per-note bend
    range, manager-channel bend range, zone). Built from the current values, with each one ticked;
    what a chosen item means is told apart from the menu itself, so that both can be checked
    without a screen. Message thread. */
namespace SettingsMenu
{
juce::PopupMenu build (const MpeSettings& current, int zoomPercent);

/** What one chosen item asks for: a zoom, or new MPE settings (the others kept). */
struct Choice
{
    std::optional<int> zoom;
    std::optional<MpeSettings> mpe;
};

Choice interpret (int itemId, const MpeSettings& current);

/** The item IDs, for tests and tools. */
constexpr int zoomBase = 1000, bendBase = 2000, managerBase = 3000, zoneBase = 4000;
} // namespace SettingsMenu
