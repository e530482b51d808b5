#pragma once

#include "presets/PresetFormat.h"

#include <vector>

/** The presets compiled into the product: the same in the app, both plug-ins, the renderer and the
    snapshot tool, and never deleted by accident. Their order is the hosts' program order, kept in
    the bank's order list: later versions only append to it, so program numbers stay. The first is
    "Init", a plain starting point. Built once, on first use, from any thread but the audio thread. */
namespace FactoryPresets
{
struct Entry
{
    PresetInfo info;
    const char* text = nullptr;   // the preset file's bytes, compiled in
    int size = 0;
};

const std::vector<Entry>& all();

/** The preset named "Name" or "Category/Name", compared without case; -1 when there is none. */
int indexOf (const juce::String& name);

/** Reads the sound of the preset at this index (an error for an index out of range). */
PresetFormat::Parsed load (int index);
} // namespace FactoryPresets
