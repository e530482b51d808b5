/*
 * Draws the product's controls on top of JUCE's LookAndFeel_V4. The constructor sets the palette,
 * the label font height and the default sans-serif typeface. Most drawing methods then ask the
 * component being drawn for its colours, so a component's own colour settings override the
 * palette. Rotary dials take their centre, radius and arc radius from KnobGeometry in both
 * drawRotarySlider and the static drawValueArc, so a layer above a dial can stroke the very arc
 * the dial would. Two slider properties steer the dial: "MOD" replaces the proportion its value
 * arc reaches, and "VALUE ARC ABOVE" stops the dial drawing that arc. Tooltip text is laid out by
 * one method for both sizing and drawing, so the box always fits its text.
 */
#include "style/CustomLookAndFeel.h"

#include "style/EmbeddedTypeface.h"
#include "style/KnobGeometry.h"
#include "style/TavikColours.h"

using namespace TavikColours;

// These are defaults only: a component that sets its own colour for one of these ids wins wherever
// a drawing method asks the component, rather than this look, for the colour.
CustomLookAndFeel::CustomLookAndFeel()
{
    setColour (juce::Slider::backgroundColourId, budGreen);
    setColour (juce::Slider::rotarySliderFillColourId, alabaster);
    setColour (juce::Slider::rotarySliderOutlineColourId, mayGreen);
    setColour (juce::Slider::textBoxOutlineColourId, mayGreen);
    setColour (juce::Slider::textBoxTextColourId, alabaster);
    setColour (juce::Slider::thumbColourId, alabaster);
    setColour (juce::Slider::trackColourId, charcoal);
    setColour (juce::GroupComponent::textColourId, darkLiver);
    setColour (juce::GroupComponent::outlineColourId, charcoal);
    setColour (juce::ResizableWindow::backgroundColourId, darkPurple.withSaturation (0.2f));
    setColour (juce::Label::textColourId, alabaster);
    setColour (juce::Label::outlineColourId, charcoal);
    setColour (juce::TextButton::buttonColourId, juneBud);
    setColour (juce::TextButton::buttonOnColourId, mayGreen);
    setColour (juce::TextButton::textColourOffId, charcoal);
    setColour (juce::TextButton::textColourOnId, charcoal);
    setColour (juce::ComboBox::outlineColourId, charcoal);
    setColour (juce::ComboBox::buttonColourId, juneBud);
    setColour (juce::ComboBox::backgroundColourId, pistachio);
    setColour (juce::ComboBox::textColourId, alabaster);
    setColour (juce::ComboBox::focusedOutlineColourId, darkLiver);
    setColour (juce::PopupMenu::backgroundColourId, midnightGreen.withAlpha ((juce::uint8) 0xE6));
    setColour (juce::PopupMenu::textColourId, juneBud);
    setColour (juce::PopupMenu::headerTextColourId, juce::Colours::red);
    setColour (juce::TabbedComponent::outlineColourId, charcoal);
    setColour (juce::TabbedButtonBar::tabOutlineColourId, charcoal);

    // drawLabel uses this both as the font height and to work out how many lines fit in a label.
    labelFontHeight = 11.0f;
    // Fonts created here by height alone, such as label and tooltip fonts, pick up this typeface.
    setDefaultSansSerifTypeface (EmbeddedTypeface::get());
}

CustomLookAndFeel::~CustomLookAndFeel() = default;

//==============================================================================
void CustomLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button,
                                              const juce::Colour& backgroundColour,
                                              bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    constexpr float cornerSize = 8.0f;
    // Inset by half a pixel so an outline centred on the edge stays inside the button. jmax keeps
    // the size at zero or more for buttons under a pixel wide or tall.
    const auto bounds = juce::Rectangle<float> (0.5f, 0.5f,
                                                juce::jmax (0.0f, (float) button.getWidth() - 1.0f),
                                                juce::jmax (0.0f, (float) button.getHeight() - 1.0f));

    // Focus raises saturation and its absence lowers it. For example, saturation 0.5 becomes 0.65
    // with focus and 0.45 without; a disabled button is also drawn at half alpha.
    auto baseColour = backgroundColour.withMultipliedSaturation (button.hasKeyboardFocus (true) ? 1.3f : 0.9f)
                                      .withMultipliedAlpha (button.isEnabled() ? 1.0f : 0.5f);

    // Pressed takes precedence over hovered, and it moves the colour four times as far towards its
    // contrast.
    if (shouldDrawButtonAsDown)
        baseColour = baseColour.contrasting (0.2f);
    else if (shouldDrawButtonAsHighlighted)
        baseColour = baseColour.contrasting (0.05f);

    // Buttons borrow the combo-box outline colour, so both controls share one border colour
    // (charcoal by default).
    const auto outline = button.findColour (juce::ComboBox::outlineColourId);

    const bool left   = button.isConnectedOnLeft();
    const bool right  = button.isConnectedOnRight();
    const bool top    = button.isConnectedOnTop();
    const bool bottom = button.isConnectedOnBottom();

    // A free-standing button gets four round corners and a 2 px border; joined buttons below get a
    // 1 px border.
    if (! (left || right || top || bottom))
    {
        g.setColour (baseColour);
        g.fillRoundedRectangle (bounds, cornerSize);
        g.setColour (outline);
        g.drawRoundedRectangle (bounds, cornerSize, 2.0f);
        return;
    }

    juce::Path path;
    // A corner stays round only when neither of its two sides joins a neighbour. A button joined
    // on its right keeps round left corners and square right ones, so it butts cleanly against the
    // next button.
    path.addRoundedRectangle (bounds.getX(), bounds.getY(), bounds.getWidth(), bounds.getHeight(),
                              cornerSize, cornerSize,
                              ! (left || top), ! (right || top), ! (left || bottom), ! (right || bottom));
    g.setColour (baseColour);
    g.fillPath (path);
    g.setColour (outline);
    g.strokePath (path, juce::PathStrokeType (1.0f));
}

void CustomLookAndFeel::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool, bool)
{
    // A power symbol: white when on, dark when off, grey under the mouse.
    auto colour = juce::Colours::floralwhite;

    // The steps run in order and later ones override earlier ones. "Off" replaces the dimmed white
    // with translucent black, and hovering replaces either with dim grey.
    if (! button.isEnabled())
        colour = colour.withAlpha (0.5f);

    if (! button.getToggleState())
        colour = juce::Colours::black.withAlpha (0.75f);

    if (button.getState() == juce::Button::buttonOver)
        colour = juce::Colours::dimgrey;

    const auto w = (float) button.getWidth();
    const auto h = (float) button.getHeight();
    // The symbol fits a square 8 px smaller than the button's shorter side, never below zero. For
    // a 30 × 24 button, side is 16 and top is 4.
    const auto side = juce::jmin (juce::jmax (w - 8.0f, 0.0f), juce::jmax (h - 8.0f, 0.0f));
    const auto top = h * 0.5f - side * 0.5f;

    g.setColour (colour);

    // The vertical bar runs from just above the circle's top down to three quarters of the height
    // less 5 px. For h = 24 that is from 2.75 to 13, a bar 10.25 px long and 2.5 px wide, centred.
    const auto barTop = top - 1.25f;
    const auto barBottom = 0.75f * h - 5.0f;
    g.fillRect (juce::Rectangle<float> (w * 0.5f - 1.25f, barTop, 2.5f, juce::jmax (0.0f, barBottom - barTop)));

    juce::Path arc;
    // JUCE measures arc angles clockwise from twelve o'clock, so the 1-radian gap left between 0.5
    // and 2π − 0.5 opens at the top, where the bar passes through.
    arc.addCentredArc (w * 0.5f, h * 0.5f, side * 0.5f, side * 0.5f, 0.0f,
                       0.5f, juce::MathConstants<float>::twoPi - 0.5f, true);
    g.strokePath (arc, juce::PathStrokeType (2.5f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}

//==============================================================================
void CustomLookAndFeel::drawPopupMenuBackground (juce::Graphics& g, int width, int height)
{
    g.setColour (findColour (juce::PopupMenu::backgroundColourId));
    // Inset by half a pixel, with 12 px corners, in this look's own menu background colour rather
    // than the component's.
    g.fillRoundedRectangle (0.5f, 0.5f,
                            juce::jmax (0.0f, (float) width - 1.0f), juce::jmax (0.0f, (float) height - 1.0f),
                            12.0f);
}

void CustomLookAndFeel::drawPopupMenuBackgroundWithOptions (juce::Graphics& g, int width, int height,
                                                            const juce::PopupMenu::Options&)
{
    // Both JUCE entry points draw the same background; the menu options play no part.
    drawPopupMenuBackground (g, width, height);
}

//==============================================================================
void CustomLookAndFeel::drawComboBox (juce::Graphics& g, int width, int height, bool,
                                      int, int, int, int, juce::ComboBox& box)
{
    // Square inside property panels, where boxes sit edge to edge; a pill everywhere else.
    const float cornerSize = box.findParentComponentOfClass<juce::ChoicePropertyComponent>() != nullptr
                               ? 0.0f : (float) height * 0.5f;

    const auto w = (float) width;
    const auto h = (float) height;

    // The box is filled with the label outline colour, the same colour drawLabel fills its pill
    // with, so the label sitting on the box blends into it.
    g.setColour (box.findColour (juce::Label::outlineColourId));
    g.fillRoundedRectangle (0.0f, 0.0f, w, h, cornerSize);
    g.drawRoundedRectangle (0.5f, 0.5f, w - 1.0f, h - 1.0f, cornerSize, 1.0f);
    g.drawRoundedRectangle (0.0f, 0.0f, w, h, cornerSize, 1.0f);

    // Integer half height: a 25 px box gives c = 12. The arrow is a V 14 px wide and 5 px deep,
    // ending 13 px from the right edge.
    const auto c = (float) (height / 2);
    juce::Path arrow;
    arrow.startNewSubPath (w - 27.0f, c - 2.0f);
    arrow.lineTo (w - 20.0f, c + 3.0f);
    arrow.lineTo (w - 13.0f, c - 2.0f);

    // A disabled box keeps its arrow but at one fifth alpha.
    g.setColour (box.findColour (juce::ComboBox::arrowColourId).withAlpha (box.isEnabled() ? 0.9f : 0.2f));
    g.strokePath (arrow, juce::PathStrokeType (2.0f));
}

//==============================================================================
void CustomLookAndFeel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    g.fillAll (label.findColour (juce::Label::backgroundColourId));

    const auto bounds = label.getLocalBounds().toFloat();
    // Half the height as radius gives fully round ends, a pill.
    const auto cornerSize = bounds.getHeight() * 0.5f;
    const auto outline = label.findColour (juce::Label::outlineColourId);

    // While editing, nothing else is drawn. A disabled label being edited shows only its
    // background fill.
    if (label.isBeingEdited())
    {
        // The text editor on top draws the text; only the pill shows behind it.
        if (label.isEnabled())
        {
            g.setColour (outline);
            g.fillRoundedRectangle (bounds, cornerSize);
        }
        return;
    }

    // Disabled labels draw both pill and text at half alpha.
    const auto alpha = label.isEnabled() ? 1.0f : 0.5f;
    g.setColour (outline.withMultipliedAlpha (alpha));
    g.fillRoundedRectangle (bounds, cornerSize);

    g.setColour (label.findColour (juce::Label::textColourId).withMultipliedAlpha (alpha));
    g.setFont (juce::Font (labelFontHeight));

    // Text is fitted inside the label minus this look's border for it, not across the whole pill.
    const auto textArea = getLabelBorderSize (label).subtractedFrom (label.getLocalBounds());
    auto text = label.getText();

    // A combo box draws its "nothing selected" text underneath its label, which this opaque pill
    // would hide; the label shows it instead, dimmed as a prompt.
    if (auto* box = dynamic_cast<juce::ComboBox*> (label.getParentComponent());
        box != nullptr && text.isEmpty() && box->getSelectedId() == 0)
    {
        text = box->getTextWhenNothingSelected();
        g.setColour (label.findColour (juce::Label::textColourId).withMultipliedAlpha (alpha * 0.5f));
    }

    // Allows as many lines as whole font heights fit, at least one. A 24 px text area with the 11
    // px font allows two lines.
    g.drawFittedText (text, textArea, label.getJustificationType(),
                      juce::jmax (1, (int) ((float) textArea.getHeight() / labelFontHeight)),
                      label.getMinimumHorizontalScale());
}

//==============================================================================
void CustomLookAndFeel::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height,
                                          float sliderPos, float minSliderPos, float maxSliderPos,
                                          juce::Slider::SliderStyle style, juce::Slider& slider)
{
    // Bar style: a filled block in the track colour from the start to the current position, with
    // no thumb or rounded track.
    if (slider.isBar())
    {
        g.setColour (slider.findColour (juce::Slider::trackColourId));
        g.fillRect (slider.isHorizontal()
                        ? juce::Rectangle<float> ((float) x, (float) y + 0.5f, sliderPos - (float) x, (float) height - 1.0f)
                        : juce::Rectangle<float> ((float) x + 0.5f, sliderPos, (float) width - 1.0f, (float) y + ((float) height - sliderPos)));
        return;
    }

    const bool isTwoVal   = style == juce::Slider::TwoValueVertical   || style == juce::Slider::TwoValueHorizontal;
    const bool isThreeVal = style == juce::Slider::ThreeValueVertical || style == juce::Slider::ThreeValueHorizontal;
    const bool horizontal = slider.isHorizontal();

    // A quarter of the slider's thickness, capped at 6 px: 16 px high gives 4, 40 px high gives 6.
    const auto trackWidth = juce::jmin (6.0f, horizontal ? (float) height * 0.25f : (float) width * 0.25f);

    // Horizontal tracks run left to right along the middle; vertical ones run bottom to top, so
    // larger values sit higher.
    const juce::Point<float> startPoint (horizontal ? (float) x : (float) x + (float) width * 0.5f,
                                         horizontal ? (float) y + (float) height * 0.5f : (float) (height + y));
    const juce::Point<float> endPoint (horizontal ? (float) (width + x) : startPoint.x,
                                       horizontal ? startPoint.y : (float) y);

    const juce::PathStrokeType stroke (trackWidth, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);

    // The background track is always charcoal, whatever the slider's background colour is.
    juce::Path backgroundTrack;
    backgroundTrack.startNewSubPath (startPoint);
    backgroundTrack.lineTo (endPoint);
    g.setColour (charcoal);
    g.strokePath (backgroundTrack, stroke);

    juce::Point<float> minPoint, maxPoint, thumbPoint;

    // Two- and three-value styles fill between their minimum and maximum markers, while a single
    // value fills from the track's start.
    if (isTwoVal || isThreeVal)
    {
        minPoint = { horizontal ? minSliderPos : (float) width * 0.5f,
                     horizontal ? (float) height * 0.5f : minSliderPos };

        if (isThreeVal)
            thumbPoint = { horizontal ? sliderPos : (float) width * 0.5f,
                           horizontal ? (float) height * 0.5f : sliderPos };

        maxPoint = { horizontal ? maxSliderPos : (float) width * 0.5f,
                     horizontal ? (float) height * 0.5f : maxSliderPos };
    }
    else
    {
        minPoint = startPoint;
        maxPoint = { horizontal ? sliderPos : (float) x + (float) width * 0.5f,
                     horizontal ? (float) y + (float) height * 0.5f : sliderPos };
    }

    juce::Path valueTrack;
    valueTrack.startNewSubPath (minPoint);
    // A three-value slider fills only from its minimum to its middle value.
    valueTrack.lineTo (isThreeVal ? thumbPoint : maxPoint);
    g.setColour (slider.findColour (juce::Slider::trackColourId));
    g.strokePath (valueTrack, stroke);

    // Two-value sliders show only the two pointers, with no round thumb.
    if (! isTwoVal)
    {
        // The "radius" is used as the thumb's full diameter.
        const auto thumbWidth = (float) getSliderThumbRadius (slider);
        g.setColour (slider.findColour (juce::Slider::thumbColourId));
        g.fillEllipse (juce::Rectangle<float> (thumbWidth, thumbWidth).withCentre (isThreeVal ? thumbPoint : maxPoint));
    }

    if (isTwoVal || isThreeVal)
    {
        // How far the first pointer is shifted back from its position: the track width, or 40% of
        // the thickness if that is smaller.
        const auto sr = juce::jmin (trackWidth, (horizontal ? (float) height : (float) width) * 0.4f);
        const auto pointerColour = slider.findColour (juce::Slider::thumbColourId);

        if (horizontal)
        {
            // The minimum pointer sits just above the track's centre line and is kept at y ≥ 0.
            // The maximum pointer sits at or below the centre line, kept from crossing the bottom
            // edge. In the vertical case below, they sit left and right of the centre line.
            drawPointer (g, minSliderPos - sr,
                         juce::jmax (0.0f, (float) y + (float) height * 0.5f - trackWidth * 2.0f),
                         trackWidth * 2.0f, pointerColour, 2);
            drawPointer (g, maxSliderPos - trackWidth,
                         juce::jmin ((float) (y + height) - trackWidth * 2.0f, (float) y + (float) height * 0.5f),
                         trackWidth * 2.0f, pointerColour, 4);
        }
        else
        {
            drawPointer (g, juce::jmax (0.0f, (float) x + (float) width * 0.5f - trackWidth * 2.0f),
                         minSliderPos - trackWidth,
                         trackWidth * 2.0f, pointerColour, 1);
            drawPointer (g, juce::jmin ((float) (x + width) - trackWidth * 2.0f, (float) x + (float) width * 0.5f),
                         maxSliderPos - sr,
                         trackWidth * 2.0f, pointerColour, 3);
        }
    }
}

//==============================================================================
const juce::Identifier& CustomLookAndFeel::modulatedValueProperty()
{
    // Pooled once: every dial's drawing looks it up.
    static const juce::Identifier name { "MOD" };
    return name;
}

const juce::Identifier& CustomLookAndFeel::valueArcAboveProperty()
{
    // Pooled once for the same reason as "MOD": every dial's drawing reads it.
    static const juce::Identifier name { "VALUE ARC ABOVE" };
    return name;
}

namespace
{
// Shared by the track and value arcs so they have one width. Butt caps make each arc stop exactly
// at its angles.
const juce::PathStrokeType arcStroke (3.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt);

// KnobGeometry decides which angles the arc spans from the proportion, from whether the slider's
// range reaches below zero, and from whether it is enabled. It may also decide that no arc shows
// at all.
void strokeValueArc (juce::Graphics& g, const KnobGeometry::Knob& k, float proportion, float startAngle, float endAngle,
                     juce::Slider& slider)
{
    const auto arc = KnobGeometry::valueArc (proportion, startAngle, endAngle, slider.getMinimum() < 0.0, slider.isEnabled());

    if (! arc.visible)
        return;

    const auto arcR = KnobGeometry::arcRadius (k);
    juce::Path valueArc;
    valueArc.addCentredArc (k.centre.x, k.centre.y, arcR, arcR, 0.0f, arc.fromAngle, arc.toAngle, true);
    g.setColour (slider.findColour (juce::Slider::rotarySliderFillColourId));
    g.strokePath (valueArc, arcStroke);
}
} // namespace

void CustomLookAndFeel::drawValueArc (juce::Graphics& g, juce::Slider& slider, juce::Rectangle<int> dialArea, float proportion)
{
    const auto rotary = slider.getRotaryParameters();
    // The pointer position passed is 0 because only the arc is drawn here; the layout is otherwise
    // the one drawRotarySlider computes for the same area and angles.
    const auto k = KnobGeometry::layout (dialArea.getX(), dialArea.getY(), dialArea.getWidth(), dialArea.getHeight(),
                                         0.0f, rotary.startAngleRadians, rotary.endAngleRadians);
    // The proportion is clamped, so 1.3 draws a full arc and −0.2 draws the arc for 0.
    strokeValueArc (g, k, juce::jlimit (0.0f, 1.0f, proportion), rotary.startAngleRadians, rotary.endAngleRadians, slider);
}

// A numeric, boolean or string "MOD" value is converted to double and clamped to 0–1. Any other
// value, or no property at all, falls back to the slider's own position. With "MOD" at 0.72, the
// arc reaches 0.72 while the pointer stays at the slider's value.
static float displayedProportion (juce::Slider& slider, float sliderPos)
{
    if (const auto* mod = slider.getProperties().getVarPointer (CustomLookAndFeel::modulatedValueProperty()))
        if (mod->isDouble() || mod->isInt() || mod->isInt64() || mod->isBool() || mod->isString())
            return juce::jlimit (0.0f, 1.0f, (float) (double) *mod);

    return sliderPos;
}

void CustomLookAndFeel::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height,
                                          float sliderPos, float startAngle, float endAngle,
                                          juce::Slider& slider)
{
    // Centre, face radius, shadow step and pointer angle all come from this one layout, the same
    // one drawValueArc uses.
    const auto k = KnobGeometry::layout (x, y, width, height, sliderPos, startAngle, endAngle);
    const auto cx = k.centre.x;
    const auto cy = k.centre.y;
    const auto r = k.radius;
    const auto s = k.shadowStep;

    const auto track = slider.findColour (juce::Slider::trackColourId);
    const auto fill = slider.findColour (juce::Slider::rotarySliderFillColourId);
    const auto faceColour = slider.findColour (juce::Slider::rotarySliderOutlineColourId);
    const auto edge = slider.findColour (juce::Slider::backgroundColourId);

    // Drop shadow: growing, fading discs offset down and to the right.
    constexpr juce::uint8 shadowAlphas[] = { 11, 6, 4, 3 };
    const auto shadowColour = track.darker (0.6f);

    // Each disc is 1 px wider than the last, and all share the same top-left corner, so they
    // spread down and to the right. With r = 20 and s = 2, diameters run 45 to 48 from cx − 22,
    // past the 44 px ring by 1 to 4 px.
    for (int i = 0; i < 4; ++i)
    {
        const auto d = 2.0f * r + 2.5f * s + (float) i;
        g.setColour (shadowColour.withAlpha (shadowAlphas[i]));
        g.fillEllipse (cx - r - s, cy - r - s, d, d);
    }

    // Ring.
    const auto ring = juce::Rectangle<float> (2.0f * (r + s), 2.0f * (r + s)).withCentre (k.centre);
    // A disabled ring is plain white; hovering or dragging lightens the fill to 80% alpha.
    g.setColour (! slider.isEnabled() ? juce::Colours::white
                                      : fill.withAlpha (slider.isMouseOverOrDragging() ? 0.8f : 1.0f));
    g.fillEllipse (ring);
    g.setColour (edge);
    g.drawEllipse (ring, 1.5f);

    // Face.
    const auto face = juce::Rectangle<float> (2.0f * r, 2.0f * r).withCentre (k.centre);
    // The face shades from its colour at the top-left to a slightly hue-shifted, darker tone at
    // the bottom-right.
    g.setGradientFill (juce::ColourGradient (faceColour, cx - r, cy - r,
                                             faceColour.withRotatedHue (0.95f).darker (0.25f), cx + r, cy + r,
                                             false));
    g.fillEllipse (face);
    g.setColour (edge);
    g.drawEllipse (face, 1.5f);

    // Pointer: always the slider's own value.
    juce::Path pointer;
    // A 3 px bar from the face's rim halfway to the centre, built pointing up and then rotated
    // about the centre. With r = 20, it spans 20 to 10 px from the centre.
    pointer.addRectangle (-1.5f, -r, 3.0f, r * 0.5f);
    pointer.applyTransform (juce::AffineTransform::rotation (k.pointerAngle).translated (cx, cy));
    g.setColour (juce::Colours::ghostwhite);
    g.fillPath (pointer);

    // Track and value arcs.
    const auto arcR = KnobGeometry::arcRadius (k);
    juce::Path trackArc;
    // The full sweep in the track colour, drawn first so the value arc lies on top of it.
    trackArc.addCentredArc (cx, cy, arcR, arcR, 0.0f, startAngle, endAngle, true);
    g.setColour (track);
    g.strokePath (trackArc, arcStroke);

    // A layer above the dial may draw the value arc instead (a live value that moves many times a
    // second), leaving this picture alone.
    if (! (bool) slider.getProperties().getWithDefault (valueArcAboveProperty(), false))
        strokeValueArc (g, k, displayedProportion (slider, sliderPos), startAngle, endAngle, slider);
}

int CustomLookAndFeel::getSliderThumbRadius (juce::Slider& slider)
{
    // A third of the slider's thickness, capped at 9: an 18 px-high horizontal slider gives 5, a
    // 40 px one gives 9.
    return juce::jmin (9, (int) (0.33f * (float) (slider.isHorizontal() ? slider.getHeight() : slider.getWidth())));
}

//==============================================================================
juce::TextLayout CustomLookAndFeel::layoutTooltipText (const juce::String& text, juce::Colour colour)
{
    juce::AttributedString s;
    s.setJustification (juce::Justification::centred);
    s.append (text, juce::Font (13.0f, juce::Font::bold), colour);

    juce::TextLayout tl;
    // The same layout serves getTooltipBounds and drawTooltip, so the box is sized to exactly the
    // lines drawn.
    tl.createLayoutWithBalancedLineLengths (s, 400.0f);
    return tl;
}

juce::Rectangle<int> CustomLookAndFeel::getTooltipBounds (const juce::String& tipText, juce::Point<int>,
                                                          juce::Rectangle<int> parentArea)
{
    // Tooltips never follow the mouse: they always sit at the bottom-left of their area, where
    // they cover no control the user is reaching for.
    const auto tl = layoutTooltipText (tipText, juce::Colours::black);
    // Padding of 14 px across and 6 px down: a 120 × 16 layout gives a 134 × 22 tooltip.
    const auto w = (int) (tl.getWidth() + 14.0f);
    const auto h = (int) (tl.getHeight() + 6.0f);

    // constrainedWithin moves the box into parentArea if it would start or stick out beyond it.
    return juce::Rectangle<int> (0, parentArea.getBottom() - h, w, h).constrainedWithin (parentArea);
}

void CustomLookAndFeel::drawTooltip (juce::Graphics& g, const juce::String& text, int width, int height)
{
    // Outline reduced by half a pixel so its 1 px stroke stays inside the window. The text is
    // drawn over the whole area, centred by the layout's own justification.
    const auto bounds = juce::Rectangle<int> (width, height).toFloat();

    g.setColour (findColour (juce::TooltipWindow::backgroundColourId));
    g.fillRoundedRectangle (bounds, 5.0f);

    g.setColour (findColour (juce::TooltipWindow::outlineColourId));
    g.drawRoundedRectangle (bounds.reduced (0.5f), 5.0f, 1.0f);

    layoutTooltipText (text, findColour (juce::TooltipWindow::textColourId)).draw (g, bounds);
}
