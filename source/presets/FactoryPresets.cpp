#include "presets/FactoryPresets.h"

#include "FactoryPresetData.h"

namespace FactoryPresets
{
namespace
{
/** A compiled-in file by its own name; nullptr when there is none. */
const char* resourceNamed (const juce::String& fileName, int& size)
{
    for (int i = 0; i < OstrelFactoryPresets::namedResourceListSize; ++i)
        if (fileName == OstrelFactoryPresets::originalFilenames[i])
            return OstrelFactoryPresets::getNamedResource (OstrelFactoryPresets::namedResourceList[i], size);

    size = 0;
    return nullptr;
}

std::vector<Entry> build()
{
    std::vector<Entry> entries;
    int size = 0;
    const auto* order = resourceNamed ("order.txt", size);
    const auto lines = juce::StringArray::fromLines (juce::String::fromUTF8 (order, size));

    for (auto line : lines)
    {
        line = line.trim();

        if (line.isEmpty() || line.startsWithChar ('#'))
            continue;

        Entry entry;
        entry.text = resourceNamed (line, entry.size);
        juce::String error;

        // A listed preset that is missing or does not read is a build fault, which the bank's
        // tests catch; the product leaves it out rather than offer a broken program.
        if (entry.text != nullptr && PresetFormat::readInfo (entry.text, (size_t) entry.size, entry.info, error))
            entries.push_back (entry);
    }

    return entries;
}
} // namespace

const std::vector<Entry>& all()
{
    static const std::vector<Entry> entries = build();
    return entries;
}

int indexOf (const juce::String& name)
{
    const auto& entries = all();

    for (size_t i = 0; i < entries.size(); ++i)
    {
        const auto& info = entries[i].info;

        if (name.equalsIgnoreCase (info.name) || name.equalsIgnoreCase (info.category + "/" + info.name))
            return (int) i;
    }

    return -1;
}

PresetFormat::Parsed load (int index)
{
    const auto& entries = all();

    if (index < 0 || index >= (int) entries.size())
        return { {}, nullptr, "no factory preset " + juce::String (index) };

    return PresetFormat::parse (entries[(size_t) index].text, (size_t) entries[(size_t) index].size);
}
} // namespace FactoryPresets
