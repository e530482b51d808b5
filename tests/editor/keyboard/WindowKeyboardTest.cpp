// The window's keyboard and zoom, on a real (virtual) display: notes from the mouse and the
// computer's keys reach the processor's queue as a controller's MIDI, never hang, and the zoom
// scales the window as one.
#include <gtest/gtest.h>

#include <optional>

#include "TestHelpers.h"
#include "core/PluginProcessor.h"
#include "editor/PluginEditor.h"

namespace
{
using R = juce::Rectangle<int>;

// Fixture: a processor reading a temporary wave folder with one sine, and its editor at 100 % zoom
// with the keyboard strip shown on a 1200 by 900 layout.
class WindowKeyboardTest : public ::testing::Test
{
protected:
    WindowKeyboardTest()
    {
        waves.addWave ("Basic", "sine.wav", sineCycle());
        // createEditor returns a base pointer; holding it in a unique_ptr lets a test destroy the
        // window with reset while the processor lives on.
        editor.reset (dynamic_cast<OstrelSynthAudioProcessorEditor*> (processor.createEditor()));
        editor->applyZoom (100);
        editor->applyKeyboardShown (true);
        editor->setLayoutSize (1200, 900);
    }

    /** What the window queued since the last call. */
    std::vector<juce::MidiMessage> queued()
    {
        juce::MidiBuffer buffer;
        buffer.ensureSize (WindowNoteQueue::capacity * 9);
        // Draining empties the queue, so each call returns only what arrived since the previous
        // one.
        processor.windowNotes.drainInto (buffer, 0);
        std::vector<juce::MidiMessage> messages;

        for (const auto event : buffer)
            messages.push_back (event.getMessage());

        return messages;
    }

    /** The first note-on (or note-off) of what the window queued, as a copy: queued() returns a
        temporary. */
    static std::optional<juce::MidiMessage> find (const std::vector<juce::MidiMessage>& messages, bool on)
    {
        for (const auto& m : messages)
            if (on ? m.isNoteOn() : m.isNoteOff())
                return m;
        return std::nullopt;
    }

    TempWaveFolder waves;
    // Declared after waves so the folder exists first; editor, declared last, is destroyed before
    // the processor it points to.
    OstrelSynthAudioProcessor processor { waves.getFolder() };
    std::unique_ptr<OstrelSynthAudioProcessorEditor> editor;
};
} // namespace

TEST_F (WindowKeyboardTest, TheStripAddsItsHeightBelowAnUnchangedLayout)
{
    // The strip adds keyboardHeight below the layout size; the layout's own parts keep their
    // places.
    EXPECT_EQ (editor->getBounds(), R (0, 0, 1200, 900 + EditorLayout::keyboardHeight));
    EXPECT_EQ (editor->tabbedADSR.getBounds(), R (490, 509, 700, 381));
    EXPECT_EQ (editor->keyboard.getBounds(), R (0, 900, 1200, EditorLayout::keyboardHeight));
    EXPECT_TRUE (editor->keyboard.isVisible());
    EXPECT_TRUE (editor->keyboardButton.getToggleState());

    editor->applyKeyboardShown (false);
    EXPECT_EQ (editor->getBounds(), R (0, 0, 1200, 900));
    EXPECT_FALSE (editor->keyboard.isVisible());
    EXPECT_EQ (editor->tabbedADSR.getBounds(), R (490, 509, 700, 381));
}

TEST_F (WindowKeyboardTest, ZoomScalesEveryPartAsOne)
{
    std::map<juce::String, R> atHundred;

    // Records each part's area in editor coordinates at 100 % as the baseline for the scaled
    // checks.
    for (auto* part : editor->content.getChildren())
        atHundred[part->getComponentID()] = editor->getLocalArea (part, part->getLocalBounds());

    for (auto zoom : { 150, 200, 75 })
    {
        editor->applyZoom (zoom);
        editor->setLayoutSize (1200, 900);
        // Integer percent arithmetic: at 75 % the width is 900.
        EXPECT_EQ (editor->getWidth(), 1200 * zoom / 100);
        EXPECT_EQ (editor->getHeight(), (900 + EditorLayout::keyboardHeight) * zoom / 100);

        for (auto* part : editor->content.getChildren())
        {
            const auto seen = editor->getLocalArea (part, part->getLocalBounds());
            // Allows 1 pixel for position and 2 for size, since scaled edges round separately.
            const auto expected = atHundred[part->getComponentID()].toFloat() * ((float) zoom / 100.0f);
            EXPECT_NEAR (seen.getX(), expected.getX(), 1.0f) << part->getComponentID() << " at " << zoom;
            EXPECT_NEAR (seen.getY(), expected.getY(), 1.0f) << part->getComponentID() << " at " << zoom;
            EXPECT_NEAR (seen.getWidth(), expected.getWidth(), 2.0f) << part->getComponentID() << " at " << zoom;
            EXPECT_NEAR (seen.getHeight(), expected.getHeight(), 2.0f) << part->getComponentID() << " at " << zoom;
        }
    }
}

TEST_F (WindowKeyboardTest, ClosingTheWindowReleasesWhatItHolds)
{
    ASSERT_TRUE (editor->keyPressed (juce::KeyPress ('d')));
    const auto on = find (queued(), true);
    ASSERT_TRUE (on.has_value());
    const auto channel = on->getChannel();

    // Destroying the window must queue a note-off for the held 'd' (60 + 4 = 64) on the channel
    // its note-on used.
    editor.reset();
    const auto released = queued();
    const auto off = find (released, false);
    ASSERT_TRUE (off.has_value());
    EXPECT_EQ (off->getNoteNumber(), 64);
    EXPECT_EQ (off->getChannel(), channel);
}

TEST (StrikeKeyboard, TheStrikeGrowsTowardsTheFrontOfTheKey)
{
    using K = WindowKeyboard::StrikeKeyboard;
    // The strike rises linearly from 0.1 at the key's back to 1.0 at its front: at 40 of 80 it is
    // 0.1 + 0.9 × 0.5 = 0.55. It is clamped outside the key, and with a zero height it is 0.8.
    EXPECT_FLOAT_EQ (K::strikeAt (0.0f, 80.0f), 0.1f);
    EXPECT_FLOAT_EQ (K::strikeAt (40.0f, 80.0f), 0.55f);
    EXPECT_FLOAT_EQ (K::strikeAt (80.0f, 80.0f), 1.0f);
    EXPECT_FLOAT_EQ (K::strikeAt (200.0f, 80.0f), 1.0f);   // dragged below the key
    EXPECT_FLOAT_EQ (K::strikeAt (-5.0f, 80.0f), 0.1f);
    EXPECT_FLOAT_EQ (K::strikeAt (10.0f, 0.0f), 0.8f);     // no key to measure
}

TEST_F (WindowKeyboardTest, ComputerKeysPlayShiftAndStopWhenReleasedOrFocusGoes)
{
    ASSERT_TRUE (editor->keyPressed (juce::KeyPress ('a')));
    ASSERT_TRUE (editor->keyPressed (juce::KeyPress ('w')));
    auto messages = queued();
    std::vector<std::pair<int, int>> ons;

    for (const auto& m : messages)
        if (m.isNoteOn())
            ons.push_back ({ m.getChannel(), m.getNoteNumber() });

    ASSERT_EQ (ons.size(), 2u);
    EXPECT_EQ (ons[0].second, 60);
    EXPECT_EQ (ons[1].second, 61);
    // As an MPE controller, the keyboard puts each held note on its own member channel.
    EXPECT_NE (ons[0].first, ons[1].first) << "each note on its own member channel";
    EXPECT_EQ (editor->keyboard.getInstrument().getNumPlayingNotes(), 2);

    // No key is really down on the virtual display: a change of key state releases both.
    editor->keyStateChanged (false);
    EXPECT_EQ (editor->keyboard.getInstrument().getNumPlayingNotes(), 0);
    // Discards the note-offs so the next find sees only new messages.
    queued();

    // 'x' raises the base to 72 and 'c' lowers the velocity from 100 to 80, so 'k' (12 semitones)
    // plays 84 at 80.
    EXPECT_TRUE (editor->keyPressed (juce::KeyPress ('x')));
    EXPECT_TRUE (editor->keyPressed (juce::KeyPress ('c')));
    ASSERT_TRUE (editor->keyPressed (juce::KeyPress ('k')));
    const auto on = find (queued(), true);
    ASSERT_TRUE (on.has_value());
    EXPECT_EQ (on->getNoteNumber(), 84);
    EXPECT_EQ (on->getVelocity(), 80);

    // Losing focus releases held notes and queues their note-offs.
    editor->focusLost (juce::Component::focusChangedDirectly);
    EXPECT_EQ (editor->keyboard.getInstrument().getNumPlayingNotes(), 0);
    EXPECT_TRUE (find (queued(), false).has_value());

    // Keys that play nothing go on to the host; with the keyboard hidden none play.
    EXPECT_FALSE (editor->keyPressed (juce::KeyPress ('q')));
    editor->applyKeyboardShown (false);
    // With the strip hidden even note keys go unhandled and queue nothing.
    EXPECT_FALSE (editor->keyPressed (juce::KeyPress ('a')));
    EXPECT_TRUE (queued().empty());
}

TEST_F (WindowKeyboardTest, TheKeyboardFollowsTheSynthesisersMpeSettings)
{
    auto s = MpeSettings::withZone (MpeSettings::Zone::upper, MpeSettings());
    s.perNoteBendRange = 12;
    processor.setMpeSettings (s);
    editor->keyboard.setMpeSettings (processor.getMpeSettings());   // what the window's timer does

    ASSERT_TRUE (editor->keyPressed (juce::KeyPress ('a')));
    const auto on = find (queued(), true);
    ASSERT_TRUE (on.has_value());
    // Upper-zone member channels lie within 1 to 15, because channel 16 is the upper zone's
    // manager.
    EXPECT_GE (on->getChannel(), 1);
    EXPECT_LE (on->getChannel(), 15);
    // The per-note bend range set on the processor reaches the keyboard's own zone layout.
    EXPECT_EQ (editor->keyboard.getInstrument().getZoneLayout().getUpperZone().perNotePitchbendRange, 12);
}
