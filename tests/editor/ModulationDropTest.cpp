/*
 * Checks what a ModulationDrop, built over a processor and a row limit, does when a source is
 * dropped on a control: its preview and its drop must agree on the outcome and the message, and
 * only a drop that creates a route may change the routes or add an undo step. The first test
 * starts every case from the same two routes, because each case's undo and the history.clear after
 * it put them back. The remaining tests check the static helpers of ModulationSources (labels,
 * drag descriptions, colours, route text) and ModulationSourceDrag::chipBounds, whose chips are
 * measured against the title box that FrameGeometry::layout gives for the same width.
 */
#include <gtest/gtest.h>

#include "TestHelpers.h"
#include "core/EditHistory.h"
#include "core/PluginProcessor.h"
#include "editor/ModulationDrop.h"
#include "editor/ModulationSources.h"
#include "style/TavikColours.h"

#include <set>

// Dropping a modulation source on a control, and the names, colours and drag descriptions that
// carry a source there.

namespace
{
using Outcome = ModulationDrop::Outcome;
using Route = ModulationRoutes::Route;

class ModulationDropTest : public ::testing::Test
{
protected:
    // The processor gets a fixed wave-folder path; these tests need no waves.
    ModulationDropTest() : processor (juce::File ("/nonexistent-ostrel-test-waves")) {}

    OstrelSynthAudioProcessor processor;
    // Declared after processor, so member order constructs the processor before this reference and
    // the next one bind into it.
    ModulationRoutes& routes = processor.modulationRoutes;
    EditHistory& history = processor.getEditHistory();
};

TEST_F (ModulationDropTest, EachKindOfDropDoesWhatItSays)
{
    // Two routes already: LFO 2 on the cutoff at -40 %, and one elsewhere to fill a matrix of three.
    routes.connect ({ ModulationStore::lfo2, "FILTER1CUTOFF" });
    routes.setAmount ({ ModulationStore::lfo2, "FILTER1CUTOFF" }, -0.4f);
    routes.connect ({ ModulationStore::modEnv1, "OSC1GAIN" });
    // Clearing here keeps the two setup routes out of the undo history, so each case counts only
    // its own steps.
    history.clear();

    // maxRows is the row limit handed to ModulationDrop, and "Cutoff" is always passed as the
    // control's name. rowsAfter and amountAfter are the route count and the amount of (source,
    // target) expected after the drop.
    struct Case
    {
        const char* name;
        int maxRows, source;
        const char* target;
        Outcome outcome;
        const char* message;
        int rowsAfter;
        float amountAfter;
    };

    // With maxRows 2 and two rows already present, a new pair is refused as matrixFull, while an
    // existing pair is still selected. numSources lies one past the last source, so it is no
    // source at all. An empty target ID is treated like a parameter that cannot be modulated.
    const Case cases[] = {
        { "new route", 8, ModulationStore::lfo1, "FILTER1CUTOFF", Outcome::created, "LFO 1 \xe2\x86\x92 Cutoff, 25 %", 3, 0.25f },
        { "existing route", 8, ModulationStore::lfo2, "FILTER1CUTOFF", Outcome::selected, "LFO 2 \xe2\x86\x92 Cutoff, -40 %", 2, -0.4f },
        { "not a target", 8, ModulationStore::lfo1, "OSC1TYPE", Outcome::notATarget, "Cutoff cannot be modulated: drop LFO 1 on a knob", 2, 0.0f },
        { "no parameter", 8, ModulationStore::mpeTimbre, "", Outcome::notATarget, "Cutoff cannot be modulated: drop MPE Timbre on a knob", 2, 0.0f },
        { "full matrix", 2, ModulationStore::mpeLift, "FILTER1CUTOFF", Outcome::matrixFull,
          "The matrix is full (2 routes): remove one to route MPE Lift to Cutoff", 2, 0.0f },
        { "full, but existing", 2, ModulationStore::lfo2, "FILTER1CUTOFF", Outcome::selected, "LFO 2 \xe2\x86\x92 Cutoff, -40 %", 2, -0.4f },
        { "no source", 8, ModulationStore::numSources, "FILTER1CUTOFF", Outcome::notASource, "Only a modulation source can be dropped here", 2, 0.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // A new drop per case, so that each case's own row limit applies.
        ModulationDrop drop (processor, c.maxRows);

        // A preview changes nothing, and says what the drop will do.
        const auto previewed = drop.preview (c.source, c.target, "Cutoff");
        EXPECT_EQ (previewed.outcome, c.outcome);
        EXPECT_EQ (previewed.message, juce::String (juce::CharPointer_UTF8 (c.message)));
        // The preview left both setup rows in place, whatever its outcome.
        EXPECT_EQ (routes.getRows().size(), 2u);

        const auto dropped = drop.drop (c.source, c.target, "Cutoff");
        EXPECT_EQ (dropped.outcome, c.outcome);
        // Only created and selected drops count as accepted.
        EXPECT_EQ (dropped.accepted(), c.outcome == Outcome::created || c.outcome == Outcome::selected);
        EXPECT_EQ ((int) routes.getRows().size(), c.rowsAfter);
        // A refused drop leaves the pair unrouted at 0, and a selected one keeps its -0.4
        // untouched.
        EXPECT_FLOAT_EQ (routes.getAmount ({ c.source, c.target }), c.amountAfter);

        // Only a new route is a step of the history, and one undo takes it away whole.
        EXPECT_EQ (history.getNumUndoSteps(), c.outcome == Outcome::created ? 1 : 0);

        // Only the created case reaches this branch. Undoing it must restore exactly the two setup
        // rows and keep LFO 2's -0.4.
        if (history.canUndo())
        {
            EXPECT_EQ (history.getUndoName(), "Route added");
            history.undo();
            EXPECT_EQ (routes.getRows().size(), 2u);
            EXPECT_FLOAT_EQ (routes.getAmount ({ c.source, c.target }), 0.0f);
            EXPECT_FLOAT_EQ (routes.getAmount ({ ModulationStore::lfo2, "FILTER1CUTOFF" }), -0.4f);
        }

        // Each case then starts with an empty history.
        history.clear();
    }
}

TEST_F (ModulationDropTest, ThereIsRoomForEveryPair)
{
    // 62 targets times 12 sources gives 744 pairs.
    EXPECT_EQ (ModulationDrop::everyPair (processor), 62 * 12);
}

TEST (ModulationSources, NamesAndDescriptionsGoBothWays)
{
    // The labels are listed in source-index order, from LFO 1 at index 0 to Mod Envelope 3 at
    // index 11.
    const juce::StringArray labels { "LFO 1", "LFO 2", "LFO 3", "LFO 4", "MPE Timbre", "MPE Pressure", "MPE Slider",
                                     "MPE Strike", "MPE Lift", "Mod Envelope 1", "Mod Envelope 2", "Mod Envelope 3" };

    for (int s = 0; s < ModulationStore::numSources; ++s)
    {
        EXPECT_EQ (ModulationSources::labelFor (s), labels[s]);
        // Each source's drag description must read back as the same index.
        EXPECT_EQ (ModulationSources::sourceFromDragDescription (ModulationSources::dragDescriptionFor (s)), s);
    }

    // An index on either side of the valid range gets an empty label.
    EXPECT_TRUE (ModulationSources::labelFor (-1).isEmpty());
    EXPECT_TRUE (ModulationSources::labelFor (ModulationStore::numSources).isEmpty());

    // Other drags (a file, a text, a source out of range, a number in disguise) are no source.
    for (const auto& other : { juce::var(), juce::var (3), juce::var ("LFO 1"), juce::var ("ostrelModSource:"),
                               juce::var ("ostrelModSource:12"), juce::var ("ostrelModSource:-1"), juce::var ("ostrelModSource:1x"),
                               juce::var ("ostrelModSource:0001") })
        EXPECT_EQ (ModulationSources::sourceFromDragDescription (other), -1) << other.toString();
}

TEST (ModulationSources, EverySourceHasAColourOfItsOwnAndLfosKeepTheirTabsHue)
{
    for (int a = 0; a < ModulationStore::numSources; ++a)
    {
        const auto ca = ModulationSources::colourFor (a);
        EXPECT_TRUE (ca.isOpaque()) << a;

        for (int b = a + 1; b < ModulationStore::numSources; ++b)
        {
            const auto cb = ModulationSources::colourFor (b);
            // This distance is the sum of the absolute red, green and blue differences, each taken
            // on a 0–1 scale, so it lies between 0 and 3.
            const auto distance = std::abs (ca.getFloatRed() - cb.getFloatRed()) + std::abs (ca.getFloatGreen() - cb.getFloatGreen())
                                + std::abs (ca.getFloatBlue() - cb.getFloatBlue());
            EXPECT_GT (distance, 0.15f) << a << " and " << b << " look alike";
        }
    }

    // The LFO tabs are juneBud, half as saturated, turned by 0, 1/8, 1/4 and 3/8 of the circle.
    const auto tabHue = TavikColours::juneBud.withMultipliedSaturation (0.5f).getHue();

    for (int lfo = 0; lfo < 4; ++lfo)
    {
        // Each LFO turns a further eighth of the hue circle. Subtracting the floor wraps the hue
        // back into [0, 1): a tab hue of 0.9 gives 1.275 for LFO 3, which becomes 0.275.
        auto expected = tabHue + 0.125f * (float) lfo;
        expected -= std::floor (expected);
        EXPECT_NEAR (ModulationSources::colourFor (lfo).getHue(), expected, 0.01f) << lfo;
    }
}

// Depth is shown as a whole percentage: 0.35 becomes 35 %, -1 becomes -100 %, and 0.004 (0.4 %)
// rounds down to 0 %.
TEST (ModulationSources, RouteTextRoundsTheDepth)
{
    struct Case { int source; const char* target; float depth; const char* text; };
    const Case cases[] = {
        { ModulationStore::lfo2, "Cutoff", 0.35f, "LFO 2 \xe2\x86\x92 Cutoff, 35 %" },
        { ModulationStore::mpePressure, "Gain", -1.0f, "MPE Pressure \xe2\x86\x92 Gain, -100 %" },
        { ModulationStore::modEnv3, "Pan", 0.004f, "Mod Envelope 3 \xe2\x86\x92 Pan, 0 %" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (ModulationSources::routeText (c.source, c.target, c.depth), juce::String (juce::CharPointer_UTF8 (c.text)));
}
}

#include "editor/ModulationSourceDrag.h"
#include "style/FrameGeometry.h"

namespace
{
TEST (ModulationSourceDrag, ChipsReadInOrderClearOfTheTitleAndTheMargins)
{
    // Each case gives a row width, five requested chip widths, and whether every shown chip should
    // come out narrower than requested.
    struct Case { int width; std::array<int, 5> widths; bool shrunk; };
    const Case cases[] = {
        { 440, { 20, 30, 20, 20, 20 }, false },   // all right of the title
        { 440, { 40, 50, 40, 40, 30 }, false },   // the first one left of it
        { 280, { 25, 30, 25, 25, 20 }, false },   // the first two left of it
        { 280, { 60, 70, 60, 60, 50 }, true },    // too wide: all shrink alike
        { 120, { 60, 70, 60, 60, 50 }, true },
    };

    constexpr int titleWidth = 60;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.width);
        const auto chips = ModulationSourceDrag::chipBounds (c.width, titleWidth, c.widths);
        // The title box is laid out at the same row width, so every chip can be checked against
        // it.
        const auto title = FrameGeometry::layout ({ 0, 0, c.width, FrameGeometry::titleBoxHeight }, titleWidth);

        for (size_t i = 0; i < chips.size(); ++i)
        {
            // An empty rectangle means that chip is not shown, and it is exempt from every check.
            if (chips[i].isEmpty())
                continue;

            EXPECT_GE (chips[i].getX(), ModulationSourceDrag::sideMargin) << i;
            EXPECT_LE (chips[i].getRight(), c.width - ModulationSourceDrag::sideMargin) << i;
            EXPECT_FALSE (chips[i].intersects (title.titleBox)) << i;
            EXPECT_LE (chips[i].getBottom(), FrameGeometry::titleBoxHeight) << i;
            // Either every shown chip shrinks or none does.
            EXPECT_EQ (chips[i].getWidth() < c.widths[i], c.shrunk) << i;

            if (i > 0 && ! chips[i - 1].isEmpty())
            {
                // Strictly greater, so neighbouring chips keep a gap and never touch.
                EXPECT_GT (chips[i].getX(), chips[i - 1].getRight()) << i;   // in order, apart
            }
        }
    }

    // A row with no room shows no chips rather than chips over the title.
    for (const auto& r : ModulationSourceDrag::chipBounds (70, titleWidth, { 30, 30, 30, 30, 30 }))
        EXPECT_TRUE (r.isEmpty());
}
}
