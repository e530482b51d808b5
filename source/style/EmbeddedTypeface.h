#pragma once

#include <juce_graphics/juce_graphics.h>

/** The typeface compiled into the program (Cantarell Regular, an OpenType font with CFF outlines).

    Created once, on first use, from the embedded font data and kept for the life of the program;
    the creation is thread-safe, though only the message thread is expected to ask. */
namespace EmbeddedTypeface
{
    /** The shared typeface object. */
    juce::Typeface::Ptr get();

    /** The raw font file as compiled in. */
    const void* getFontData() noexcept;
    size_t getFontDataSize() noexcept;
}
