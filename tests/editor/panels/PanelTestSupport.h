#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** What the panel tests do as a user would, without a display or a running message loop. */
namespace PanelTestSupport
{
/** A click on a button, as the mouse gives it: the toggle flips, the listeners (attachments) run,
    then onClick. */
inline void click (juce::Button& button)
{
    struct Access : juce::Button
    {
        static void run (juce::Button& b) { (b.*(&Access::internalClickCallback)) ({}); }
    };

    Access::run (button);
}

/** Types text into a slider's value box and presses return. */
inline void typeInto (juce::Slider& slider, const juce::String& text)
{
    for (auto* child : slider.getChildren())
        if (auto* box = dynamic_cast<juce::Label*> (child))
            box->setText (text, juce::sendNotificationSync);
}

/** Picks the menu item with this text: runs its action. False when there is none. */
inline bool pick (const juce::PopupMenu& menu, const juce::String& text)
{
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        if (it.getItem().text == text && it.getItem().action != nullptr)
        {
            it.getItem().action();
            return true;
        }
    }

    return false;
}

/** Whether any pixel of the image within area is close to the colour. */
inline bool containsColour (const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour)
{
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            const auto p = image.getPixelAt (x, y);
            if (std::abs (p.getRed() - colour.getRed()) + std::abs (p.getGreen() - colour.getGreen())
                    + std::abs (p.getBlue() - colour.getBlue()) < 12)
                return true;
        }

    return false;
}
} // namespace PanelTestSupport
