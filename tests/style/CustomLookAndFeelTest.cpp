/*
 * Checks the custom look and feel by drawing real JUCE components through it and sampling pixels
 * of the result. Each test builds a CustomLookAndFeel, attaches it to a slider, label, combo box,
 * toggle or tooltip, paints into an image with paintToImage, and compares pixels against
 * TavikColours or JUCE colours within a tolerance. The knob tests also recompute the layout with
 * KnobGeometry from the slider's own rotary parameters, so arcs, pointer and ring can be located
 * without reading the drawing code. Components are detached from the look before they or the look
 * are destroyed, and the global default look is reset at the end of the test that sets it.
 */
#include "GuiTestHelpers.h"
#include "style/CustomLookAndFeel.h"
#include "style/EmbeddedTypeface.h"
#include "style/KnobGeometry.h"
#include "style/TavikColours.h"

#include <gtest/gtest.h>

namespace
{
// Angles in these tests are radians measured clockwise from twelve o'clock, written as multiples
// of pi.
constexpr float pi = juce::MathConstants<float>::pi;

//==============================================================================
// The typeface

TEST (EmbeddedTypeface, IsAnOpenTypeFontWithCffOutlines)
{
    // ASSERT rather than EXPECT stops the test here, so the memcmp below never reads four bytes
    // from a shorter buffer.
    ASSERT_GT (EmbeddedTypeface::getFontDataSize(), 4u);
    // An OpenType file whose first four bytes are "OTTO" holds CFF outlines rather than TrueType
    // ones.
    EXPECT_EQ (0, std::memcmp (EmbeddedTypeface::getFontData(), "OTTO", 4));
}

TEST (EmbeddedTypeface, OneObjectIsSharedByEveryLookAndFeel)
{
    // Two separate instances, because the test compares pointers: a typeface made per look and
    // feel would give different addresses and fail.
    CustomLookAndFeel a, b;
    const juce::Font plain;

    const auto fromA = a.getTypefaceForFont (plain);
    // ASSERT here keeps the getName call below from dereferencing a null pointer.
    ASSERT_NE (fromA, nullptr);
    EXPECT_EQ (fromA, b.getTypefaceForFont (plain));
    EXPECT_EQ (fromA, EmbeddedTypeface::get());
    EXPECT_EQ (fromA->getName(), "Cantarell");
}

TEST (EmbeddedTypeface, EveryDefaultFontRendersInItOnceTheLookIsTheDefault)
{
    CustomLookAndFeel look;
    // Once this look is the default, fonts with no explicit face are expected to resolve their
    // typeface through it.
    juce::LookAndFeel::setDefaultLookAndFeel (&look);

    // The default size, an explicit size and a bold style must all resolve to the same embedded
    // object.
    for (const auto& font : { juce::Font(), juce::Font (11.0f), juce::Font (13.0f, juce::Font::bold) })
        EXPECT_EQ (juce::Font (font).getTypefacePtr(), EmbeddedTypeface::get()) << font.toString();

    // A face the product never asks for by name is still the system's business.
    EXPECT_NE (juce::Font ("Some Other Face", 12.0f, juce::Font::plain).getTypefacePtr(), EmbeddedTypeface::get());

    // Reset the default so later tests do not draw with a look that is a local and is about to be
    // destroyed.
    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
}

//==============================================================================
// The rotary knob

/** A bare rotary slider drawn by the look and feel, 200 px square: its arcs lie on a circle of
    radius R + 8 about (100, 100). */
struct Knob
{
    // Declared before the slider, so it is destroyed after it; the destructor also detaches the
    // slider first.
    CustomLookAndFeel look;
    juce::Slider slider { juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox };
    // Computed separately from the same inputs the look uses, so tests can find where each part
    // was drawn.
    KnobGeometry::Knob geometry;

    Knob (double min, double max, double value)
    {
        slider.setLookAndFeel (&look);
        // The range must be set before the value: with the slider's default range of 0 to 10,
        // setting -1 first would clamp it to 0.
        slider.setRange (min, max);
        slider.setValue (value, juce::dontSendNotification);
        // Must match the 0, 0, 200, 200 bounds passed to the layout call below, or the computed
        // geometry would not line up with the image.
        slider.setSize (200, 200);
        const auto params = slider.getRotaryParameters();
        // valueToProportionOfLength maps the value into 0 to 1; for example 0.5 in a -1 to 1 range
        // gives 0.75.
        geometry = KnobGeometry::layout (0, 0, 200, 200, (float) slider.valueToProportionOfLength (value),
                                         params.startAngleRadians, params.endAngleRadians);
    }

    ~Knob() { slider.setLookAndFeel (nullptr); }

    // With angles clockwise from twelve and screen y growing downwards, x uses sin and y uses
    // minus cos: angle 0 gives (cx, cy - r), pi / 2 gives (cx + r, cy).
    juce::Colour at (const juce::Image& image, float angle, float radius) const
    {
        return pixelAt (image, geometry.centre.x + radius * std::sin (angle),
                        geometry.centre.y - radius * std::cos (angle));
    }

    juce::Colour onArc (const juce::Image& image, float angle) const
    {
        return at (image, angle, KnobGeometry::arcRadius (geometry));
    }
};

// What a sampled arc pixel should show: the alabaster value arc or the charcoal track.
enum class Arc { value, track };

struct ArcCase
{
    const char* name;
    double min, max, value;
    // When set, it is written to the slider's "MOD" property; it is a 0 to 1 proportion whatever
    // the range, so 0.5 is the centre of a -1 to 1 knob.
    std::optional<double> mod;
    bool enabled;
    std::vector<std::pair<float, Arc>> samples;   // angle (radians, clockwise from twelve) -> what shows there
};

// Unipolar arcs start at the start angle; bipolar ones start at twelve (2 pi), so a bipolar knob
// at maximum ends at 2.8 pi, which is 0.8 pi once a full turn is removed, and one at minimum runs
// to 1.2 pi, sampled as -0.8 pi.
TEST (RotaryKnob, ValueArcRunsFromTheStartOrFromTwelveOClock)
{
    // Default rotary angles: from 1.2 pi (seven o'clock) to 2.8 pi (five o'clock).
    const ArcCase cases[] = {
        { "unipolar at minimum: no arc", 0, 1, 0, {}, true, { { 1.3f * pi, Arc::track }, { 1.9f * pi, Arc::track } } },
        { "unipolar half way fills from the start", 0, 1, 0.5, {}, true,
          { { 1.3f * pi, Arc::value }, { 1.9f * pi, Arc::value }, { 2.1f * pi, Arc::track }, { 2.7f * pi, Arc::track } } },
        { "unipolar at maximum", 0, 1, 1, {}, true, { { 1.3f * pi, Arc::value }, { 2.7f * pi, Arc::value } } },
        { "bipolar at centre: no arc", -1, 1, 0, {}, true,
          { { 0.1f * pi, Arc::track }, { -0.1f * pi, Arc::track }, { 0.7f * pi, Arc::track }, { -0.7f * pi, Arc::track } } },
        { "bipolar at maximum ends at 0.8 pi", -1, 1, 1, {}, true,
          { { 0.1f * pi, Arc::value }, { 0.75f * pi, Arc::value }, { -0.1f * pi, Arc::track }, { -0.75f * pi, Arc::track } } },
        { "bipolar at minimum runs anticlockwise", -1, 1, -1, {}, true,
          { { -0.1f * pi, Arc::value }, { -0.75f * pi, Arc::value }, { 0.1f * pi, Arc::track }, { 0.75f * pi, Arc::track } } },
        { "bipolar a quarter up", -1, 1, 0.5, {}, true,
          { { 0.1f * pi, Arc::value }, { 0.35f * pi, Arc::value }, { 0.45f * pi, Arc::track } } },
        { "MOD shows instead of the value", 0, 1, 0, 1.0, true, { { 1.3f * pi, Arc::value }, { 2.7f * pi, Arc::value } } },
        { "MOD at centre hides a bipolar arc", -1, 1, 1, 0.5, true, { { 0.4f * pi, Arc::track }, { -0.4f * pi, Arc::track } } },
        { "disabled bipolar: no arc", -1, 1, 1, {}, false, { { 0.4f * pi, Arc::track } } },
        { "disabled unipolar keeps its arc", 0, 1, 1, {}, false, { { 1.5f * pi, Arc::value }, { 2.5f * pi, Arc::value } } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        Knob knob (c.min, c.max, c.value);
        // Disabled cases check that a bipolar arc vanishes while a unipolar one stays.
        knob.slider.setEnabled (c.enabled);

        if (c.mod.has_value())
            knob.slider.getProperties().set ("MOD", *c.mod);

        const auto image = paintToImage (knob.slider);

        for (const auto& [angle, expected] : c.samples)
        {
            const auto colour = knob.onArc (image, angle);
            // A tolerance of 40 allows for antialiasing at the sampled point on the 3 px stroke.
            const auto wanted = expected == Arc::value ? TavikColours::alabaster : TavikColours::charcoal;
            EXPECT_TRUE (coloursClose (colour, wanted, 40))
                << "at " << angle / pi << " pi: " << colour.toDisplayString (true);
        }
    }
}

// The slider value is 0, so the pointer should sit at the start angle while MOD 1.0 fills the
// whole arc.
TEST (RotaryKnob, PointerShowsTheSlidersOwnValueWhileTheArcShowsMod)
{
    Knob knob (0, 1, 0);
    knob.slider.getProperties().set ("MOD", 1.0);
    const auto image = paintToImage (knob.slider);
    // Three quarters of the face radius samples the pointer partway out, clear of both the centre
    // and the arcs.
    const auto midPointer = knob.geometry.radius * 0.75f;

    // Ghost white at 1.2 pi means the pointer is there; its absence at 2.8 pi means it did not
    // follow MOD.
    EXPECT_TRUE (coloursClose (knob.at (image, 1.2f * pi, midPointer), juce::Colours::ghostwhite, 30));
    EXPECT_FALSE (coloursClose (knob.at (image, 2.8f * pi, midPointer), juce::Colours::ghostwhite, 30));
    EXPECT_TRUE (coloursClose (knob.onArc (image, 2.7f * pi), TavikColours::alabaster, 40));
}

// A live modulated value repaints only the arc between its old and new ends: every pixel that
// differs between the two pictures must lie there.
TEST (RotaryKnob, AMovingArcChangesOnlyThePixelsBetweenItsEnds)
{
    struct Case { double min, max, from, to; };
    const Case cases[] = { { 0, 1, 0.2, 0.3 }, { 0, 1, 0.0, 1.0 }, { 0, 1, 0.45, 0.55 },
                           { -1, 1, 0.3, 0.7 }, { -1, 1, 0.5, 0.9 }, { -1, 1, 0.02, 0.1 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.min) + " to " + juce::String (c.max) + ": " + juce::String (c.from) + " -> " + juce::String (c.to));
        // Built at the minimum so the slider value never changes; only the MOD property moves the
        // arc.
        Knob knob (c.min, c.max, c.min);
        const auto params = knob.slider.getRotaryParameters();
        const auto endOf = [&] (double p)
        {
            // The arc end for a proportion p; c.min < 0.0 selects the bipolar form, matching how
            // these ranges are drawn.
            return KnobGeometry::valueArc ((float) p, params.startAngleRadians, params.endAngleRadians, c.min < 0.0, true).toAngle;
        };

        // Same component painted twice, so any pixel difference comes from the MOD change alone.
        knob.slider.getProperties().set ("MOD", c.from);
        const auto before = paintToImage (knob.slider);
        knob.slider.getProperties().set ("MOD", c.to);
        const auto after = paintToImage (knob.slider);

        // A box around just the arc section between the two ends, grown by 3 px for the stroke and
        // antialiasing and rounded outwards to whole pixels.
        const auto allowed = KnobGeometry::arcBounds (knob.geometry.centre, KnobGeometry::arcRadius (knob.geometry), endOf (c.from), endOf (c.to))
                                 .expanded (3.0f).getSmallestIntegerContainer();
        int changed = 0, outside = 0;

        for (int y = 0; y < before.getHeight(); ++y)
            for (int x = 0; x < before.getWidth(); ++x)
                if (before.getPixelAt (x, y) != after.getPixelAt (x, y))
                {
                    ++changed;
                    outside += allowed.contains (x, y) ? 0 : 1;
                }

        // Guards against a vacuous pass where nothing changed at all.
        EXPECT_GT (changed, 0);
        EXPECT_EQ (outside, 0) << "allowed " << allowed.toString();
    }
}

TEST (KnobGeometry, ArcBoundsReachWhereTheArcCrossesTheClockQuarters)
{
    const juce::Point<float> c { 50.0f, 50.0f };
    // d = r / sqrt 2 is the x and y offset of a point 45 degrees round the circle, used by the
    // case over twelve o'clock.
    const float r = 20.0f, d = r * std::sqrt (0.5f);
    struct Case { float a, b; juce::Rectangle<float> expected; };
    // Worked case: 1.2 pi to 2.8 pi crosses nine, twelve and three o'clock, giving left 30, top 30
    // and right 70; six and neither end sits lower than 50 + r cos(0.2 pi). Seven radians exceed a
    // full turn, so the whole circle counts.
    const Case cases[] = {
        { 0.0f, 0.5f * pi, { 50.0f, 30.0f, 20.0f, 20.0f } },                 // twelve to three o'clock
        { 0.5f * pi, 0.0f, { 50.0f, 30.0f, 20.0f, 20.0f } },                 // either order
        { -0.25f * pi, 0.25f * pi, { 50.0f - d, 30.0f, 2.0f * d, 20.0f - d } },   // over twelve o'clock
        { 1.2f * pi, 2.8f * pi, { 30.0f, 30.0f, 40.0f, 20.0f + r * std::cos (0.2f * pi) } },   // a knob's whole travel
        { 0.0f, 7.0f, { 30.0f, 30.0f, 40.0f, 40.0f } },                      // more than a turn: the circle
    };

    for (const auto& k : cases)
    {
        const auto& expected = k.expected;
        const auto got = KnobGeometry::arcBounds (c, r, k.a, k.b);
        SCOPED_TRACE (juce::String (k.a / pi) + " pi to " + juce::String (k.b / pi) + " pi: " + got.toString());
        // Each edge is compared on its own, so an error in position and one in size cannot cancel
        // out.
        EXPECT_NEAR (got.getX(), expected.getX(), 1.0e-3f);
        EXPECT_NEAR (got.getY(), expected.getY(), 1.0e-3f);
        EXPECT_NEAR (got.getRight(), expected.getRight(), 1.0e-3f);
        EXPECT_NEAR (got.getBottom(), expected.getBottom(), 1.0e-3f);
    }
}

TEST (RotaryKnob, DisabledKnobHasAWhiteRing)
{
    // The ring is a band under 3 px wide between two outlines: compare the same pixel of an
    // enabled and a disabled knob. Alabaster and white differ most in blue.
    juce::Colour ring[2];

    for (const bool enabled : { true, false })
    {
        Knob knob (0, 1, 0.5);
        knob.slider.setEnabled (enabled);
        const auto image = paintToImage (knob.slider);
        // Halfway across the shadow step outside the face, at 45 degrees, lands inside the ring
        // band; index 0 is enabled, 1 disabled.
        ring[enabled ? 0 : 1] = knob.at (image, 0.25f * pi, knob.geometry.radius + knob.geometry.shadowStep * 0.5f);
    }

    // A disabled ring must be clearly bluer, and no less red or green, than the enabled one.
    EXPECT_GT ((int) ring[1].getBlue(), (int) ring[0].getBlue() + 12)
        << ring[0].toDisplayString (true) << " " << ring[1].toDisplayString (true);
    EXPECT_GE (ring[1].getRed(), ring[0].getRed());
    EXPECT_GE (ring[1].getGreen(), ring[0].getGreen());
}

TEST (RotaryKnob, SizesBelowTheMarginsClampToNothing)
{
    const std::pair<int, int> sizes[] = { { 0, 0 }, { 1, 1 }, { 4, 7 }, { 7, 4 }, { 8, 8 }, { 12, 30 }, { 200, 120 } };

    for (const auto& [w, h] : sizes)
    {
        SCOPED_TRACE (juce::String (w) + " x " + juce::String (h));
        // Placed at (5, 6) rather than the origin so that the offset is exercised along with the
        // size.
        const auto k = KnobGeometry::layout (5, 6, w, h, 0.5f, 1.2f * pi, 2.8f * pi);

        // The margin never exceeds 8 px or the smaller side: a 4 x 7 slider gets at most 4.
        EXPECT_LE (k.margin, (float) juce::jmin (8, juce::jmin (w, h)));
        EXPECT_GE (k.area.getWidth(), 0.0f);
        EXPECT_GE (k.area.getHeight(), 0.0f);
        EXPECT_GE (k.radius, 0.0f);
        EXPECT_TRUE (std::isfinite (k.radius) && std::isfinite (k.centre.x) && std::isfinite (k.centre.y));
        // Knob and ring stay inside the slider whenever there is room for them.
        if (k.radius > 0.0f)
        {
            // The face plus its shadow step on every side must fit in the slider's own bounds.
            EXPECT_TRUE (juce::Rectangle<float> (5.0f, 6.0f, (float) w, (float) h)
                             .contains (juce::Rectangle<float> (2 * (k.radius + k.shadowStep), 2 * (k.radius + k.shadowStep))
                                            .withCentre (k.centre)));
        }

    }
}

// Roomy knobs keep their proportions; small ones keep a 24 px face while the arcs still fit round
// it, and below that the face is as large as the arcs allow, never larger than the slider.
TEST (RotaryKnob, SmallKnobsKeepAFaceOfTwentyFourPixels)
{
    struct Case { int w, h; float faceDiameter; };

    // Roomy sizes expect 1/sqrt 2 of the smaller side less 20 px: 200 gives about 127.28, 60 gives
    // about 28.28. Sizes between keep 24, then the face shrinks: 40 x 40 gives 21, 20 x 20 gives
    // 1.
    for (const auto& c : { Case { 200, 200, (184.0f - 4.0f) * 0.70710677f }, Case { 100, 60, (44.0f - 4.0f) * 0.70710677f },
                           Case { 53, 53, 24.0f }, Case { 60, 47, 24.0f }, Case { 43, 80, 24.0f },
                           Case { 40, 40, 21.0f }, Case { 20, 20, 1.0f } })
    {
        SCOPED_TRACE (juce::String (c.w) + " x " + juce::String (c.h));
        const auto k = KnobGeometry::layout (5, 6, c.w, c.h, 0.5f, 1.2f * pi, 2.8f * pi);
        EXPECT_NEAR (2.0f * k.radius, c.faceDiameter, 0.01f);

        // The arcs' 3 px stroke stays inside the slider.
        const auto outer = KnobGeometry::arcRadius (k) + 1.5f;
        EXPECT_TRUE (juce::Rectangle<float> (5.0f, 6.0f, (float) c.w, (float) c.h)
                         .contains (juce::Rectangle<float> (2.0f * outer, 2.0f * outer).withCentre (k.centre)));
    }
}

//==============================================================================
// Other controls

TEST (LinearSlider, BackgroundTrackIsCharcoalWhateverTheSliderSays)
{
    CustomLookAndFeel look;
    juce::Slider slider (juce::Slider::LinearHorizontal, juce::Slider::NoTextBox);
    slider.setLookAndFeel (&look);
    // A red background is set to show that the look ignores the slider's own background colour.
    slider.setColour (juce::Slider::backgroundColourId, juce::Colours::red);
    slider.setRange (0, 1);
    slider.setValue (0.2, juce::dontSendNotification);
    slider.setSize (200, 40);

    const auto image = paintToImage (slider);
    // At x = 180, far right of a value of 0.2, the pixel lies on the unfilled track.
    EXPECT_TRUE (coloursClose (pixelAt (image, 180.0f, 20.0f), TavikColours::charcoal, 10));
    // No pixel anywhere may be near red, so the colour is not used even partly.
    EXPECT_EQ (0, countPixelsNear (image, image.getBounds(), juce::Colours::red, 60));
    slider.setLookAndFeel (nullptr);
}

TEST (Label, BeingEditedDrawsOnlyItsPill)
{
    CustomLookAndFeel look;

    for (const bool editing : { false, true })
    {
        juce::Label label ({}, "Cutoff");
        label.setLookAndFeel (&look);
        label.setSize (80, 20);

        if (editing)
            label.showEditor();

        ASSERT_EQ (editing, label.isBeingEdited());
        // drawLabel is called directly, so only the label's own drawing is captured and not its
        // child editor.
        const auto image = paintToImage (80, 20, [&] (juce::Graphics& g) { look.drawLabel (g, label); });

        // The pill's middle, away from its rounded ends: all outline colour unless text is drawn.
        const juce::Rectangle<int> middle (12, 2, 56, 16);
        const auto pill = countPixelsNear (image, middle, TavikColours::charcoal, 6);

        // While editing, no text is drawn on the pill, so every middle pixel is outline colour;
        // otherwise the text breaks it up.
        if (editing)
            EXPECT_EQ (pill, middle.getWidth() * middle.getHeight());
        else
            EXPECT_LT (pill, middle.getWidth() * middle.getHeight());

        // Closing the editor and discarding its text before the label goes out of scope.
        label.hideEditor (true);
        label.setLookAndFeel (nullptr);
    }
}

TEST (ComboBox, PillEverywhereButSquareInsideAPropertyPanel)
{
    CustomLookAndFeel look;
    juce::Value value (juce::var (1));
    // The property component's first child is the combo box it made, which lives inside a property
    // panel.
    juce::ChoicePropertyComponent property (value, "Wave", { "Sine", "Saw" }, { 1, 2 });
    property.setLookAndFeel (&look);

    auto* inPanel = dynamic_cast<juce::ComboBox*> (property.getChildComponent (0));
    ASSERT_NE (inPanel, nullptr);

    juce::ComboBox alone;
    alone.setLookAndFeel (&look);

    for (auto* box : { inPanel, &alone })
    {
        box->setSize (160, 24);
        // The box itself is passed so the look can tell whether it sits in a property panel.
        const auto image = paintToImage (160, 24, [&] (juce::Graphics& g)
                                         { look.drawComboBox (g, 160, 24, false, 0, 0, 0, 0, *box); });
        // A full-alpha corner means a square fill; a transparent one means a rounded pill.
        const auto corner = image.getPixelAt (0, 0).getAlpha();

        if (box == inPanel)
            EXPECT_EQ (corner, 255);
        else
            EXPECT_EQ (corner, 0);
    }

    alone.setLookAndFeel (nullptr);
    property.setLookAndFeel (nullptr);
}

TEST (ComboBox, NothingSelectedTextShowsOnThePill)
{
    CustomLookAndFeel look;

    for (const bool withPrompt : { false, true })
    {
        juce::ComboBox box;
        box.setLookAndFeel (&look);
        box.addItem ("LFO1", 1);
        // An empty prompt leaves the pill bare; "Sources" must be written on it.
        box.setTextWhenNothingSelected (withPrompt ? "Sources" : "");
        box.setSize (160, 24);

        auto* label = dynamic_cast<juce::Label*> (box.getChildComponent (0));
        ASSERT_NE (label, nullptr);
        const auto image = paintToImage (label->getWidth(), label->getHeight(),
                                         [&] (juce::Graphics& g) { look.drawLabel (g, *label); });

        // Away from the rounded ends the pill is all outline colour unless a prompt is written on it.
        const juce::Rectangle<int> middle (12, 4, label->getWidth() - 24, label->getHeight() - 8);
        // The outline colour is read from the label itself, not fixed, so the check follows
        // whatever the combo box set.
        const auto pill = countPixelsNear (image, middle, label->findColour (juce::Label::outlineColourId), 6);

        if (withPrompt)
            EXPECT_LT (pill, middle.getWidth() * middle.getHeight());
        else
            EXPECT_EQ (pill, middle.getWidth() * middle.getHeight());

        box.setLookAndFeel (nullptr);
    }
}

TEST (ToggleButton, PowerSymbolOffOnAndTooSmall)
{
    CustomLookAndFeel look;

    // Sizes 0, 3 and 7 are only drawn, to make sure tiny or empty bounds paint without failing;
    // only 25 and up are sampled.
    for (const int size : { 0, 3, 7, 25, 40 })
    {
        SCOPED_TRACE (size);
        for (const bool on : { false, true })
        {
            juce::ToggleButton button;
            button.setLookAndFeel (&look);
            button.setSize (size, size);
            button.setToggleState (on, juce::dontSendNotification);
            const auto image = paintToImage (size, size, [&] (juce::Graphics& g) { look.drawToggleButton (g, button, false, false); });

            if (size >= 25)
            {
                // The bar of the symbol, just above the centre.
                const auto bar = pixelAt (image, (float) size * 0.5f, (float) size * 0.4f);
                // On shows a floral white bar, off a black one at 75 per cent alpha.
                EXPECT_TRUE (coloursClose (bar, on ? juce::Colours::floralwhite : juce::Colours::black.withAlpha (0.75f), 40))
                    << bar.toDisplayString (true);
            }

            button.setLookAndFeel (nullptr);
        }
    }
}

//==============================================================================
// Tooltips

TEST (Tooltip, AlwaysAtTheBottomLeftOfItsArea)
{
    CustomLookAndFeel look;
    const juce::String texts[] = { "Pan",
                                   "Controls the overall tuning of Oscillator 1 in cents",
                                   juce::String::repeatedString ("Sets the spread of panning for each active voice ", 6) };
    // The last area is only 120 px wide, so the long text has to wrap in a narrow space.
    const juce::Rectangle<int> areas[] = { { 0, 0, 1200, 900 }, { 100, 50, 800, 600 }, { 30, 30, 120, 400 } };

    for (const auto& area : areas)
    {
        for (const auto& text : texts)
        {
            SCOPED_TRACE (area.toString() + " " + text.substring (0, 20));

            // Three mouse positions per area: placement must not depend on the mouse.
            for (const auto mouse : { area.getTopRight(), area.getCentre(), area.getTopLeft() })
            {
                const auto tip = look.getTooltipBounds (text, mouse, area);

                EXPECT_EQ (tip.getX(), area.getX());
                EXPECT_EQ (tip.getBottom(), area.getBottom());
                EXPECT_TRUE (area.contains (tip));
                // The width is capped at 400 plus 14, however long the text is.
                EXPECT_LE (tip.getWidth(), 400 + 14);
                EXPECT_GE (tip.getHeight(), 13);
            }
        }
    }

    // Long text wraps into balanced lines instead of running wide.
    const auto oneLine = look.getTooltipBounds (texts[0], {}, areas[0]);
    const auto wrapped = look.getTooltipBounds (texts[2], {}, areas[0]);
    // More than twice one line's height means the long text wrapped onto at least three lines.
    EXPECT_GT (wrapped.getHeight(), 2 * oneLine.getHeight());
}

TEST (Tooltip, DrawsItsTextInsideARoundedBox)
{
    CustomLookAndFeel look;
    const auto bounds = look.getTooltipBounds ("Gain", {}, { 0, 0, 400, 300 });
    const auto image = paintToImage (bounds.getWidth(), bounds.getHeight(),
                                     [&] (juce::Graphics& g) { look.drawTooltip (g, "Gain", bounds.getWidth(), bounds.getHeight()); });

    const auto text = look.findColour (juce::TooltipWindow::textColourId);
    // The top-left pixel stays transparent because the box's corner is rounded.
    EXPECT_EQ (image.getPixelAt (0, 0).getAlpha(), 0);   // rounded corner
    // Reduced by 4 px to keep clear of the box edges, so the counted pixels are text rather than
    // outline.
    EXPECT_GT (countPixelsNear (image, image.getBounds().reduced (4), text, 40), 5);
}
} // namespace
