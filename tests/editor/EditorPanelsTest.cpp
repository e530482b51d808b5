/*
 * Opens the real editor on a processor and edits the modulation matrix and the wave drawing
 * through their own child controls. It then closes the window and opens a new one, checking that
 * routes, a depth and the drawing come back from the processor.
 */
#include <gtest/gtest.h>

#include "TestHelpers.h"
#include "core/PluginProcessor.h"
#include "editor/PluginEditor.h"

namespace
{
// createEditor returns a base pointer; the cast yields null for any other editor type, which the
// callers' ASSERT_NE catches, and the unique_ptr destroys the window when it leaves scope.
std::unique_ptr<OstrelSynthAudioProcessorEditor> openEditor (OstrelSynthAudioProcessor& processor)
{
    return std::unique_ptr<OstrelSynthAudioProcessorEditor> (dynamic_cast<OstrelSynthAudioProcessorEditor*> (processor.createEditor()));
}

// A synthetic press with Ctrl held, at a point in c's own coordinates, with c as both event and
// original component and a click count of 1.
juce::MouseEvent controlClickAt (juce::Component& c, juce::Point<int> at)
{
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), at.toFloat(), juce::ModifierKeys (juce::ModifierKeys::ctrlModifier),
                             1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &c, &c, now, at.toFloat(), now, 1, false);
}
} // namespace

// What the matrix and the drawing make lives in the processor: closing the window loses nothing.
TEST (EditorPanels, AReopenedWindowShowsTheSameRoutesAndDrawing)
{
    OstrelSynthAudioProcessor processor (juce::File ("/nonexistent-ostrel-test-waves"));
    std::vector<ModulationRoutes::Route> rows;
    WaveDrawing drawing;

    {
        auto editor = openEditor (processor);
        ASSERT_NE (editor, nullptr);
        auto& matrix = editor->modMatrix;
        const auto& targets = matrix.getTargets();

        for (auto [source, target] : { std::pair { 1, 3 }, { 8, 40 }, { 10, 7 } })
        {
            // The combo box IDs are index + 1, and onClick is called directly, so the connect
            // button reads whatever the two boxes hold; the expected route takes the target's
            // second element.
            matrix.getSourcesBox().setSelectedId (source + 1, juce::dontSendNotification);
            matrix.getTargetsBox().setSelectedId (target + 1, juce::dontSendNotification);
            matrix.getConnectButton().onClick();
            rows.push_back ({ source, targets[(size_t) target].second });
        }

        // Sent synchronously, so the depth of -40 reaches the processor before the window is
        // destroyed.
        dynamic_cast<juce::Slider*> (matrix.getTable().getCellComponent (ModulationMatrixComponent::depthColumn, 1))->setValue (-40.0, juce::sendNotificationSync);

        auto& surface = editor->waveformDrawing.getWaveformEditor();
        ASSERT_GT (surface.getHeight(), 0);
        // Two Ctrl-clicks, near the top at one third of the width and near the bottom at three
        // quarters, must leave exactly two points.
        surface.mouseDown (controlClickAt (surface, { surface.getWidth() / 3, 5 }));
        surface.mouseDown (controlClickAt (surface, { surface.getWidth() * 3 / 4, surface.getHeight() - 5 }));
        drawing = surface.getDrawing();
        ASSERT_EQ (drawing.points.size(), 2u);
        editor->waveformDrawing.getSetWavetableButton().onClick();
    }

    auto editor = openEditor (processor);
    std::vector<ModulationRoutes::Route> shown;
    for (const auto& c : editor->modMatrix.getConnections())
        shown.push_back (c.route());

    EXPECT_EQ (shown, rows);
    EXPECT_NEAR (dynamic_cast<juce::Slider*> (editor->modMatrix.getTable().getCellComponent (ModulationMatrixComponent::depthColumn, 1))->getValue(), -40.0, 1e-4);
    EXPECT_EQ (editor->waveformDrawing.getWaveformEditor().getDrawing(), drawing);
    EXPECT_EQ (processor.drawnWave.getCycle().size(), 1024u);
}
