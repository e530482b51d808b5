/*
 * Reads, checks and writes the preset file text. parse is the strict path: size, well-formed XML,
 * the root tag, the PRESET element, the name, then every PARAM value and the route count, keeping
 * the sound only when all pass. readInfo is the quick path for listings: size, UTF-8,
 * well-formedness and the PRESET element, using pugixml and skipping the sound. Both turn the
 * PRESET attributes into PresetInfo through infoFrom, and both refuse the same names through
 * checkName.
 */
#include "presets/PresetFormat.h"
#include "core/Constants.h"
#include "core/FileChecks.h"
#include "core/ParameterText.h"
#include "core/StateExtras.h"
#include "core/StateReader.h"

#include <pugixml.hpp>

namespace PresetFormat
{
namespace
{
PresetInfo infoFrom (const juce::XmlElement& element)
{
    PresetInfo info;
    info.name = element.getStringAttribute ("name");
    info.category = element.getStringAttribute ("category");
    info.author = element.getStringAttribute ("author");
    info.description = element.getStringAttribute ("description");
    // Tags are split on commas, trimmed and stripped of empties, so "warm, slow,," gives "warm"
    // and "slow", matching the ", " join in write.
    info.tags.addTokens (element.getStringAttribute ("tags"), ",", {});
    info.tags.trim();
    info.tags.removeEmptyStrings();
    return info;
}

/** Why this sound cannot be loaded as a preset, or nothing. */
juce::String checkSound (const juce::XmlElement& root)
{
    // Stops at the first bad parameter; the id is cut to 40 characters to keep the reason to one
    // line.
    for (auto* param : root.getChildWithTagNameIterator ("PARAM"))
    {
        double value = 0.0;

        if (! ParameterText::parseFiniteNumber (param->getStringAttribute ("value"), value))
            return "parameter " + param->getStringAttribute ("id").substring (0, 40).quoted()
                 + " is not a finite number";
    }

    if (const auto* routes = root.getChildByName ("MODROUTES"))
        if (routes->getNumChildElements() > StateExtras::maxRoutes)
            return "too many modulation routes (" + juce::String (routes->getNumChildElements())
                 + ", at most " + juce::String (StateExtras::maxRoutes) + ")";

    return {};
}
} // namespace

int maxFileBytes() noexcept
{
    return StateReader::maxStateBytes;
}

Parsed parse (const void* text, size_t numBytes)
{
    Parsed parsed;

    // Checked before any parsing, so an oversized buffer is never handed to the XML reader.
    if (numBytes > (size_t) maxFileBytes())
    {
        parsed.error = "too large (" + juce::String ((juce::int64) numBytes) + " bytes, at most "
                     + juce::String (maxFileBytes()) + ")";
        return parsed;
    }

    auto root = StateReader::xmlFromText (static_cast<const char*> (text), numBytes);

    if (root == nullptr)
    {
        // A null result on empty input is reported as empty rather than as malformed.
        parsed.error = numBytes == 0 ? "empty file" : "not well-formed UTF-8 XML";
        return parsed;
    }

    // The root tag is compared without case.
    if (! root->getTagName().equalsIgnoreCase (CONST::STATE_TYPE))
    {
        parsed.error = "not a preset (its root element is " + root->getTagName().substring (0, 40).quoted() + ")";
        return parsed;
    }

    const auto* info = root->getChildByName (infoTag);

    if (info == nullptr)
    {
        parsed.error = "not a preset (it has no PRESET element)";
        return parsed;
    }

    parsed.info = infoFrom (*info);

    if (const auto nameError = checkName (parsed.info.name); nameError.isNotEmpty())
    {
        parsed.error = "its name is refused: " + nameError;
        return parsed;
    }

    if (const auto soundError = checkSound (*root); soundError.isNotEmpty())
    {
        parsed.error = soundError;
        return parsed;
    }

    // The sound is moved out only after every check passes, so a refused preset has a null sound
    // while its info may still be filled.
    parsed.sound = std::move (root);
    return parsed;
}

Parsed readFile (const juce::File& file)
{
    Parsed parsed;

    // Each check stops before the file is opened, so a folder or device is never read.
    if (! file.exists())
        parsed.error = "no such file";
    else if (! FileChecks::isRegularFile (file))
        parsed.error = "not a regular file";
    else if (file.getSize() > maxFileBytes())
        parsed.error = "too large (" + juce::String (file.getSize()) + " bytes, at most " + juce::String (maxFileBytes()) + ")";
    else
    {
        juce::FileInputStream in (file);

        if (! in.openedOk())
            return Parsed { {}, nullptr, "cannot be read (" + in.getStatus().getErrorMessage() + ")" };

        // One byte more than allowed tells a file that grew since it was measured.
        juce::MemoryBlock data;
        // Reading up to one byte past the limit lets parse refuse a file that grew after getSize
        // was checked, instead of reading it cut short.
        in.readIntoMemoryBlock (data, maxFileBytes() + 1);
        return parse (data.getData(), data.getSize());
    }

    return parsed;
}

bool readInfo (const void* text, size_t numBytes, PresetInfo& info, juce::String& error)
{
    // The three cases share one return, and the ternary picks which reason applies; empty wins
    // over the other two.
    if (numBytes == 0 || numBytes > (size_t) maxFileBytes()
        || ! StateReader::isValidUtf8 (static_cast<const char*> (text), numBytes))
    {
        error = numBytes == 0 ? "empty file" : numBytes > (size_t) maxFileBytes() ? "too large" : "not UTF-8 text";
        return false;
    }

    // Only the well-formedness of the whole and the PRESET element are looked at: a listing of
    // thousands of presets reads each one's description, and loading one checks its sound.
    pugi::xml_document document;

    if (! document.load_buffer (text, numBytes, pugi::parse_default, pugi::encoding_utf8))
    {
        error = "not well-formed XML";
        return false;
    }

    const auto root = document.document_element();
    const auto element = root.child (infoTag);

    // A wrong root and a missing PRESET element give the same reason here, unlike parse.
    if (! juce::String::fromUTF8 (root.name()).equalsIgnoreCase (CONST::STATE_TYPE) || element.empty())
    {
        error = "not a preset (it has no PRESET element)";
        return false;
    }

    juce::XmlElement copy (infoTag);

    // Attributes whose names juce::XmlElement would not take are dropped, so infoFrom can read the
    // rest through the same code as parse.
    for (const auto& attribute : element.attributes())
        if (juce::XmlElement::isValidXmlName (juce::String::fromUTF8 (attribute.name())))
            copy.setAttribute (juce::String::fromUTF8 (attribute.name()), juce::String::fromUTF8 (attribute.value()));

    info = infoFrom (copy);

    if (const auto nameError = checkName (info.name); nameError.isNotEmpty())
    {
        error = "its name is refused: " + nameError;
        return false;
    }

    return true;
}

juce::String write (const juce::XmlElement& sound, const PresetInfo& info)
{
    // Works on a copy, so the caller's sound keeps any PRESET element it had.
    juce::XmlElement root (sound);

    // Removes every PRESET child, not just the first, so the written file has exactly one.
    while (auto* old = root.getChildByName (infoTag))
        root.removeChildElement (old, true);

    auto* element = new juce::XmlElement (infoTag);
    element->setAttribute ("name", info.name);
    element->setAttribute ("category", info.category);
    element->setAttribute ("author", info.author);
    element->setAttribute ("description", info.description);
    element->setAttribute ("tags", info.tags.joinIntoString (", "));
    // Inserted first, so the description comes before the parameters in the file.
    root.insertChildElement (element, 0);

    return root.toString();   // UTF-8, with its XML declaration saying so
}

juce::String checkName (const juce::String& name)
{
    if (name.isEmpty())
        return "a preset needs a name";

    // length counts characters, not UTF-8 bytes.
    if (name.length() > 64)
        return "longer than 64 characters";

    if (name.trim() != name)
        return "starts or ends with a space";

    if (name == "." || name == "..")
        return "\".\" and \"..\" name folders";

    // Characters below 0x20 and 0x7f are control characters; the listed symbols are refused by
    // common file systems.
    for (auto c : name)
        if (c < 0x20 || c == 0x7f || juce::String ("/\\\"*?<>|:").containsChar (c))
            return "holds a character file names or hosts cannot take (/ \\ \" * ? < > | : or a control character)";

    return {};
}
} // namespace PresetFormat
