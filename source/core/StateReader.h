#pragma once

#include <juce_core/juce_core.h>
#include <memory>

/** Reads saved plug-in state that a host hands over, without trusting it. Any thread.

    The byte layout is JUCE's binary XML container (magic 56 43 32 21, little-endian text length,
    UTF-8 text, a zero byte). The text is checked to be well-formed UTF-8 and parsed with pugixml;
    JUCE's own XML parser never sees it, because it can read past the end of malformed UTF-8 and can
    loop forever on some malformed markup. */
namespace StateReader
{
/** The largest state accepted, in bytes. A state holds 81 parameters (about 3 KB), a few hundred
    routes at most, a drawn cycle of up to 65536 samples (about 1 MB of text) and its drawing; twice
    that leaves room, and anything larger is not a state this product wrote. */
constexpr int maxStateBytes = 2 * 1024 * 1024;

/** The most attributes an element may carry; the state's own elements have at most three. */
constexpr int maxAttributesPerElement = 16;

/** The root element stored in the container, or nullptr when the data is not such a container, the
    text is not UTF-8, the XML does not parse, or an element or attribute name is not a legal XML
    name. Elements nested deeper than a saved state ever needs are refused, as are data larger than
    maxStateBytes and elements with more than maxAttributesPerElement attributes. The tree is built
    in time linear in the size of the data. */
std::unique_ptr<juce::XmlElement> xmlFromBinary (const void* data, int sizeInBytes);

/** The root element of XML text (a preset file's contents), under the same rules: nullptr when
    the text is empty, larger than maxStateBytes, not UTF-8 or not well-formed. */
std::unique_ptr<juce::XmlElement> xmlFromText (const char* text, size_t numBytes);

/** True when the bytes are complete, well-formed UTF-8 (no overlong forms, surrogates or values
    above U+10FFFF). */
bool isValidUtf8 (const char* text, size_t numBytes) noexcept;
} // namespace StateReader
