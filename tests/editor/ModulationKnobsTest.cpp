#include <gtest/gtest.h>

#include "GuiTestHelpers.h"
#include "TestHelpers.h"
#include "core/EditHistory.h"
#include "core/PluginProcessor.h"
#include "editor/ModulationSources.h"
#include "editor/PluginEditor.h"
#include "editor/controls/LabeledSlider.h"

// Modulation made on the window's knobs: which knobs show routes, and what dropping a source,
// dragging a ring and removing a route do to the processor's routes, its history and the matrix.

namespace
{
using Route = ModulationRoutes::Route;

class ModulationKnobsTest : public ::testing::Test
{
protected:
    ModulationKnobsTest()
    {
        waves.addWave ("Basic", "saw.wav", sawCycle());
        processor = std::make_unique<OstrelSynthAudioProcessor> (waves.getFolder());
        editor.reset (dynamic_cast<OstrelSynthAudioProcessorEditor*> (processor->createEditor()));
    }

    ~ModulationKnobsTest() override
    {
        editor.reset();
    }

    ModulationKnobs& knobs() { return *editor->modulationKnobs; }
    LabeledSlider& knob (const char* id) { return *knobs().findKnob (id); }
    EditHistory& history() { return processor->getEditHistory(); }
    ModulationRoutes& routes() { return processor->modulationRoutes; }

    bool matrixShows (Route route)
    {
        for (const auto& c : editor->modMatrix.getConnections())
            if (c.route() == route)
                return true;

        return false;
    }

    TempWaveFolder waves;
    std::unique_ptr<OstrelSynthAudioProcessor> processor;
    std::unique_ptr<OstrelSynthAudioProcessorEditor> editor;
};
} // namespace

TEST_F (ModulationKnobsTest, EveryTargetShownHasAKnobAndNoOtherKnobTakesSources)
{
    // The second filter has no panel in the window: its three targets are reached in the matrix only.
    auto& store = processor->synth.getModulation();
    EXPECT_EQ (knobs().getNumKnobs(), store.getNumTargets() - 3);

    for (auto* target : store.getTargets())
    {
        auto* k = knobs().findKnob (target->getParameterID());

        if (target->getParameterID().startsWith ("FILTER2"))
        {
            EXPECT_EQ (k, nullptr);
            continue;
        }

        ASSERT_NE (k, nullptr) << target->getParameterID();
        EXPECT_TRUE (k->acceptsModulationSources);
        EXPECT_TRUE (k->rings.getRings().empty());
    }

    EXPECT_EQ (knobs().findKnob ("OSC1TYPE"), nullptr);
}

TEST_F (ModulationKnobsTest, ADroppedSourceIsARouteTheMatrixShowsAndOneUndoTakesAway)
{
    auto& cutoff = knob ("FILTER1CUTOFF");
    const Route route { ModulationStore::lfo1, "FILTER1CUTOFF" };

    // Through the knob's own drop, as the mouse lets go.
    juce::Component from;
    cutoff.itemDropped ({ ModulationSources::dragDescriptionFor (ModulationStore::lfo1), &from, { 10, 10 } });

    EXPECT_FLOAT_EQ (routes().getAmount (route), 0.25f);
    EXPECT_TRUE (matrixShows (route));                      // at once, not at the next message
    ASSERT_EQ (cutoff.rings.getRings().size(), 1u);
    EXPECT_EQ (cutoff.rings.getRings()[0].text, juce::String (juce::CharPointer_UTF8 ("LFO 1 \xe2\x86\x92 Cutoff, 25 %")));
    EXPECT_EQ (cutoff.rings.getRings()[0].colour, ModulationSources::colourFor (ModulationStore::lfo1));
    EXPECT_EQ (history().getNumUndoSteps(), 1);

    // The same source again selects the route and adds nothing.
    EXPECT_EQ (knobs().dropOn (cutoff, ModulationStore::lfo1).outcome, ModulationDrop::Outcome::selected);
    EXPECT_EQ (history().getNumUndoSteps(), 1);

    history().undo();
    processor->soundRestored.dispatchPendingMessages();   // the matrix hears of a restored sound
    knobs().refresh();
    EXPECT_FLOAT_EQ (routes().getAmount (route), 0.0f);
    EXPECT_FALSE (matrixShows (route));
    EXPECT_TRUE (cutoff.rings.getRings().empty());
}

TEST_F (ModulationKnobsTest, RingEditsAreOneUndoStepEachAndShowInTheMatrix)
{
    auto& gain = knob ("OSC2GAIN");
    const Route route { ModulationStore::mpePressure, "OSC2GAIN" };
    knobs().dropOn (gain, ModulationStore::mpePressure);
    history().clear();

    // A drag on the ring: several moves, one step.
    auto& rings = gain.rings;
    rings.onDepthGestureStart (route.source);
    for (auto depth : { 0.3f, 0.4f, -0.2f })
        rings.onDepthChange (route.source, depth);
    rings.onDepthGestureEnd (route.source);

    EXPECT_FLOAT_EQ (routes().getAmount (route), -0.2f);
    EXPECT_EQ (history().getNumUndoSteps(), 1);
    EXPECT_EQ (history().getUndoName(), "Modulation depth change");
    ASSERT_EQ (rings.getRings().size(), 1u);
    EXPECT_FLOAT_EQ (rings.getRings()[0].depth, -0.2f);
    EXPECT_TRUE (matrixShows (route));

    // Removing it (a double-click on the ring, or the menu's "Remove"): one more step.
    gain.onRemoveRoute (route.source);
    EXPECT_FLOAT_EQ (routes().getAmount (route), 0.0f);
    EXPECT_FALSE (matrixShows (route));
    EXPECT_TRUE (rings.getRings().empty());
    EXPECT_EQ (history().getNumUndoSteps(), 2);
    EXPECT_EQ (history().getUndoName(), "Route removed");

    history().undo();
    EXPECT_FLOAT_EQ (routes().getAmount (route), -0.2f);
    history().undo();
    EXPECT_FLOAT_EQ (routes().getAmount (route), 0.25f);
}

TEST_F (ModulationKnobsTest, TheLiveValueShowsOnRoutedKnobsWhileAVoiceSounds)
{
    auto& cutoff = knob ("FILTER1CUTOFF");
    auto& resonance = knob ("FILTER1RESONANCE");
    routes().connect ({ ModulationStore::mpeStrike, "FILTER1CUTOFF" });
    routes().setAmount ({ ModulationStore::mpeStrike, "FILTER1CUTOFF" }, 0.5f);
    knobs().refresh();
    EXPECT_FALSE (cutoff.rings.getLiveValue().has_value());   // nothing sounds

    ProcessorDriver driver (*processor, 48000.0, 256);
    driver.send (noteOn (2, 60, 127));
    driver.render (256);
    knobs().refresh();

    // Full strike adds half the range to the cutoff's position; the unrouted knob shows nothing.
    const auto base = processor->apvts.getParameter ("FILTER1CUTOFF")->getValue();
    ASSERT_TRUE (cutoff.rings.getLiveValue().has_value());
    EXPECT_NEAR (*cutoff.rings.getLiveValue(), juce::jmin (1.0f, base + 0.5f), 0.01f);
    EXPECT_FALSE (resonance.rings.getLiveValue().has_value());
}

TEST_F (ModulationKnobsTest, TheMpeChipsSitInTheMatrixTitleRowWithoutMovingItsParts)
{
    for (auto size : { juce::Point<int> (1200, 900), juce::Point<int> (800, 600) })
    {
        SCOPED_TRACE (size.toString());
        editor->setLayoutSize (size.x, size.y);
        auto& matrix = editor->modMatrix;
        const auto layout = ModulationMatrixComponent::layoutFor (matrix.getWidth(), matrix.getHeight(),
                                                                  matrix.getTable().getViewport()->getScrollBarThickness());
        EXPECT_EQ (matrix.getTable().getBounds(), layout.table);
        EXPECT_EQ (matrix.getConnectButton().getBounds(), layout.connect);

        for (int i = 0; i < ModulationMatrixComponent::numMpeChips; ++i)
        {
            auto& chip = matrix.getMpeChip (i);
            EXPECT_TRUE (chip.isVisible()) << i;
            EXPECT_EQ (chip.getSource(), ModulationStore::mpeTimbre + i);
            EXPECT_LE (chip.getBottom(), layout.table.getY()) << i;
            EXPECT_GE (chip.getX(), ModulationSourceDrag::sideMargin) << i;
            EXPECT_LE (chip.getRight(), matrix.getWidth() - ModulationSourceDrag::sideMargin) << i;

            for (int j = 0; j < i; ++j)
                EXPECT_FALSE (chip.getBounds().intersects (matrix.getMpeChip (j).getBounds())) << i << " " << j;
        }
    }
}

TEST_F (ModulationKnobsTest, AClickInTheWindowPutsAwayAMessage)
{
    WindowMouse mouse (*editor);
    auto* tip = dynamic_cast<juce::TooltipWindow*> (editor->findChildWithID ("tooltipWindow"));
    ASSERT_NE (tip, nullptr);

    editor->showMessage (editor->thumbnail, "Cutoff cannot be modulated");
    ASSERT_TRUE (tip->isVisible());

    // A click on the output picture, as the window's own events bring it; the tooltip window
    // looks at what it heard on its next tick (every 123 ms).
    mouse.click (editor->getLocalPoint (&editor->thumbnail, editor->thumbnail.getLocalBounds().getCentre()).toFloat());
    EXPECT_TRUE (pumpMessagesUntil ([tip] { return ! tip->isVisible(); }));
}

TEST_F (ModulationKnobsTest, ASourceLetGoWhereNoKnobTakesItSaysWhy)
{
    editor->setLayoutSize (1200, 900);
    auto& content = editor->content;
    juce::Component from;
    const auto lfo1 = ModulationSources::dragDescriptionFor (ModulationStore::lfo1);

    // The window takes sources only, wherever no knob does: over the output picture, for one.
    EXPECT_FALSE (content.isInterestedInDragSource ({ "a file.wav", &from, {} }));
    EXPECT_TRUE (content.isInterestedInDragSource ({ lfo1, &from, {} }));

    const auto overThumbnail = content.getLocalPoint (&editor->thumbnail, editor->thumbnail.getLocalBounds().getCentre());
    content.itemDropped ({ lfo1, &from, overThumbnail });
    EXPECT_TRUE (editor->getLastMessage().contains ("cannot be modulated: drop LFO 1 on a knob")) << editor->getLastMessage();
    EXPECT_TRUE (routes().getRows().empty());
    EXPECT_EQ (history().getNumUndoSteps(), 0);

    // A knob that is a target takes the source itself, and says what it made.
    auto& depth = knob ("LFO1DEPTH");
    EXPECT_TRUE (depth.isInterestedInDragSource ({ lfo1, &from, {} }));
    depth.itemDropped ({ lfo1, &from, {} });
    EXPECT_EQ (editor->getLastMessage(), juce::String (juce::CharPointer_UTF8 ("LFO 1 \xe2\x86\x92 Depth, 25 %")));
}
