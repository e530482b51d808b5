/*
 * Test helpers that paint components into software images and read their pixels, build synthetic
 * mouse events, drive a component through a real desktop peer, and run the message loop until a
 * condition holds. A gtest environment registered at static initialisation replaces Xlib's error
 * handler before any test runs, so the window-based helpers work under a display without a window
 * manager.
 */
#include "GuiTestHelpers.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

namespace
{
/** Xvfb runs without a window manager, and JUCE asks for window-manager atoms that then do not
    exist; Xlib's default handler would end the process at that first error. Desktop sessions
    always have a window manager, so here the errors are counted and ignored, as hosts do. */
class TolerateXErrors : public ::testing::Environment
{
public:
    void SetUp() override
    {
        using Handler = int (*) (void*, void*);
        using SetHandler = Handler (*) (Handler);

        // libX11 is opened at run time, so the binary needs no link against it, and a missing
        // library or symbol leaves the default handler in place. Both handler arguments are typed
        // void*, the capture-free lambda converts to the plain function pointer expected, and
        // returning 0 discards the error.
        if (auto* x11 = dlopen ("libX11.so.6", RTLD_NOW | RTLD_GLOBAL))
            if (auto set = reinterpret_cast<SetHandler> (dlsym (x11, "XSetErrorHandler")))
                set ([] (void*, void*) { return 0; });
    }
};

// Registration happens during static initialisation, so the environment is in place before the
// tests run, and gtest owns and deletes it.
[[maybe_unused]] const auto* const xErrors = ::testing::AddGlobalTestEnvironment (new TolerateXErrors);
} // namespace

juce::Image paintToImage (juce::Component& c)
{
    // Sizes of at least 1 by 1 keep the image valid for a component not yet given bounds, and the
    // cleared image makes every unpainted pixel read as transparent.
    juce::Image image (juce::Image::ARGB, juce::jmax (1, c.getWidth()), juce::jmax (1, c.getHeight()), true,
                       juce::SoftwareImageType());
    juce::Graphics g (image);
    c.paintEntireComponent (g, true);
    return image;
}

juce::Image paintToImage (int w, int h, const std::function<void (juce::Graphics&)>& draw)
{
    juce::Image image (juce::Image::ARGB, juce::jmax (1, w), juce::jmax (1, h), true, juce::SoftwareImageType());
    juce::Graphics g (image);
    draw (g);
    return image;
}

juce::Colour pixelAt (const juce::Image& image, float x, float y)
{
    // Subtracting half a pixel maps a pixel-centre coordinate to its index, so (3.5, 7.5) reads
    // pixel (3, 7).
    return image.getPixelAt (juce::roundToInt (x - 0.5f), juce::roundToInt (y - 0.5f));
}

bool coloursClose (juce::Colour a, juce::Colour b, int tolerance)
{
    return std::abs ((int) a.getRed() - (int) b.getRed()) <= tolerance
        && std::abs ((int) a.getGreen() - (int) b.getGreen()) <= tolerance
        && std::abs ((int) a.getBlue() - (int) b.getBlue()) <= tolerance
        && std::abs ((int) a.getAlpha() - (int) b.getAlpha()) <= tolerance;
}

int countPixelsNear (const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour, int tolerance)
{
    int n = 0;
    // Clipping to the image keeps the loops inside it, and an area wholly outside counts 0.
    area = area.getIntersection (image.getBounds());

    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            n += coloursClose (image.getPixelAt (x, y), colour, tolerance) ? 1 : 0;

    return n;
}

int countPaintedPixels (const juce::Image& image, juce::Rectangle<int> area)
{
    int n = 0;
    area = area.getIntersection (image.getBounds());

    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            n += image.getPixelAt (x, y).getAlpha() > 0 ? 1 : 0;

    return n;
}

juce::MouseEvent mouseEventAt (juce::Component& target, juce::Point<float> position, juce::ModifierKeys mods)
{
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), position, mods,
                             juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f,
                             &target, &target, now, position, now, 1, false);
}

WindowMouse::WindowMouse (juce::Component& c) : component (c)
{
    component.addToDesktop (0);
    component.setVisible (true);
}

WindowMouse::~WindowMouse()
{
    component.removeFromDesktop();
}

void WindowMouse::send (juce::Point<float> p, juce::ModifierKeys mods)
{
    // The global modifiers are set first so that code querying them during the event sees the same
    // buttons the event carries. Without a peer, nothing is sent.
    juce::ModifierKeys::currentModifiers = mods;

    if (auto* peer = component.getPeer())
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, p, mods,
                                juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                juce::Time::currentTimeMillis());
}

void WindowMouse::move (juce::Point<float> p)      { send (p, {}); }
void WindowMouse::press (juce::Point<float> p, juce::ModifierKeys buttons) { send (p, buttons); }
// A release is a move with no buttons: the peer sees the buttons go up and JUCE turns that into
// mouseUp. A click moves first so hover and enter happen before the press.
void WindowMouse::release (juce::Point<float> p)   { send (p, {}); }

namespace juce
{
// JUCE's own step of its message loop: one message, or none when none waits.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

bool pumpMessagesUntil (const std::function<bool()>& done, int timeoutMilliseconds)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMilliseconds;

    while (! done())
    {
        if (juce::Time::getMillisecondCounter() >= end)
            return false;

        // When no message waits, a short sleep keeps the loop from spinning while timers come due.
        // done is checked before the deadline, so a condition already true returns true even with
        // a zero timeout.
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (2);
    }

    return true;
}
