#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Paints `c` (and its children) with the software renderer into a transparent image of its size. */
juce::Image paintToImage (juce::Component& c);

/** Paints with a drawing function into a transparent w x h image. */
juce::Image paintToImage (int w, int h, const std::function<void (juce::Graphics&)>& draw);

/** The pixel nearest to (x, y), unpremultiplied. */
juce::Colour pixelAt (const juce::Image& image, float x, float y);

/** True when every channel (alpha included) differs by at most `tolerance`. */
bool coloursClose (juce::Colour a, juce::Colour b, int tolerance = 24);

/** Pixels in `area` within `tolerance` of `colour`. */
int countPixelsNear (const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour, int tolerance = 24);

/** Pixels in `area` that are not fully transparent. */
int countPaintedPixels (const juce::Image& image, juce::Rectangle<int> area);

/** A mouse event at `position` in `target`'s coordinates, as the mouse would send it. */
juce::MouseEvent mouseEventAt (juce::Component& target, juce::Point<float> position,
                               juce::ModifierKeys mods = {});

/** Notes the areas a component asks to repaint: they reach its cached image first. Set it with
    setCachedComponentImage, which takes ownership. */
struct RepaintRecorder : juce::CachedComponentImage
{
    juce::RectangleList<int>& areas;
    explicit RepaintRecorder (juce::RectangleList<int>& a) : areas (a) {}
    void paint (juce::Graphics&) override {}
    bool invalidateAll() override { areas.add ({ 0, 0, 1 << 20, 1 << 20 }); return false; }
    bool invalidate (const juce::Rectangle<int>& area) override { areas.add (area); return false; }
    void releaseResources() override {}
};

/** Runs the message queue, timers included, until `done` holds or `timeoutMilliseconds` have passed;
    returns whether it holds. The test binaries are built without JUCE's modal loops, and a loaded
    machine may take its time over a timer's tick. */
bool pumpMessagesUntil (const std::function<bool()>& done, int timeoutMilliseconds = 5000);

/** Puts a component in a window of its own on the (virtual) display and sends it the mouse
    events the window system would: through its peer, so JUCE's own mouse handling (hover,
    button states, clicks) runs as it does for a user. Needs a display: run under Xvfb. */
class WindowMouse
{
public:
    explicit WindowMouse (juce::Component& c);
    ~WindowMouse();

    void move (juce::Point<float> p);
    void press (juce::Point<float> p, juce::ModifierKeys buttons = juce::ModifierKeys::leftButtonModifier);
    void release (juce::Point<float> p);
    void click (juce::Point<float> p) { move (p); press (p); release (p); }

private:
    void send (juce::Point<float> p, juce::ModifierKeys mods);
    juce::Component& component;
};
