#pragma once

#include "presets/PresetLibrary.h"

#include <memory>
#include <set>
#include <vector>

/** What the preset browser shows: every preset (factory and user), the favourites, the files the
    user folder skipped, and the filter the musician set (search text, chip, sort order) with the
    presets it lets through. The processor keeps one, so the filter outlives the window, and the
    preset bar's previous and next buttons step through the same filter whether the browser is open
    or not.

    Searching is quick on large folders: each preset's searchable text (name, category, tags,
    description, author) is lowered once when the list is set, and a search that extends the last
    one only looks through what the last one let through. Message thread. */
class PresetBrowserModel
{
public:
    /** The chips above the list. */
    static inline const juce::String allChip = "All", favouritesChip = "Favourites", userChip = "User";

    enum class SortColumn { name = 1, category, author };

    PresetBrowserModel();

    /** Replaces the presets, the skipped files and the favourites (a scan of the user folder). */
    void setPresets (std::vector<PresetRef> presets, std::vector<SkippedPreset> skipped, std::set<juce::String> favourites);

    /** Scans the library now: the factory presets, the user folder and its favourites. */
    void rescan (const PresetLibrary&);

    int getNumPresets() const noexcept  { return (int) presets.size(); }
    const PresetRef& getPreset (int index) const  { return presets[(size_t) index]; }
    const std::vector<SkippedPreset>& getSkipped() const noexcept  { return skipped; }

    /** "All", "Favourites", each factory category in the bank's order, "User". */
    const juce::StringArray& getChips() const noexcept  { return chips; }

    void setSearch (const juce::String& text);
    void setChip (const juce::String& chip);
    void setSort (SortColumn column, bool forwards);

    const juce::String& getSearch() const noexcept  { return search; }
    const juce::String& getChip() const noexcept  { return chip; }
    SortColumn getSortColumn() const noexcept  { return sortColumn; }
    bool isSortedForwards() const noexcept  { return sortForwards; }

    /** The presets the filter lets through, as indices into the whole list, in the sort order. */
    const std::vector<int>& getVisible() const noexcept  { return visible; }

    bool isFavourite (int index) const;
    void setFavourite (int index, bool);

    /** The preset with this key ("factory:Init"), or -1. */
    int indexOfKey (const juce::String& key) const;

    /** The preset step places after (or before, for -1) the one with this key in the filtered list,
        wrapping round at both ends; the first (or last) visible one when the key is not visible.
        -1 when the filter lets nothing through. */
    int step (const juce::String& currentKey, int step) const;

private:
    void refilter (bool narrowing);
    void sortAll();

    std::vector<PresetRef> presets;
    std::vector<juce::String> haystacks;   // each preset's searchable text, lowered
    std::vector<SkippedPreset> skipped;
    std::set<juce::String> favourites;
    juce::StringArray chips, factoryCategories;

    juce::String search, searchLowered, chip = allChip;
    SortColumn sortColumn = SortColumn::category;
    bool sortForwards = true;
    std::vector<int> order;     // every preset, in the sort order
    std::vector<int> visible;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetBrowserModel)
};
