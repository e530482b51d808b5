/*
 * Builds the gallery page. The constructor puts each control into one fixed state (range and
 * value, enabled, toggled, animated or hovered), gives it a component ID and groups the controls
 * into captioned sections. resized splits the page's height among the sections by fixed shares,
 * and layoutSection sets out each section's cells in one row, fitting each control to its aspect.
 * paint then draws the section frames, plus a caption under each control taken from the bounds
 * that layout set, so sections must be filled before the first resized.
 */
#include "GalleryComponent.h"

#include "style/TavikColours.h"

namespace
{
void setUpKnob (LabeledSlider& knob, double min, double max, double value)
{
    // The range is set before the value so the value is not clamped to the slider's previous
    // range; dontSendNotification keeps listeners quiet.
    knob.slider.setRange (min, max);
    knob.slider.setValue (value, juce::dontSendNotification);
}

// Moves the mouse over a knob as far as the knob can tell.
void hover (LabeledSlider& knob)
{
    // A synthetic event at position 0,0 with no modifiers, no pressure and no clicks, with the
    // knob as both event component and originator.
    const juce::MouseEvent e (juce::Desktop::getInstance().getMainMouseSource(), {}, {}, 0.0f, 0.0f, 0.0f,
                              0.0f, 0.0f, &knob, &knob, juce::Time::getCurrentTime(), {},
                              juce::Time::getCurrentTime(), 0, false);
    knob.mouseEnter (e);
}

template <typename Animated>
void tick (Animated& c, int times)
{
    for (int i = 0; i < times; ++i)
        c.timerCallback();
}
} // namespace

GalleryComponent::GalleryComponent()
{
    setComponentID ("gallery");
    // Set on the page before the children are added, so each child that has no look of its own
    // takes it from its parent.
    setLookAndFeel (&lookAndFeel);

    setUpKnob (knobMinimum, 0.0, 1.0, 0.0);
    setUpKnob (knobCentre, 0.0, 1.0, 0.5);
    setUpKnob (knobMaximum, 0.0, 1.0, 1.0);
    setUpKnob (bipolarMinimum, -1.0, 1.0, -1.0);
    setUpKnob (bipolarCentre, -1.0, 1.0, 0.0);
    setUpKnob (bipolarMaximum, -1.0, 1.0, 1.0);
    setUpKnob (knobModulated, 0.0, 1.0, 0.25);
    knobModulated.slider.getProperties().set ("MOD", 0.8);
    setUpKnob (knobDisabled, 0.0, 1.0, 0.6);
    knobDisabled.setEnabled (false);
    setUpKnob (bipolarDisabled, -1.0, 1.0, 0.6);
    bipolarDisabled.setEnabled (false);
    // A 20 to 10000 range with no decimals and a Hz suffix, so the value reads as 1200 Hz and not
    // as a decimal.
    setUpKnob (knobHovered, 20.0, 10000.0, 1200.0);
    knobHovered.slider.setNumDecimalPlacesToDisplay (0);
    knobHovered.slider.setTextValueSuffix (" Hz");
    setUpKnob (knobHued, 0.0, 1.0, 0.7);
    knobHued.setColourHue (0.35f);

    // Off the screen a switch stands where its state puts it; half way is placed by hand.
    toggleMidTravel.setToggleState (true, juce::dontSendNotification);
    toggleMidTravel.setKnobPosition (0.5f);
    toggleOn.setToggleState (true, juce::dontSendNotification);

    powerOn.setToggleState (true, juce::dontSendNotification);
    powerDisabled.setToggleState (true, juce::dontSendNotification);
    powerDisabled.setEnabled (false);

    // Twelve manual ticks advance diceMidJump's animation, while diceAtRest gets none.
    tick (diceMidJump, 12);

    // Two channels of 256 samples at amplitude 0.8 with a period of 128 samples, which is exactly
    // two cycles: e.g. sample 32 is 0.8 * sin(pi/2) = 0.8.
    juce::AudioBuffer<float> sine (2, 256);
    for (int i = 0; i < sine.getNumSamples(); ++i)
        for (int ch = 0; ch < 2; ++ch)
            sine.setSample (ch, i, 0.8f * std::sin (juce::MathConstants<float>::twoPi * (float) i / 128.0f));
    thumbnailSine.setState (48000.0, sine);

    // Item IDs start at 1, so ID 2 selects "Saw".
    comboBox.addItemList ({ "Sine", "Saw", "Square", "Custom" }, 1);
    comboBox.setSelectedId (2, juce::dontSendNotification);
    comboBoxDisabled.addItemList ({ "Filter off" }, 1);
    comboBoxDisabled.setSelectedId (1, juce::dontSendNotification);
    comboBoxDisabled.setEnabled (false);
    linearSlider.setRange (0.0, 1.0);
    linearSlider.setValue (0.4, juce::dontSendNotification);

    const std::pair<juce::Component*, const char*> ids[] = {
        { &knobMinimum, "knobMinimum" }, { &knobCentre, "knobCentre" }, { &knobMaximum, "knobMaximum" },
        { &bipolarMinimum, "bipolarMinimum" }, { &bipolarCentre, "bipolarCentre" }, { &bipolarMaximum, "bipolarMaximum" },
        { &knobModulated, "knobModulated" }, { &knobDisabled, "knobDisabled" }, { &bipolarDisabled, "bipolarDisabled" },
        { &knobHovered, "knobHovered" }, { &knobHued, "knobHued" },
        { &toggleOff, "toggleOff" }, { &toggleMidTravel, "toggleMidTravel" }, { &toggleOn, "toggleOn" },
        { &powerOff, "powerOff" }, { &powerOn, "powerOn" }, { &powerDisabled, "powerDisabled" },
        { &diceAtRest, "diceAtRest" }, { &diceMidJump, "diceMidJump" },
        { &thumbnailEmpty, "thumbnailEmpty" }, { &thumbnailSine, "thumbnailSine" },
        { &textButton, "textButton" }, { &comboBox, "comboBox" }, { &comboBoxDisabled, "comboBoxDisabled" },
        { &linearSlider, "linearSlider" }, { &menuPreview, "popupMenu" },
        { &frameShort, "frameShort" }, { &frameEmpty, "frameEmpty" }, { &frameWide, "frameWide" },
        { &tooltip, "tooltip" },
    };

    // These IDs are what the component tree JSON reports for each child; addAndMakeVisible makes
    // each one a visible child of the page.
    for (const auto& [component, id] : ids)
    {
        component->setComponentID (id);
        addAndMakeVisible (component);
    }

    // Hovering needs the knob in place: its label and value box exist once it has a size.
    knobHovered.setSize (80, 100);
    hover (knobHovered);

    // Each cell gives its control a caption and an aspect (height over width), and the switches
    // also get a maximum width; the section bounds stay empty until resized fills them, and
    // resized expects no more sections than its shares array covers.
    sections = {
        { "Knobs", { { &knobMinimum, "min", 1.25f }, { &knobCentre, "centre", 1.25f }, { &knobMaximum, "max", 1.25f },
                     { &bipolarMinimum, "bipolar min", 1.25f }, { &bipolarCentre, "bipolar centre", 1.25f },
                     { &bipolarMaximum, "bipolar max", 1.25f }, { &knobModulated, "MOD 0.8", 1.25f },
                     { &knobDisabled, "disabled", 1.25f }, { &bipolarDisabled, "disabled bipolar", 1.25f },
                     { &knobHovered, "hovered", 1.25f }, { &knobHued, "hue 0.35", 1.25f } }, {} },
        { "Switches", { { &toggleOff, "Uni", 0.4f, 90 }, { &toggleMidTravel, "half way", 0.4f, 90 }, { &toggleOn, "Bi", 0.4f, 90 },
                        { &powerOff, "off", 1.0f, 40 }, { &powerOn, "on", 1.0f, 40 }, { &powerDisabled, "disabled", 1.0f, 40 },
                        { &diceAtRest, "die", 2.0f, 60 }, { &diceMidJump, "die jumping", 2.0f, 60 } }, {} },
        { "Displays and menus", { { &thumbnailEmpty, "empty", 0.6f }, { &thumbnailSine, "sine", 0.6f },
                                  { &textButton, "button", 0.35f }, { &comboBox, "combo box", 0.25f },
                                  { &comboBoxDisabled, "disabled", 0.25f }, { &linearSlider, "linear", 0.3f },
                                  { &menuPreview, "menu", 0.0f } }, {} },
        { "Frames", { { &frameShort, "short title", 0.0f }, { &frameEmpty, "no title", 0.0f },
                      { &frameWide, "over-wide title", 0.0f } }, {} },
    };
}

GalleryComponent::~GalleryComponent()
{
    // The page stops pointing at its lookAndFeel member before the members are destroyed.
    setLookAndFeel (nullptr);
}

void GalleryComponent::paint (juce::Graphics& g)
{
    g.fillAll (TavikColours::pistachio);

    for (const auto& section : sections)
    {
        // The frame is drawn first, and the captions are drawn on top of it.
        drawOutlineAndLabel (g, section.bounds, section.title);

        g.setColour (TavikColours::charcoal);
        g.setFont (juce::Font (11.0f));

        for (const auto& cell : section.cells)
        {
            const auto b = cell.component->getBounds();
            // Each caption box is 14 px tall, 2 px below its control and 10 px wider on each side,
            // so a caption can run a little past a narrow control; the final true shortens text
            // that still does not fit with an ellipsis.
            g.drawText (cell.caption, b.getX() - 10, b.getBottom() + 2, b.getWidth() + 20, 14,
                        juce::Justification::centredTop, true);
        }
    }
}

void GalleryComponent::layoutSection (Section& section)
{
    // Inside the frame: 14 px in from each side, 24 px kept at the top for the section's title and
    // 26 px at the bottom for the captions.
    auto content = section.bounds.reduced (14, 0).withTrimmedTop (24).withTrimmedBottom (26);
    const auto n = (int) section.cells.size();
    // jmax keeps an empty section from dividing by zero; e.g. 11 knobs across 1000 px get 90 px
    // each, and the 10 px left over stays unused at the right.
    const auto cellWidth = content.getWidth() / juce::jmax (1, n);

    for (int i = 0; i < n; ++i)
    {
        // Each cell gives up at most 6 px on each side, and less when it is narrow: a 40 px cell
        // loses 5 px on each side.
        auto cell = juce::Rectangle<int> (content.getX() + i * cellWidth, content.getY(), cellWidth, content.getHeight())
                        .reduced (juce::jmin (6, cellWidth / 8), 0);
        const auto& c = section.cells[(size_t) i];

        if (c.aspect > 0.0f)
        {
            // As wide as fits, as tall as the aspect asks, never beyond the cell.
            auto w = juce::jmin (cell.getWidth(), (int) ((float) cell.getHeight() / c.aspect));
            // E.g. a 90 x 200 cell with aspect 1.25 gives w = min(90, 160) = 90; a switch with
            // aspect 0.4 in a 120 x 100 cell gives w = min(120, 250) = 120, which maxWidth 90 then
            // caps.
            if (c.maxWidth > 0)
                w = juce::jmin (w, c.maxWidth);
            // Continuing the examples: h = min(200, 112) = 112 for the knob and 90 * 0.4 = 36 for
            // the switch, and both are centred in their cells; aspect 0 leaves the whole cell to
            // the control.
            auto h = juce::jmin (cell.getHeight(), (int) ((float) w * c.aspect));
            cell = cell.withSizeKeepingCentre (w, h);
        }

        // The menu keeps the cell's width and top edge but is cut to the height its items need, so
        // no empty menu body shows below the last item.
        if (c.component == &menuPreview)
            cell = cell.withHeight (juce::jmin (cell.getHeight(), menuPreview.getIdealHeight()));

        c.component->setBounds (cell);
    }
}

void GalleryComponent::resized()
{
    auto area = getLocalBounds().reduced (4);
    const float shares[] = { 0.3f, 0.2f, 0.28f, 0.22f };
    const auto total = area.getHeight();

    for (size_t i = 0; i < sections.size(); ++i)
    {
        // The last section takes whatever height is left, so the rounding down in the others
        // leaves no gap: with 892 px the sections get 267, 178 and 249, then 198 rather than 196.
        const auto h = i + 1 == sections.size() ? area.getHeight() : (int) ((float) total * shares[i]);
        sections[i].bounds = area.removeFromTop (h);
        layoutSection (sections[i]);
    }

    // The tooltip sits where every tooltip of the product sits: bottom-left of its area.
    tooltip.setBounds (tooltip.boundsWithin (getLocalBounds()));
    // Brought to the front without taking focus, so it paints over whichever section it overlaps.
    tooltip.toFront (false);
}
