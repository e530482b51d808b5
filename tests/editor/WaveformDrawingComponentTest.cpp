/*
 * Tests the waveform drawing panel: its layout of a set button above a drawing surface, mouse
 * edits made with synthetic events, handing the drawn cycle to the processor, and the drawing
 * outliving the panel and returning with saved state. The fixture builds a processor over a
 * one-wave folder and a 440 by 200 panel; open() rebuilds the panel on the same processor. The
 * helpers send down, drag and up events straight to the surface, with no window or message loop.
 * The last test renders a note through the processor to check that the drawn shape is heard.
 */
#include <gtest/gtest.h>

#include "TestHelpers.h"
#include "editor/WaveformDrawingComponent.h"

namespace
{
// Builds a synthetic event from the main mouse source, with the surface as both event and
// originating component, so positions are surface-relative; the click count lets a call pose as a
// double-click.
juce::MouseEvent mouseAt (juce::Component& c, juce::Point<int> at, juce::ModifierKeys mods, int clicks)
{
    auto source = juce::Desktop::getInstance().getMainMouseSource();
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (source, at.toFloat(), mods, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &c, &c, now, at.toFloat(), now, clicks, false);
}

// Control-clicks add points; a plain click does not.
const juce::ModifierKeys control (juce::ModifierKeys::ctrlModifier);

class WaveformDrawingTest : public ::testing::Test
{
protected:
    WaveformDrawingTest()
    {
        waves.addWave ("Basic", "Saw.wav", sawCycle());
        processor = std::make_unique<OstrelSynthAudioProcessor> (waves.getFolder());
        open();
    }

    void open()
    {
        panel.reset();
        panel = std::make_unique<WaveformDrawingComponent> (*processor);
        panel->setSize (440, 200);   // the surface is 410 x 114
    }

    WaveformEditor& surface() { return panel->getWaveformEditor(); }

    // Down and up at one spot, the way a click arrives.
    void click (juce::Point<int> at, juce::ModifierKeys mods = {}, int clicks = 1)
    {
        surface().mouseDown (mouseAt (surface(), at, mods, clicks));
        surface().mouseUp (mouseAt (surface(), at, mods, clicks));
    }

    void drag (juce::Point<int> from, juce::Point<int> to)
    {
        // The first drag event picks what lies under the mouse; later ones keep it, however far they go.
        surface().mouseDown (mouseAt (surface(), from, {}, 1));
        surface().mouseDrag (mouseAt (surface(), from, {}, 1));
        surface().mouseDrag (mouseAt (surface(), to, {}, 1));
        surface().mouseUp (mouseAt (surface(), to, {}, 1));
    }

    // Presses the button as a user would, which puts the surface's cycle into the processor's
    // drawnWave.
    void pressSetCustomWavetable() { panel->getSetWavetableButton().onClick(); }

    TempWaveFolder waves;
    std::unique_ptr<OstrelSynthAudioProcessor> processor;
    std::unique_ptr<WaveformDrawingComponent> panel;
};
} // namespace

TEST_F (WaveformDrawingTest, PanelLayoutGivesTheButtonTheTopThird)
{
    const auto layout = WaveformDrawingComponent::layoutFor (440, 200);
    // Margins of 15 leave 410 by 170. The button takes 56 of that height, about a third, and the
    // surface takes the 114 below it, ending 15 above the bottom (71 + 114 = 185).
    EXPECT_EQ (layout.button, juce::Rectangle<int> (15, 15, 410, 56));
    EXPECT_EQ (layout.editor, juce::Rectangle<int> (15, 71, 410, 114));
    EXPECT_EQ (surface().getBounds(), layout.editor);

    const auto tiny = WaveformDrawingComponent::layoutFor (20, 20);
    // A panel smaller than its margins gives the surface zero height, never a negative one.
    EXPECT_EQ (tiny.editor.getHeight(), 0);
}

TEST_F (WaveformDrawingTest, UntouchedSurfaceHandsOverSilence)
{
    pressSetCustomWavetable();
    const auto cycle = processor->drawnWave.getCycle();
    ASSERT_EQ (cycle.size(), 1024u);
    // With no points the cycle is flat: 1024 zero samples.
    EXPECT_TRUE (std::all_of (cycle.begin(), cycle.end(), [] (float v) { return v == 0.0f; }));
}

TEST_F (WaveformDrawingTest, ControlClickAtTheTopCentreGivesAPeakHalfWay)
{
    // x = 205 is the centre of the 410-wide surface and y = 0 is its top, so the single point
    // peaks at +1 at sample 512, half of 1024.
    click ({ 205, 0 }, control);
    ASSERT_EQ (surface().getDrawing().points.size(), 1u);

    // A plain click adds nothing.
    click ({ 100, 50 });
    EXPECT_EQ (surface().getDrawing().points.size(), 1u);

    pressSetCustomWavetable();
    const auto cycle = processor->drawnWave.getCycle();
    ASSERT_EQ (cycle.size(), 1024u);
    EXPECT_EQ (cycle[0], 0.0f);
    EXPECT_NEAR (cycle[512], 1.0f, 1e-3);
    // The surface's buffer holds the same samples that were handed to the processor.
    EXPECT_EQ (surface().getBuffer().getSample (0, 512), cycle[512]);
}

TEST_F (WaveformDrawingTest, EditsByMouseFollowTheDrawingRules)
{
    // y = 57 is half of the 114-pixel height, the zero line.
    click ({ 100, 57 }, control);
    click ({ 300, 57 }, control);
    ASSERT_EQ (surface().getDrawing().points.size(), 2u);

    drag ({ 300, 57 }, { 20, -30 });   // stops at the left neighbour and the top
    EXPECT_EQ (WaveformGeometry::pointPositions (surface().getDrawing(), 410, 114)[1], juce::Point<float> (100, 0));

    // Double-click deletes a point; double-click on a handle straightens it.
    click ({ 100, 57 }, {}, 2);
    EXPECT_EQ (surface().getDrawing().points.size(), 1u);
    // Mouse edits reach the processor's copy of the drawing without the button being pressed.
    EXPECT_EQ (processor->drawnWave.getDrawing(), surface().getDrawing());
}

TEST_F (WaveformDrawingTest, ASurfaceWithoutHeightHandsOverNothing)
{
    click ({ 205, 0 }, control);
    pressSetCustomWavetable();
    const auto before = processor->drawnWave.getCycle();

    // 30 high minus two 15-pixel margins leaves the surface no height.
    panel->setSize (440, 30);   // the surface is 410 x 0
    ASSERT_EQ (surface().getHeight(), 0);
    EXPECT_FALSE (surface().handOver());
    pressSetCustomWavetable();
    // The refused hand-over leaves the processor's cycle as it was.
    EXPECT_EQ (processor->drawnWave.getCycle(), before);

    juce::Image image (juce::Image::ARGB, 440, 30, true);
    juce::Graphics g (image);
    panel->paintEntireComponent (g, false);   // drawing at no height does not fail either
}

TEST_F (WaveformDrawingTest, ADrawingOutlivesTheEditorAndIsRestoredWithTheState)
{
    click ({ 120, 20 }, control);
    click ({ 260, 100 }, control);
    const auto drawn = surface().getDrawing();

    // A new panel on the same processor still shows the drawing, so the processor keeps it, not
    // the panel.
    open();
    EXPECT_EQ (surface().getDrawing(), drawn);

    OstrelSynthAudioProcessor fresh (waves.getFolder());
    juce::MemoryBlock state;
    processor->getStateInformation (state);
    // Built before the state is restored, this panel must pick up the drawing from the processor's
    // restore notification.
    WaveformDrawingComponent other (fresh);
    other.setSize (600, 300);
    fresh.setStateInformation (state.getData(), (int) state.getSize());
    // Delivers the queued notification now, since no message loop runs in the test.
    fresh.soundRestored.dispatchPendingMessages();
    EXPECT_EQ (other.getWaveformEditor().getDrawing(), drawn);
}

TEST_F (WaveformDrawingTest, TheDrawnCycleIsHeardAtThePitchAndShapeDrawn)
{
    // One point at the top centre: a triangle, whose odd harmonics fall as 1 / k^2.
    click ({ 205, 0 }, control);
    pressSetCustomWavetable();

    ProcessorDriver host (*processor);
    // Selects the drawn wave as the first oscillator's type.
    host.set ("OSC1TYPE", (float) processor->getWaveLibrary().getCustomIndex());
    host.send (noteOn (2, 57));   // 220 Hz
    // The first 0.1 s at 48 kHz is rendered and dropped, which keeps the note's start out of the
    // measured second.
    host.render (4800);
    // One second of output gives 1 Hz resolution at the frequencies measured.
    const auto out = host.render (48000);
    const auto* left = out.getReadPointer (0);
    const int n = out.getNumSamples();

    EXPECT_NEAR (dominantFrequency (left, n, 48000.0), 220.0, 1.0);
    const auto first = toneAmplitude (left, n, 48000.0, 220.0);
    ASSERT_GT (first, 0.005);
    // Third harmonic, 3 x 220 = 660 Hz, at 1/9 of the fundamental; fifth, 1100 Hz, at 1/25; the
    // second, 440 Hz, nearly absent, as for a symmetric triangle.
    EXPECT_NEAR (toneAmplitude (left, n, 48000.0, 660.0) / first, 1.0 / 9.0, 0.02);
    EXPECT_NEAR (toneAmplitude (left, n, 48000.0, 1100.0) / first, 1.0 / 25.0, 0.01);
    EXPECT_LT (toneAmplitude (left, n, 48000.0, 440.0) / first, 0.01);
}
