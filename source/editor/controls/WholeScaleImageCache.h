#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Keeps a component's picture (its own paint and its children's) in an image at the display's
    pixels while the display scale is a whole number (100 %, 200 %), so that painting it again,
    when something over it or beside it changes, is one copy of the image rather than its drawing
    anew. At a fractional scale (75, 125, 150 %) the component's place on the display falls between
    pixels, where a copied image would blur: there it draws itself directly, as without a cache.

    The component's own repaints (a new value, the mouse over it, new colours) throw away what
    they cover, as JUCE's own cache does. Message thread. */
class WholeScaleImageCache : public juce::CachedComponentImage
{
public:
    explicit WholeScaleImageCache (juce::Component& owner) noexcept : component (owner) {}

    /** Whether a display scale is whole, so that the cache is used. */
    static bool isWhole (float scale) noexcept;

    void paint (juce::Graphics&) override;
    bool invalidateAll() override;
    bool invalidate (const juce::Rectangle<int>& area) override;
    void releaseResources() override  { image = {}; validArea.clear(); }

    /** The picture held, for tests: empty until a paint at a whole scale. */
    const juce::Image& getImage() const noexcept  { return image; }

private:
    juce::Component& component;
    juce::Image image;
    juce::RectangleList<int> validArea;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WholeScaleImageCache)
};
