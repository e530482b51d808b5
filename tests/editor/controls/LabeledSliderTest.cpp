#include "GuiTestHelpers.h"
#include "editor/controls/LabeledSlider.h"
#include "style/TavikColours.h"

#include <gtest/gtest.h>

namespace
{
/** A knob placed inside a panel, away from the panel's origin, so that screen positions and
    local positions differ. Counts how often the name label appears or disappears. */
struct KnobInPanel : public juce::ComponentListener
{
    juce::Component panel;
    LabeledSlider knob { "Cutoff" };
    int labelVisibilityChanges = 0;

    KnobInPanel()
    {
        panel.setSize (300, 200);
        panel.addAndMakeVisible (knob);
        knob.setBounds (50, 30, 80, 100);
        knob.label.addComponentListener (this);
    }

    ~KnobInPanel() override { knob.label.removeComponentListener (this); }

    void componentVisibilityChanged (juce::Component&) override { ++labelVisibilityChanges; }

    juce::Component* valueBox() { return knob.slider.getChildComponent (0); }

    // The mouse as JUCE reports it to the knob, which listens to its children.
    void enter (juce::Component& c, juce::Point<float> p)  { knob.mouseEnter (mouseEventAt (c, p)); }
    void exit (juce::Component& c, juce::Point<float> p)   { knob.mouseExit (mouseEventAt (c, p)); }
};

// The pill is 20 px high and two thirds of the width in a roomy knob; in a short one it gives the
// dial its height, never going below 13 px, where its 11 px text still fits, and in a narrow one it
// takes up to 56 px of the width for the name.
TEST (LabeledSlider, LabelCoversTheValueBoxBelowTheKnob)
{
    struct Case { int width, height, nameWidth, nameHeight; };

    for (const auto& c : { Case { 120, 100, 79, 20 }, Case { 101, 100, 66, 20 }, Case { 80, 100, 56, 20 }, Case { 30, 100, 30, 20 },
                           Case { 80, 74, 56, 20 }, Case { 80, 70, 56, 16 }, Case { 60, 67, 56, 13 }, Case { 48, 56, 48, 13 },
                           Case { 60, 30, 56, 13 } })
    {
        SCOPED_TRACE (juce::String (c.width) + " x " + juce::String (c.height));
        KnobInPanel k;
        k.knob.setSize (c.width, c.height);
        auto* box = k.valueBox();
        ASSERT_NE (box, nullptr);

        EXPECT_EQ (k.knob.slider.getBounds(), k.knob.getLocalBounds());
        EXPECT_EQ (box->getWidth(), c.nameWidth);
        EXPECT_EQ (box->getHeight(), c.nameHeight);
        EXPECT_EQ (box->getBottom(), c.height);
        EXPECT_EQ (k.knob.label.getBounds(), box->getBounds());
        EXPECT_EQ (k.knob.label.getText(), "Cutoff");
        EXPECT_EQ (k.knob.slider.getName(), "CutoffSlider");
    }
}

TEST (LabeledSlider, HoverTurnsTheLabelIntoTheValueBoxWithoutFlicker)
{
    KnobInPanel k;
    auto& label = k.knob.label;
    auto& slider = k.knob.slider;

    ASSERT_TRUE (label.isVisible());
    ASSERT_FALSE (k.knob.isValueBoxShown());

    // Onto the name label.
    k.enter (label, label.getLocalBounds().getCentre().toFloat());
    EXPECT_TRUE (k.knob.isValueBoxShown());
    EXPECT_FALSE (label.isVisible());
    EXPECT_TRUE (k.valueBox()->isVisible());
    EXPECT_EQ (k.labelVisibilityChanges, 1);

    // From the label up onto the dial: one child left, another entered, the mouse never left.
    const auto dialInLabel = label.getLocalPoint (&slider, slider.getLocalBounds().getCentre()).toFloat();
    k.exit (label, dialInLabel);
    k.enter (slider, slider.getLocalBounds().getCentre().toFloat());
    k.exit (slider, k.valueBox()->getBounds().getCentre().toFloat());
    k.enter (*k.valueBox(), k.valueBox()->getLocalBounds().getCentre().toFloat());
    EXPECT_TRUE (k.knob.isValueBoxShown());
    EXPECT_TRUE (k.valueBox()->isVisible());
    EXPECT_EQ (k.labelVisibilityChanges, 1);

    // Out of the knob, to the panel beside it.
    k.exit (*k.valueBox(), { -40.0f, 5.0f });
    EXPECT_FALSE (k.knob.isValueBoxShown());
    EXPECT_TRUE (label.isVisible());
    EXPECT_FALSE (k.valueBox()->isVisible());
    EXPECT_EQ (k.labelVisibilityChanges, 2);
}

TEST (LabeledSlider, HoverInARealWindowWithoutFlicker)
{
    // The same path with JUCE's own mouse dispatch: enter and exit events reach the knob through
    // its listeners on the label, the dial and the value box.
    KnobInPanel k;
    WindowMouse mouse (k.panel);
    const auto inPanel = [&] (juce::Component& c, juce::Point<int> p) { return k.panel.getLocalPoint (&c, p).toFloat(); };

    mouse.move ({ 5.0f, 5.0f });
    mouse.move (inPanel (k.knob.label, k.knob.label.getLocalBounds().getCentre()));
    EXPECT_TRUE (k.knob.isValueBoxShown());
    EXPECT_EQ (k.labelVisibilityChanges, 1);

    for (int y = 80; y >= 20; y -= 10)   // up across the value box onto the dial
        mouse.move (inPanel (k.knob, { 40, y }));
    EXPECT_TRUE (k.knob.isValueBoxShown());
    EXPECT_EQ (k.labelVisibilityChanges, 1);

    mouse.move ({ 250.0f, 150.0f });
    EXPECT_FALSE (k.knob.isValueBoxShown());
    EXPECT_TRUE (k.knob.label.isVisible());
    EXPECT_EQ (k.labelVisibilityChanges, 2);
}

TEST (LabeledSlider, RebuiltValueBoxKeepsTheHoverStateAndTooltip)
{
    // A panel setting its own look and feel makes JUCE rebuild every knob's value box.
    KnobInPanel k;
    CustomLookAndFeel panelLook;
    k.knob.setTooltip ("Cutoff frequency");

    k.valueBox()->getProperties().set ("old", true);
    k.panel.setLookAndFeel (&panelLook);
    ASSERT_FALSE (k.valueBox()->getProperties().contains ("old"));

    EXPECT_FALSE (k.valueBox()->isVisible());   // hidden under the label, not showing through it
    EXPECT_EQ (dynamic_cast<juce::TooltipClient*> (k.valueBox())->getTooltip(), "Cutoff frequency");

    k.enter (k.knob.slider, { 40.0f, 40.0f });
    k.knob.setSize (90, 100);   // a new text-box width rebuilds it again
    EXPECT_TRUE (k.valueBox()->isVisible());
    EXPECT_FALSE (k.knob.label.isVisible());
    EXPECT_EQ (k.knob.label.getBounds(), k.valueBox()->getBounds());

    k.panel.setLookAndFeel (nullptr);
}

TEST (LabeledSlider, HoveringAnyPartShowsTheOwnersTooltip)
{
    KnobInPanel k;
    k.knob.setTooltip ("Controls the overall gain of Oscillator 1 in decibels");

    auto tipAt = [&] (juce::Point<int> p)
    {
        auto* c = k.knob.getComponentAt (p);
        auto* client = dynamic_cast<juce::TooltipClient*> (c);
        return client != nullptr ? client->getTooltip() : juce::String ("<no tooltip client>");
    };

    const auto dial = k.knob.slider.getBounds().getCentre().withY (30);
    const auto box = k.knob.label.getBounds().getCentre();

    EXPECT_EQ (tipAt (dial), k.knob.getTooltip());
    EXPECT_EQ (tipAt (box), k.knob.getTooltip());   // the name label

    k.enter (k.knob.slider, dial.toFloat());
    EXPECT_EQ (tipAt (box), k.knob.getTooltip());   // the value box in its place
}

TEST (LabeledSlider, RightClickMenuOnlyWhenEnabledAndNotEmpty)
{
    struct Case { const char* name; bool enabled; bool withItem; bool withSeparator; juce::ModifierKeys mods; bool shows; };
    const auto right = juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier);
    const auto left = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);

    const Case cases[] = {
        { "enabled with an item, right button", true, true, false, right, true },
        { "left button", true, true, false, left, false },
        { "never enabled", false, true, false, right, false },
        { "empty menu", true, false, false, right, false },
        { "only a separator", true, false, true, right, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);

        LabeledSlider knob ("Frequency");
        knob.setSize (80, 100);
        knob.popupEnabled = c.enabled;

        int picked = 0;
        if (c.withSeparator)
            knob.getPopupMenu().addSeparator();
        if (c.withItem)
            knob.addPopupItem ("Convert to Seconds", [&] { ++picked; });

        // A menu opens in a window of its own on the desktop.
        auto& desktop = juce::Desktop::getInstance();
        const auto windowsBefore = desktop.getNumComponents();
        knob.mouseDown (mouseEventAt (knob.slider, { 40.0f, 40.0f }, c.mods));
        const auto opened = desktop.getNumComponents() - windowsBefore;
        juce::PopupMenu::dismissAllActiveMenus();

        EXPECT_EQ (opened, c.shows ? 1 : 0);

        for (juce::PopupMenu::MenuItemIterator it (knob.getPopupMenu()); it.next();)
            if (it.getItem().action)
                it.getItem().action();

        EXPECT_EQ (picked, c.withItem ? 1 : 0);
    }
}

TEST (LabeledSlider, ColourHueRotationsAddUpAndStayWithThisKnob)
{
    LabeledSlider knob ("Depth"), other ("Phase");

    const std::pair<int, juce::Colour> palette[] = {
        { juce::Label::outlineColourId, TavikColours::charcoal },
        { juce::Slider::rotarySliderOutlineColourId, TavikColours::mayGreen },
        { juce::Slider::rotarySliderFillColourId, TavikColours::alabaster },
        { juce::Slider::thumbColourId, TavikColours::alabaster },
        { juce::Slider::backgroundColourId, TavikColours::budGreen },
        { juce::Slider::trackColourId, TavikColours::charcoal },
    };

    knob.setColourHue (0.15f);
    knob.setColourHue (0.15f);

    for (const auto& [id, colour] : palette)
    {
        SCOPED_TRACE (juce::String::toHexString (id));
        const auto twice = colour.withRotatedHue (0.15f).withRotatedHue (0.15f);
        EXPECT_EQ (knob.slider.findColour (id), twice);
        EXPECT_EQ (other.slider.findColour (id), colour);
    }

    // Twice is not once: the second call starts from what the first left.
    EXPECT_NE (knob.slider.findColour (juce::Slider::rotarySliderOutlineColourId),
               TavikColours::mayGreen.withRotatedHue (0.15f));
}
} // namespace
