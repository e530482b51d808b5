/*
 * Checks that a LabeledSlider draws its live modulated value on a separate child layer with ID
 * "modulatedArc", above the dial. The composite must match, within a colour tolerance of 3, what
 * the dial draws itself when given the value through the look and feel's modulated-value property.
 * Repaint recorders show that moving the value repaints a small part of the layer and nothing of
 * the slider. It runs for both a unipolar range and a bipolar range.
 */
#include "GuiTestHelpers.h"
#include "editor/controls/LabeledSlider.h"
#include "editor/controls/WholeScaleImageCache.h"
#include "style/CustomLookAndFeel.h"

#include <gtest/gtest.h>

namespace
{
// Counts pixels whose colours differ by more than tolerance; it walks a's size, so b must be at
// least as large.
int pixelsDiffering (const juce::Image& a, const juce::Image& b, int tolerance)
{
    int differing = 0;

    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            differing += coloursClose (a.getPixelAt (x, y), b.getPixelAt (x, y), tolerance) ? 0 : 1;

    return differing;
}

/** A knob showing `mod` the way a plain dial does, through the look and feel's "MOD" property. */
juce::Image dialDrawnWithMod (double minimum, double mod)
{
    // Reference picture: the same knob with no live layer, its dial drawing the value itself
    // through the slider's property.
    LabeledSlider knob ("Pan");
    knob.slider.setRange (minimum, 1.0);
    knob.setSize (80, 100);
    knob.slider.getProperties().set (CustomLookAndFeel::modulatedValueProperty(), mod);
    return paintToImage (knob);
}
} // namespace

TEST (ValueArcLayer, ALiveValueIsDrawnAboveTheDialAsTheDialWouldAndMovesWithoutRepaintingIt)
{
    for (const auto minimum : { 0.0, -1.0 })
    {
        SCOPED_TRACE (minimum < 0.0 ? "bipolar" : "unipolar");
        LabeledSlider knob ("Pan");
        knob.slider.setRange (minimum, 1.0);
        knob.setSize (80, 100);
        knob.setVisible (true);
        EXPECT_FALSE (knob.getModulatedValue().has_value());

        knob.showModulatedValue (0.8);
        ASSERT_TRUE (knob.getModulatedValue().has_value());
        // The live value is kept in liveSteps steps, so it reads back within one step of 0.8.
        EXPECT_NEAR (*knob.getModulatedValue(), 0.8, 1.0 / ModRingOverlay::liveSteps);
        // Compares against the read-back quantised value, not 0.8, so that step rounding is not
        // counted as a difference.
        EXPECT_EQ (pixelsDiffering (paintToImage (knob), dialDrawnWithMod (minimum, *knob.getModulatedValue()), 3), 0);

        // Moving the arc asks nothing of the dial, and of the layer only the stretch between the
        // two ends, well inside the dial.
        juce::RectangleList<int> dialAsked, layerAsked;
        knob.slider.setCachedComponentImage (new RepaintRecorder (dialAsked));
        auto* layer = knob.findChildWithID ("modulatedArc");
        ASSERT_NE (layer, nullptr);
        layer->setCachedComponentImage (new RepaintRecorder (layerAsked));
        dialAsked.clear();
        layerAsked.clear();

        knob.showModulatedValue (0.7);
        EXPECT_TRUE (dialAsked.isEmpty());
        EXPECT_FALSE (layerAsked.isEmpty());
        // Less than a quarter of an 80 by 80 area, i.e. under 1600 pixels.
        EXPECT_LT (layerAsked.getBounds().getWidth() * layerAsked.getBounds().getHeight(), 80 * 80 / 4);

        // Puts back the slider's usual WholeScaleImageCache and drops the layer's recorder, so the
        // last paint goes through the normal path.
        knob.slider.setCachedComponentImage (new WholeScaleImageCache (knob.slider));
        layer->setCachedComponentImage (nullptr);
        EXPECT_EQ (pixelsDiffering (paintToImage (knob), dialDrawnWithMod (minimum, *knob.getModulatedValue()), 3), 0);
    }
}
