/*
 * Turns untrusted state bytes into a juce::XmlElement tree. xmlFromBinary checks the container's
 * header and length, cuts the text at its first zero byte and passes it to xmlFromText, which
 * checks the UTF-8, parses it with pugixml and copies the parsed tree through convert. Every step
 * returns nullptr on failure, and convert drops the whole tree when any element is too deep, has
 * an illegal name or has too many attributes, so a caller gets either the full tree or nothing.
 */
#include "core/StateReader.h"

#include <pugixml.hpp>

namespace StateReader
{
namespace
{
constexpr juce::uint32 containerMagic = 0x21324356;
// The root is depth 0, so nine levels (depths 0 to 8) are accepted; an element at depth 9 makes
// the whole tree refused.
constexpr int maxElementDepth = 8;

// Uses JUCE's own name rule on pugixml's UTF-8 names, so every name in the built tree is one
// XmlElement accepts.
bool isLegalName (const char* name)
{
    return juce::XmlElement::isValidXmlName (juce::String::fromUTF8 (name));
}

std::unique_ptr<juce::XmlElement> convert (const pugi::xml_node& node, int depth)
{
    if (depth > maxElementDepth || ! isLegalName (node.name()))
        return nullptr;

    auto element = std::make_unique<juce::XmlElement> (juce::String::fromUTF8 (node.name()));
    int numAttributes = 0;

    // setAttribute looks through the attributes already set, so their number is bounded.
    for (const auto& attribute : node.attributes())
    {
        // Counting comes before the name check, so the 17th attribute fails even when its name is
        // legal.
        if (++numAttributes > maxAttributesPerElement || ! isLegalName (attribute.name()))
            return nullptr;

        element->setAttribute (juce::Identifier (juce::String::fromUTF8 (attribute.name())),
                               juce::String::fromUTF8 (attribute.value()));
    }

    // XmlElement appends a child by walking the list of its children, so a state with many
    // children would take quadratic time; inserting each at the front, last child first, does not.
    for (auto child = node.last_child(); child; child = child.previous_sibling())
    {
        if (child.type() != pugi::node_element)
            continue;   // comments, processing instructions and text carry no state

        // Recursion is bounded by maxElementDepth, so deeply nested markup cannot exhaust the
        // stack.
        auto converted = convert (child, depth + 1);

        if (converted == nullptr)
            return nullptr;

        // Children are visited last to first, so inserting each at index 0 leaves them in document
        // order.
        element->insertChildElement (converted.release(), 0);
    }

    return element;
}
} // namespace

bool isValidUtf8 (const char* text, size_t numBytes) noexcept
{
    // Unsigned bytes make comparisons such as lead < 0x80 hold for bytes above 0x7f.
    const auto* bytes = reinterpret_cast<const unsigned char*> (text);
    size_t i = 0;

    while (i < numBytes)
    {
        const auto lead = bytes[i];

        if (lead < 0x80) { ++i; continue; }

        int extra = 0;
        juce::uint32 codePoint = 0;

        // The lead byte fixes how many continuation bytes follow; a stray continuation byte
        // (10xxxxxx) or a byte of 0xf8 or more as a lead is refused.
        if ((lead & 0xe0) == 0xc0)      { extra = 1; codePoint = lead & 0x1f; }
        else if ((lead & 0xf0) == 0xe0) { extra = 2; codePoint = lead & 0x0f; }
        else if ((lead & 0xf8) == 0xf0) { extra = 3; codePoint = lead & 0x07; }
        else return false;

        // Refused unless more than extra bytes remain, counting the lead: with two bytes left and
        // extra = 2, the sequence would run past the end.
        if (numBytes - i <= (size_t) extra)
            return false;

        for (int k = 1; k <= extra; ++k)
        {
            const auto continuation = bytes[i + (size_t) k];

            if ((continuation & 0xc0) != 0x80)
                return false;

            codePoint = (codePoint << 6) | (continuation & 0x3f);
        }

        static constexpr juce::uint32 smallestForLength[] = { 0, 0x80, 0x800, 0x10000 };

        // Refuses overlong forms (C0 80 decodes to 0, below 0x80), values above U+10FFFF and
        // UTF-16 surrogates.
        if (codePoint < smallestForLength[extra] || codePoint > 0x10ffff
            || (codePoint >= 0xd800 && codePoint <= 0xdfff))
            return false;

        i += (size_t) extra + 1;
    }

    return true;
}

std::unique_ptr<juce::XmlElement> xmlFromBinary (const void* data, int sizeInBytes)
{
    // At least 9 bytes are needed: the 8-byte header and one byte of text.
    if (data == nullptr || sizeInBytes <= 8 || sizeInBytes > maxStateBytes)
        return nullptr;

    const auto* bytes = static_cast<const char*> (data);

    if (juce::ByteOrder::littleEndianInt (bytes) != containerMagic)
        return nullptr;

    // A stored length with its top bit set turns negative here and is refused below.
    const auto storedLength = (int) juce::ByteOrder::littleEndianInt (bytes + 4);

    if (storedLength <= 0)
        return nullptr;

    const auto* text = bytes + 8;
    // The smaller of the stored length and the bytes actually present, so a header that claims
    // more cannot make the reader go past the data.
    auto length = (size_t) juce::jmin (sizeInBytes - 8, storedLength);

    // The text ends at its first zero byte, as a C string would.
    if (const auto* terminator = static_cast<const char*> (std::memchr (text, 0, length)))
        length = (size_t) (terminator - text);

    // A zero first byte leaves length 0, which xmlFromText refuses.
    return xmlFromText (text, length);
}

std::unique_ptr<juce::XmlElement> xmlFromText (const char* text, size_t length)
{
    if (text == nullptr || length == 0 || length > (size_t) maxStateBytes || ! isValidUtf8 (text, length))
        return nullptr;

    pugi::xml_document document;
    const auto result = document.load_buffer (text, length, pugi::parse_default, pugi::encoding_utf8);

    if (! result)
        return nullptr;

    const auto root = document.document_element();

    // Empty when the text holds no element at all, for example only a comment.
    if (root.empty())
        return nullptr;

    return convert (root, 0);
}
} // namespace StateReader
