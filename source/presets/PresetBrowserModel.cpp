/*
 * Keeps the preset browser's whole list, its lowered search text, its chips, the sort order and
 * the filtered view, all rebuilt from one list of presets. setPresets builds the list, the lowered
 * text and the chips, then calls sortAll, which rebuilds order and calls refilter, which rebuilds
 * visible from order. So every change of the list or the sort ends with a fresh visible list. The
 * search, chip and favourite setters only refilter, and a search that extends the last one filters
 * the current visible list rather than order.
 */
#include "presets/PresetBrowserModel.h"
#include "presets/FactoryPresets.h"

#include <algorithm>

// Starts with the factory presets only, with no skipped files and no favourites, so the browser
// has something to show before any scan of the user folder.
PresetBrowserModel::PresetBrowserModel()
{
    std::vector<PresetRef> factory;

    for (const auto& entry : FactoryPresets::all())
        factory.push_back ({ PresetRef::Kind::factory, entry.info.name, entry.info, {} });

    setPresets (std::move (factory), {}, {});
}

void PresetBrowserModel::setPresets (std::vector<PresetRef> newPresets, std::vector<SkippedPreset> newSkipped,
                                     std::set<juce::String> newFavourites)
{
    presets = std::move (newPresets);
    skipped = std::move (newSkipped);
    favourites = std::move (newFavourites);

    // The haystacks are rebuilt in the same order as presets, so haystacks[i] always belongs to
    // presets[i], which refilter depends on.
    haystacks.clear();
    haystacks.reserve (presets.size());
    factoryCategories.clear();

    for (const auto& preset : presets)
    {
        const auto& info = preset.info;
        // Newlines keep a search from matching across two fields, but tags are joined by spaces,
        // so "warm slow" matches the tags "warm" and "slow".
        haystacks.push_back ((info.name + "\n" + info.category + "\n" + info.tags.joinIntoString (" ") + "\n"
                              + info.description + "\n" + info.author).toLowerCase());

        // Only factory presets give chips, in the order they are first met, each once; a user
        // preset's category never becomes a chip.
        if (preset.kind == PresetRef::Kind::factory && info.category.isNotEmpty())
            factoryCategories.addIfNotAlreadyThere (info.category);
    }

    chips.clear();
    chips.add (allChip);
    chips.add (favouritesChip);
    chips.addArray (factoryCategories);
    chips.add (userChip);

    // A chip that no longer exists, such as a factory category the new list lacks, falls back to
    // All.
    if (! chips.contains (chip))
        chip = allChip;

    sortAll();
}

void PresetBrowserModel::rescan (const PresetLibrary& library)
{
    auto listing = library.scanUserFolder();
    std::vector<PresetRef> all;
    all.reserve (FactoryPresets::all().size() + listing.presets.size());

    for (const auto& entry : FactoryPresets::all())
        all.push_back ({ PresetRef::Kind::factory, entry.info.name, entry.info, {} });

    for (auto& ref : listing.presets)
        all.push_back (std::move (ref));

    setPresets (std::move (all), std::move (listing.skipped), library.loadFavourites());
}

void PresetBrowserModel::setSearch (const juce::String& text)
{
    // The raw text is compared, so a change of spaces alone still refilters.
    if (text == search)
        return;

    const auto lowered = text.trim().toLowerCase();
    // The search narrows when the new text contains the old one, as with "wa" then "war". "war"
    // then "wa" does not narrow, and neither does any search after an empty one.
    const auto narrowing = searchLowered.isNotEmpty() && lowered.contains (searchLowered);
    search = text;
    searchLowered = lowered;
    refilter (narrowing);
}

void PresetBrowserModel::setChip (const juce::String& newChip)
{
    // An unknown chip is ignored, so chip always names one of chips.
    if (newChip == chip || ! chips.contains (newChip))
        return;

    chip = newChip;
    refilter (false);
}

void PresetBrowserModel::setSort (SortColumn column, bool forwards)
{
    sortColumn = column;
    sortForwards = forwards;
    sortAll();
}

bool PresetBrowserModel::isFavourite (int index) const
{
    // Out-of-range indices, including -1 from indexOfKey, answer false instead of reading past the
    // list.
    return juce::isPositiveAndBelow (index, getNumPresets()) && favourites.count (presets[(size_t) index].key()) > 0;
}

void PresetBrowserModel::setFavourite (int index, bool favourite)
{
    if (! juce::isPositiveAndBelow (index, getNumPresets()))
        return;

    // Changes only the in-memory set; the favourites file is left as it is.
    if (favourite)
        favourites.insert (presets[(size_t) index].key());
    else
        favourites.erase (presets[(size_t) index].key());

    // Only the Favourites chip depends on favourites, so the other chips keep their visible list.
    if (chip == favouritesChip)
        refilter (false);
}

int PresetBrowserModel::indexOfKey (const juce::String& key) const
{
    // A linear search that returns the first preset with the key.
    for (size_t i = 0; i < presets.size(); ++i)
        if (presets[i].key() == key)
            return (int) i;

    return -1;
}

int PresetBrowserModel::step (const juce::String& currentKey, int delta) const
{
    if (visible.empty())
        return -1;

    // An unknown key gives -1, which visible never holds, so it takes the not-found branch.
    const auto current = indexOfKey (currentKey);
    const auto found = std::find (visible.begin(), visible.end(), current);

    if (found == visible.end())
        return delta >= 0 ? visible.front() : visible.back();

    const auto n = (int) visible.size();
    const auto position = (int) (found - visible.begin());
    // Adding n before the second modulo wraps negative steps: with 5 visible, position 0 and delta
    // -1 give ((-1 % 5) + 5) % 5 = 4, the last one.
    return visible[(size_t) (((position + delta) % n + n) % n)];
}

void PresetBrowserModel::refilter (bool narrowing)
{
    // A search that extends the last one can only let through fewer: look through what it let
    // through rather than through every preset. Either way the candidates are in the sort order,
    // so what passes is too.
    std::vector<int> candidates;

    if (narrowing)
        candidates.swap (visible);
    else
        candidates = order;

    visible.clear();
    visible.reserve (candidates.size());

    for (const auto i : candidates)
    {
        const auto& preset = presets[(size_t) i];

        // Favourites accepts any kind, User accepts only user presets, and a category chip accepts
        // only factory presets of exactly that category.
        if (chip == favouritesChip)
        {
            if (favourites.count (preset.key()) == 0)
                continue;
        }
        else if (chip == userChip)
        {
            if (preset.kind != PresetRef::Kind::user)
                continue;
        }
        else if (chip != allChip && (preset.kind != PresetRef::Kind::factory || preset.info.category != chip))
        {
            continue;
        }

        if (searchLowered.isNotEmpty() && ! haystacks[(size_t) i].contains (searchLowered))
            continue;

        visible.push_back (i);
    }
}

void PresetBrowserModel::sortAll()
{
    // Picks the text of the current sort column; any column other than name or author sorts by
    // category.
    const auto field = [this] (int i) -> const juce::String&
    {
        const auto& info = presets[(size_t) i].info;
        return sortColumn == SortColumn::name ? info.name : sortColumn == SortColumn::author ? info.author : info.category;
    };

    order.resize (presets.size());

    for (size_t i = 0; i < presets.size(); ++i)
        order[i] = (int) i;

    std::stable_sort (order.begin(), order.end(), [&] (int a, int b)
    {
        // Natural comparison ignoring case, so "Pad 2" sorts before "Pad 10".
        auto result = field (a).compareNatural (field (b), false);

        // Ties on category or author fall back to the name, in the same direction as the main
        // column.
        if (result == 0 && sortColumn != SortColumn::name)
            result = presets[(size_t) a].info.name.compareNatural (presets[(size_t) b].info.name, false);

        // Returning false for full ties lets stable_sort keep them in list order, even when
        // sorting backwards.
        if (result == 0)
            return false;

        return sortForwards ? result < 0 : result > 0;
    });

    // The new order invalidates visible, so it is rebuilt in full rather than narrowed.
    refilter (false);
}
