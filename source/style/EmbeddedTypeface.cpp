#include "style/EmbeddedTypeface.h"

#include <BinaryData.h>

namespace EmbeddedTypeface
{
const void* getFontData() noexcept          { return OstrelBinaryData::CantarellRegular_otf; }
size_t getFontDataSize() noexcept           { return (size_t) OstrelBinaryData::CantarellRegular_otfSize; }

juce::Typeface::Ptr get()
{
    // One object for the program's life, shared by every look-and-feel instance.
    static const juce::Typeface::Ptr typeface = juce::Typeface::createSystemTypefaceFor (getFontData(), getFontDataSize());
    return typeface;
}
}
