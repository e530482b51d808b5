#include "GuiTestHelpers.h"
#include "editor/ModulationSources.h"
#include "editor/controls/LabeledSlider.h"
#include "engine/ModulationStore.h"
#include "style/TavikColours.h"

#include <gtest/gtest.h>

// The rings over a knob: what they draw, where they take the mouse, the edits they ask for, and
// the knob's menu and drop target built on them.

namespace
{
using Ring = ModRingOverlay::Ring;

juce::String utf8 (const char* text)  { return juce::String (juce::CharPointer_UTF8 (text)); }

const juce::Colour lfoColour { 0xFFE0206Fu };   // a colour nothing else on the knob uses

/** A knob 100 x 120 on a 0..1 parameter, in a window of its own so that repaints can be counted. */
struct RoutedKnob
{
    LabeledSlider knob { "Cutoff" };
    int gestureStarts = 0, gestureEnds = 0;
    std::vector<std::pair<int, float>> depthChanges;
    std::vector<int> removed;

    RoutedKnob()
    {
        knob.setSize (100, 120);
        knob.slider.setRange (0.0, 1.0);
        knob.slider.setValue (0.5, juce::dontSendNotification);
        knob.rings.setRange ({ 0.0f, 1.0f });
        knob.rings.onDepthGestureStart = [this] (int) { ++gestureStarts; };
        knob.rings.onDepthGestureEnd = [this] (int) { ++gestureEnds; };
        knob.rings.onDepthChange = [this] (int s, float d) { depthChanges.emplace_back (s, d); };
        knob.onRemoveRoute = [this] (int s) { removed.push_back (s); };
    }

    void route (std::vector<Ring> rings)  { knob.rings.setRings (std::move (rings)); }

    juce::Point<float> onRing (int index, float proportion) const
    {
        const auto d = knob.rings.dial();
        const auto angle = d.startAngle + proportion * (d.endAngle - d.startAngle);
        return d.centre.getPointOnCircumference (d.rings.radiusOf (index), angle);
    }

    juce::MouseEvent eventAt (juce::Point<float> p, juce::ModifierKeys mods = {}, juce::Point<float> downAt = {}, int clicks = 1)
    {
        const auto down = downAt == juce::Point<float>() ? p : downAt;
        return { juce::Desktop::getInstance().getMainMouseSource(), p, mods, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                 &knob.rings, &knob.rings, juce::Time::getCurrentTime(), down, juce::Time::getCurrentTime(), clicks, false };
    }
};

Ring lfo (float depth)  { return { ModulationStore::lfo1, depth, lfoColour, utf8 ("LFO 1 \xe2\x86\x92 Cutoff") }; }

TEST (ModRingOverlay, AKnobWithoutRoutesIsUntouched)
{
    RoutedKnob k;
    const auto image = paintToImage (k.knob.rings);
    EXPECT_EQ (countPaintedPixels (image, image.getBounds()), 0);

    // The mouse goes to the dial everywhere, Alt or not.
    const auto centre = k.knob.rings.dial().centre.toInt();
    EXPECT_FALSE (k.knob.rings.hitTest (centre.x, centre.y));
    EXPECT_FALSE (k.knob.rings.hitTest (k.onRing (0, 0.5f).toInt().x, k.onRing (0, 0.5f).toInt().y));
    EXPECT_FALSE (k.knob.wouldShowPopupMenu (juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier)));
}

TEST (ModRingOverlay, ARingRunsFromTheValueTheWayOfItsDepth)
{
    struct Case { float depth; std::vector<float> painted, bare; };
    const Case cases[] = {
        { 0.3f, { 0.55f, 0.7f }, { 0.3f, 0.9f } },     // up from the middle, to 0.8
        { -0.3f, { 0.3f, 0.45f }, { 0.1f, 0.7f } },    // down from it, to 0.2
        { 0.9f, { 0.6f, 0.97f }, { 0.2f } },           // clipped at the end of the travel
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.depth);
        RoutedKnob k;
        k.route ({ lfo (c.depth) });
        const auto image = paintToImage (k.knob.rings);

        for (auto p : c.painted)
            EXPECT_TRUE (coloursClose (pixelAt (image, k.onRing (0, p).x, k.onRing (0, p).y), lfoColour, 40)) << p;

        for (auto p : c.bare)
            EXPECT_FALSE (coloursClose (pixelAt (image, k.onRing (0, p).x, k.onRing (0, p).y), lfoColour, 40)) << p;
    }
}

TEST (ModRingOverlay, RepaintsOnlyWhatChanged)
{
    RoutedKnob k;
    auto& rings = k.knob.rings;
    auto& marker = rings.getMarker();

    // Every repaint the rings ask for reaches their cached image first: count them there.
    struct RepaintCounter : juce::CachedComponentImage
    {
        int& count;
        explicit RepaintCounter (int& c) : count (c) {}
        void paint (juce::Graphics&) override {}
        bool invalidateAll() override { ++count; return false; }
        bool invalidate (const juce::Rectangle<int>&) override { ++count; return false; }
        void releaseResources() override {}
    };

    int repaints = 0;
    const auto repaintsAfter = [&] (auto&& change)
    {
        const auto before = repaints;
        change();
        return repaints - before;
    };

    // The rings keep a picture of themselves only while they draw something.
    EXPECT_EQ (rings.getCachedComponentImage(), nullptr);
    k.route ({ lfo (0.25f) });
    EXPECT_NE (rings.getCachedComponentImage(), nullptr);
    rings.setCachedComponentImage (new RepaintCounter (repaints));

    EXPECT_EQ (repaintsAfter ([&] { k.route ({ lfo (0.25f) }); }), 0);                 // the same routes
    EXPECT_GT (repaintsAfter ([&] { k.route ({ lfo (0.3f) }); }), 0);
    EXPECT_GT (repaintsAfter ([&] { k.knob.slider.setValue (0.7, juce::sendNotificationSync); }), 0);              // they start at the value
    EXPECT_GT (repaintsAfter ([&] { rings.setDropHighlight (lfoColour); }), 0);
    EXPECT_EQ (repaintsAfter ([&] { rings.setDropHighlight (lfoColour); }), 0);
    rings.setDropHighlight (std::nullopt);

    // A live value moves the marker, over the rings' picture, which stays as it is.
    const auto onArc = [&] (float proportion)
    {
        const auto d = rings.dial();
        return d.centre.getPointOnCircumference (d.arcRadius, d.startAngle + proportion * (d.endAngle - d.startAngle));
    };

    EXPECT_EQ (marker.getBounds(), rings.getBounds());
    EXPECT_FALSE (marker.getArea().has_value());
    EXPECT_EQ (repaintsAfter ([&] { rings.setLiveValue (0.6f); }), 0);
    ASSERT_TRUE (marker.getArea().has_value());
    EXPECT_TRUE (marker.getArea()->contains (onArc (0.6f)));
    EXPECT_EQ (repaintsAfter ([&] { rings.setLiveValue (0.2f); }), 0);
    EXPECT_TRUE (marker.getArea()->contains (onArc (0.2f)));
    EXPECT_FALSE (marker.getArea()->contains (onArc (0.6f)));

    // Painted above the rings, in the knob as a whole.
    const auto image = paintToImage (k.knob);
    EXPECT_TRUE (coloursClose (pixelAt (image, onArc (0.2f).x, onArc (0.2f).y), TavikColours::ivory, 40));

    // Without routes: no marker, no picture, and a live value shows nothing.
    k.route ({});
    EXPECT_FALSE (marker.getArea().has_value());
    EXPECT_EQ (rings.getCachedComponentImage(), nullptr);
    rings.setLiveValue (0.4f);
    EXPECT_FALSE (rings.getLiveValue().has_value());
    EXPECT_FALSE (marker.getArea().has_value());
}

TEST (ModRingOverlay, DraggingARingIsOneGestureOfDepthChanges)
{
    RoutedKnob k;
    k.route ({ lfo (0.25f), { ModulationStore::mpePressure, -0.5f, lfoColour, "MPE Pressure" } });
    auto& rings = k.knob.rings;
    const auto start = k.onRing (1, 0.4f);

    // The rings take the mouse, the face does not.
    EXPECT_TRUE (rings.hitTest ((int) start.x, (int) start.y));
    EXPECT_FALSE (rings.hitTest ((int) rings.dial().centre.x, (int) rings.dial().centre.y));
    EXPECT_EQ (rings.getTooltip().isEmpty(), false);

    // 40 px up: +20 % on the second ring's -50 %.
    rings.mouseDown (k.eventAt (start));
    rings.mouseDrag (k.eventAt (start.translated (0.0f, -20.0f), {}, start));
    rings.mouseDrag (k.eventAt (start.translated (0.0f, -40.0f), {}, start));
    rings.mouseUp (k.eventAt (start.translated (0.0f, -40.0f), {}, start));

    EXPECT_EQ (k.gestureStarts, 1);
    EXPECT_EQ (k.gestureEnds, 1);
    ASSERT_EQ (k.depthChanges.size(), 2u);
    EXPECT_EQ (k.depthChanges.back().first, (int) ModulationStore::mpePressure);
    EXPECT_NEAR (k.depthChanges.back().second, -0.3f, 1.0e-5f);
    EXPECT_NEAR (rings.getRings()[1].depth, -0.3f, 1.0e-5f);   // drawn at once
    EXPECT_EQ (rings.getSelectedSource(), (int) ModulationStore::mpePressure);

    // A click, and a double-click, make no depth edit; the double-click removes the route.
    rings.mouseDown (k.eventAt (k.onRing (0, 0.6f)));
    rings.mouseUp (k.eventAt (k.onRing (0, 0.6f)));
    rings.mouseDoubleClick (k.eventAt (k.onRing (0, 0.6f), {}, {}, 2));
    EXPECT_EQ (k.gestureStarts, 1);
    EXPECT_EQ (k.removed, std::vector<int> { ModulationStore::lfo1 });
}

TEST (ModRingOverlay, AltDragOnTheDialSetsTheSelectedRoute)
{
    RoutedKnob k;
    k.route ({ lfo (0.25f), { ModulationStore::modEnv2, 0.1f, lfoColour, "Mod Envelope 2" } });
    auto& rings = k.knob.rings;
    const auto centre = rings.dial().centre;

    const auto previous = juce::ModifierKeys::currentModifiers;
    juce::ModifierKeys::currentModifiers = juce::ModifierKeys (juce::ModifierKeys::altModifier);
    EXPECT_TRUE (rings.hitTest ((int) centre.x, (int) centre.y));
    juce::ModifierKeys::currentModifiers = previous;
    EXPECT_FALSE (rings.hitTest ((int) centre.x, (int) centre.y));

    // The first ring until another is selected.
    EXPECT_EQ (rings.getSelectedSource(), (int) ModulationStore::lfo1);
    rings.selectSource (ModulationStore::modEnv2);

    const juce::ModifierKeys alt (juce::ModifierKeys::altModifier | juce::ModifierKeys::leftButtonModifier);
    rings.mouseDown (k.eventAt (centre, alt));
    rings.mouseDrag (k.eventAt (centre.translated (0.0f, 30.0f), alt, centre));
    rings.mouseUp (k.eventAt (centre.translated (0.0f, 30.0f), alt, centre));

    ASSERT_EQ (k.depthChanges.size(), 1u);
    EXPECT_EQ (k.depthChanges[0].first, (int) ModulationStore::modEnv2);
    EXPECT_NEAR (k.depthChanges[0].second, -0.05f, 1.0e-5f);
}

TEST (LabeledSliderRoutes, TheMenuListsEachRouteWithARemove)
{
    RoutedKnob k;
    k.knob.popupEnabled = true;
    k.knob.addPopupItem ("Convert to Seconds", [] {});
    k.route ({ lfo (0.35f), { ModulationStore::mpeSlider, -0.1f, lfoColour, utf8 ("MPE Slider \xe2\x86\x92 Cutoff, -10 %") } });

    EXPECT_TRUE (k.knob.wouldShowPopupMenu (juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier)));
    auto menu = k.knob.buildPopupMenu();
    juce::StringArray texts;
    std::vector<std::function<void()>> removes;

    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        texts.add (item.text);

        if (item.subMenu != nullptr)
            for (juce::PopupMenu::MenuItemIterator sub (*item.subMenu); sub.next();)
                if (sub.getItem().text == "Remove")
                    removes.push_back (sub.getItem().action);
    }

    // The owner's items first, then the routes by their names and depths.
    EXPECT_EQ (texts[0], "Convert to Seconds");
    EXPECT_TRUE (texts.contains (utf8 ("LFO 1 \xe2\x86\x92 Cutoff")));
    EXPECT_TRUE (texts.contains (juce::String (juce::CharPointer_UTF8 ("MPE Slider \xe2\x86\x92 Cutoff, -10 %"))));
    ASSERT_EQ (removes.size(), 2u);
    removes[1]();
    EXPECT_EQ (k.removed, std::vector<int> { ModulationStore::mpeSlider });
}

TEST (LabeledSliderRoutes, TakesOnlySourcesAndOnlyWhenItIsATarget)
{
    RoutedKnob k;
    std::vector<int> dropped;
    k.knob.onSourceDropped = [&] (int s) { dropped.push_back (s); };

    juce::Component from;
    const auto details = [&] (const juce::var& d) { return juce::DragAndDropTarget::SourceDetails (d, &from, { 50, 50 }); };
    const auto lfo2 = details (ModulationSources::dragDescriptionFor (ModulationStore::lfo2));

    EXPECT_FALSE (k.knob.isInterestedInDragSource (lfo2));   // not a target until its owner says so
    k.knob.acceptsModulationSources = true;
    EXPECT_TRUE (k.knob.isInterestedInDragSource (lfo2));
    EXPECT_FALSE (k.knob.isInterestedInDragSource (details ("some file.wav")));

    k.knob.itemDragEnter (lfo2);
    EXPECT_TRUE (k.knob.rings.isDropHighlighted());
    k.knob.itemDragExit (lfo2);
    EXPECT_FALSE (k.knob.rings.isDropHighlighted());

    k.knob.itemDragEnter (lfo2);
    k.knob.itemDropped (lfo2);
    EXPECT_FALSE (k.knob.rings.isDropHighlighted());
    EXPECT_EQ (dropped, std::vector<int> { ModulationStore::lfo2 });
}
}

namespace
{
TEST (LabeledSliderRoutes, LeavingFromARingPutsTheNameBack)
{
    // The rings take the mouse over themselves: the knob must still hear it leave, or its value
    // box would stay in place of its name.
    juce::Component panel;
    RoutedKnob k;
    panel.setSize (300, 200);
    panel.addAndMakeVisible (k.knob);
    k.knob.setTopLeftPosition (50, 30);
    k.route ({ lfo (0.25f) });
    WindowMouse mouse (panel);

    mouse.move ({ 5.0f, 5.0f });
    mouse.move (k.onRing (0, 0.6f) + k.knob.getPosition().toFloat());
    EXPECT_TRUE (k.knob.isValueBoxShown());
    mouse.move ({ 250.0f, 190.0f });
    EXPECT_FALSE (k.knob.isValueBoxShown());
}
}
