/*
 * Turns a preset reference into a load on the processor. Each load is wrapped in a ScopedEdit of
 * the processor's history, so it forms one step named after the preset. currentKey rebuilds the
 * favourites' key of the preset the sound came from, using the origin the processor remembers.
 */
#include "editor/PresetActions.h"
#include "core/EditHistory.h"
#include "core/PluginProcessor.h"
#include "presets/FactoryPresets.h"

namespace PresetActions
{
juce::String load (OstrelSynthAudioProcessor& processor, const PresetRef& preset)
{
    // The edit object lives until the function returns, on every return path, so a failed load is
    // still inside the same scoped edit.
    EditHistory::ScopedEdit edit (processor.getEditHistory(), "Load " + preset.info.name, EditHistory::EditKind::sound);

    if (preset.kind == PresetRef::Kind::factory)
    {
        const auto index = FactoryPresets::indexOf (preset.identity);
        // A factory preset is found by its identity. An index below zero or a failed load gives
        // the error text; an empty string means success.
        return index >= 0 && processor.loadFactoryPreset (index) ? juce::String() : "the factory preset " + preset.identity.quoted() + " is not in the bank";
    }

    const auto parsed = PresetFormat::readFile (preset.file);

    if (parsed.sound == nullptr)
        return parsed.error;

    if (! processor.loadPreset (*parsed.sound, { parsed.info.name, false, preset.identity }))
        return "the file holds no sound";

    return {};
}

void init (OstrelSynthAudioProcessor& processor)
{
    EditHistory::ScopedEdit edit (processor.getEditHistory(), "Init", EditHistory::EditKind::sound);
    processor.loadFactoryPreset (0);
}

juce::String currentKey (const OstrelSynthAudioProcessor& processor)
{
    const auto origin = processor.getPresetOrigin();

    if (origin.name.isEmpty())
        return {};

    // Only the kind and the identity make the key, so the info and the file are left empty.
    return PresetRef { origin.factory ? PresetRef::Kind::factory : PresetRef::Kind::user, origin.identity, {}, {} }.key();
}
} // namespace PresetActions
