#pragma once

#include <juce_core/juce_core.h>

#include <memory>

/** What a preset says about itself, beside its sound. */
struct PresetInfo
{
    juce::String name, category, author, description;
    juce::StringArray tags;
};

/** The preset file: plain UTF-8 XML with the extension ".ostrelpreset", the "Parameters" element a
    saved state holds (the parameters, the modulation routes, the drawn cycle and its drawing, the
    waves by name) with one more child describing the preset:

        <Parameters>
          <PRESET name="Warm Pad" category="Pad" author="..." description="..." tags="warm, slow"/>
          <PARAM id="ENV1ATTACK" value="0.5"/>
          ...
        </Parameters>

    A state reader that knows nothing of presets skips the PRESET element, and the sound is read by
    the same hardened reader as a host's state. Reading is strict where a state's is forgiving: a
    preset whose parameters are not finite numbers, or that holds more routes than a sound can, is
    refused with its reason rather than loaded in part. Pure functions; any thread. */
namespace PresetFormat
{
inline constexpr const char* fileExtension = ".ostrelpreset";

/** The largest preset file read, the same bound as a state's. */
int maxFileBytes() noexcept;

/** A preset read from its text: its description and its sound, or the one-line reason it was
    refused (sound is then nullptr). */
struct Parsed
{
    PresetInfo info;
    std::unique_ptr<juce::XmlElement> sound;
    juce::String error;
};

Parsed parse (const void* text, size_t numBytes);

/** Reads a preset file: a regular file (not a FIFO, device or folder) of at most maxFileBytes. */
Parsed readFile (const juce::File& file);

/** The description only, for listing many presets quickly; false with a reason when the text is not
    a preset. Does not check the sound. */
bool readInfo (const void* text, size_t numBytes, PresetInfo& info, juce::String& error);

/** The file's text for a sound (a "Parameters" element) and its description; the sound's own PRESET
    element, if any, is replaced. */
juce::String write (const juce::XmlElement& sound, const PresetInfo& info);

/** Why a name cannot name a preset (and so a file), or nothing when it can: names are 1 to 64
    characters, printable, without "/", "\\", quotes or characters a file system refuses, and are not
    "." or ".." or padded with spaces. */
juce::String checkName (const juce::String& name);

/** The PRESET element's tag; a sound's reader skips it. */
inline constexpr const char* infoTag = "PRESET";
} // namespace PresetFormat
