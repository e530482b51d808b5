/*
 * Drives the processor's edit history and checks the values, step counts and step names it leaves
 * behind. The inputs are parameter gestures, host-style value changes, scoped edits, program
 * changes and state restores. The fixture builds the processor on a temporary folder of two
 * cycles. It replaces the history's clock with a lambda reading the fixture's `now`, so a test
 * moves time by adding milliseconds rather than waiting. The table test replays each case's acts
 * through one switch on a freshly built processor, so no case sees another's history. The
 * remaining tests wrap larger changes in ScopedEdit blocks and check that each block becomes one
 * named step.
 */
#include <gtest/gtest.h>

#include "TestHelpers.h"
#include "core/EditHistory.h"
#include "core/PluginProcessor.h"
#include "editor/ParameterRandomiser.h"
#include "presets/FactoryPresets.h"

#include <map>

// The window's undo and redo: what a gesture records, what is never recorded, what undo and redo
// put back, and the bounds of the history.

namespace
{
class EditHistoryTest : public ::testing::Test
{
protected:
    EditHistoryTest()
    {
        // Both waves go into the folder before the processor is made from it.
        waves.addWave ("Basic", "Saw.wav", sawCycle());
        waves.addWave ("Basic", "Sine.wav", sineCycle());
        processor = std::make_unique<OstrelSynthAudioProcessor> (waves.getFolder());
        // With this clock, time moves only when a test adds to `now`, so whether nearby wheel
        // moves merge into one step does not depend on how fast the test runs.
        history().clock = [this] { return now; };
    }

    EditHistory& history() { return processor->getEditHistory(); }
    juce::RangedAudioParameter& parameter (const juce::String& id) { return *processor->apvts.getParameter (id); }
    // Returns the normalised value in 0..1, which is the scale every expected value in the cases
    // uses.
    float value (const juce::String& id) { return parameter (id).getValue(); }

    TempWaveFolder waves;
    std::unique_ptr<OstrelSynthAudioProcessor> processor;
    // Milliseconds on the replaced clock, advanced by wait acts and by the bounds test.
    double now = 1000.0;
};

// One thing happening to the processor: b begins a gesture, v sets a value (inside a gesture when
// one is open, else as a host's automation does), e ends a gesture, t lets milliseconds pass, u
// undoes and r redoes.
struct Act
{
    char op;
    const char* id = "";
    // For a wait act this holds the milliseconds to add to `now`, not a parameter value.
    float value = 0.0f;
};

// Builders for each kind of act; undo and redo carry an empty id.
Act begin (const char* id) { return { 'b', id }; }
Act set (const char* id, float v) { return { 'v', id, v }; }
Act end (const char* id) { return { 'e', id }; }
Act wait (float ms) { return { 't', "", ms }; }
Act undo() { return { 'u' }; }
Act redo() { return { 'r' }; }

// One scenario for the table test: acts replayed in order, then the values, counts and top step
// name expected afterwards.
struct Case
{
    const char* name;
    std::vector<Act> acts;
    std::map<juce::String, float> expected;   // normalised values after the acts; "default" for the parameter's default
    // Expected counts of undo and redo steps once all acts have run.
    int undoSteps, redoSteps;
    // Expected name of the step undo would take back; null stands for the empty name reported when
    // there is none.
    const char* undoName = nullptr;
};

constexpr const char* cutoff = "FILTER1CUTOFF";
constexpr const char* resonance = "FILTER1RESONANCE";
constexpr const char* oscSwitch = "OSC2BYPASS";
// Normalised values lie in 0..1, so -1 cannot be a real expectation; the check replaces it with
// the parameter's default value.
constexpr float byDefault = -1.0f;

// A gesture that passes through half the target on the way. For example, drag (cutoff, 0.8f) sets
// 0.4, waits 100 ms, sets 0.8, waits 100 ms and ends, and the cases expect a single step from the
// default to 0.8.
std::vector<Act> drag (const char* id, float to)
{
    return { begin (id), set (id, to * 0.5f), wait (100), set (id, to), wait (100), end (id) };
}

// A gesture with one value and no time inside it, so whether several wheel moves form one step
// depends only on the waits placed between them.
std::vector<Act> wheel (const char* id, float to)
{
    return { begin (id), set (id, to), end (id) };
}

// Concatenates act lists in order; taking vectors lets single acts be mixed in as `{ undo() }`.
std::vector<Act> join (std::initializer_list<std::vector<Act>> parts)
{
    std::vector<Act> all;

    for (const auto& part : parts)
        all.insert (all.end(), part.begin(), part.end());

    return all;
}
} // namespace

TEST_F (EditHistoryTest, GestureSequences)
{
    // Wheel moves 80 ms apart are expected to merge into one step, and moves 2000 ms apart are
    // not. Two clicks on a switch 50 ms apart stay two steps, and a wheel move after an undo
    // starts a new step. Overlapping gestures become one step, named for both parameters with the
    // later-begun one first. A case with an empty expected map checks only the counts and the
    // name.
    const std::vector<Case> cases {
        { "a drag is one step, undone to where it began",
          join ({ drag (cutoff, 0.8f), { undo() } }), { { cutoff, byDefault } }, 0, 1, nullptr },
        { "redo goes back to where the drag ended",
          join ({ drag (cutoff, 0.8f), { undo(), redo() } }), { { cutoff, 0.8f } }, 1, 0, "Filter 1 Cutoff change" },
        { "two drags undo one at a time",
          join ({ drag (cutoff, 0.8f), drag (resonance, 0.6f), { undo() } }), { { cutoff, 0.8f }, { resonance, byDefault } }, 1, 1, "Filter 1 Cutoff change" },
        { "two undos and a redo",
          join ({ drag (cutoff, 0.8f), drag (resonance, 0.6f), { undo(), undo(), redo() } }), { { cutoff, 0.8f }, { resonance, byDefault } }, 1, 1, "Filter 1 Cutoff change" },
        { "an edit after an undo clears the redo steps",
          join ({ drag (cutoff, 0.8f), { undo() }, drag (resonance, 0.6f) }), { { cutoff, byDefault }, { resonance, 0.6f } }, 1, 0, "Filter 1 Resonance change" },
        { "a burst of wheel moves is one step",
          join ({ wheel (cutoff, 0.3f), { wait (80) }, wheel (cutoff, 0.35f), { wait (80) }, wheel (cutoff, 0.4f), { undo() } }), { { cutoff, byDefault } }, 0, 1, nullptr },
        { "wheel moves apart in time are steps of their own",
          join ({ wheel (cutoff, 0.3f), { wait (2000) }, wheel (cutoff, 0.4f), { undo() } }), { { cutoff, 0.3f } }, 1, 1, "Filter 1 Cutoff change" },
        { "a wheel move after an undo does not join the step before it",
          join ({ wheel (cutoff, 0.3f), { wait (50) }, wheel (resonance, 0.5f), { undo(), wait (50) }, wheel (cutoff, 0.6f), { undo() } }),
          { { cutoff, 0.3f }, { resonance, byDefault } }, 1, 1, "Filter 1 Cutoff change" },
        { "quick clicks on a switch are a step each",
          join ({ wheel (oscSwitch, 1.0f), { wait (50) }, wheel (oscSwitch, 0.0f), { undo() } }), { { oscSwitch, 1.0f } }, 1, 1, "Oscillator 2 Bypass change" },
        { "host automation is not recorded",
          { set (cutoff, 0.7f), set (resonance, 0.2f) }, { { cutoff, 0.7f } }, 0, 0, nullptr },
        { "automation of another parameter during a drag is not undone",
          { begin (cutoff), set (cutoff, 0.8f), set (resonance, 0.9f), wait (100), end (cutoff), undo() },
          { { cutoff, byDefault }, { resonance, 0.9f } }, 0, 1, nullptr },
        { "a gesture that changes nothing is no step",
          { begin (cutoff), wait (100), end (cutoff) }, {}, 0, 0, nullptr },
        { "overlapping gestures (an envelope handle moving two values) are one step",
          { begin (cutoff), begin (resonance), set (cutoff, 0.2f), set (resonance, 0.3f), wait (100), end (cutoff), end (resonance) },
          { { cutoff, 0.2f }, { resonance, 0.3f } }, 1, 0, "Filter 1 Resonance and Filter 1 Cutoff change" },
        { "an end without a beginning is ignored",
          { end (cutoff), set (cutoff, 0.4f) }, {}, 0, 0, nullptr },
        { "undo with nothing to undo changes nothing",
          join ({ drag (cutoff, 0.8f), { undo(), undo(), redo(), redo() } }), { { cutoff, 0.8f } }, 1, 0, "Filter 1 Cutoff change" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // A new processor per case starts every case from default values and an empty history.
        processor = std::make_unique<OstrelSynthAudioProcessor> (waves.getFolder());
        // The new processor has its own history, so its clock must be replaced again.
        history().clock = [this] { return now; };

        for (const auto& act : c.acts)
        {
            switch (act.op)
            {
                case 'b': parameter (act.id).beginChangeGesture(); break;
                // The same call serves both kinds of change; whether it is recorded depends only
                // on whether a gesture is open on that parameter.
                case 'v': parameter (act.id).setValueNotifyingHost (act.value); break;
                case 'e': parameter (act.id).endChangeGesture(); break;
                case 't': now += act.value; break;
                case 'u': history().undo(); break;
                case 'r': history().redo(); break;
                // FAIL returns from the test body, so a mistyped op stops all later cases as well.
                default: FAIL();
            }
        }

        for (const auto& [id, expected] : c.expected)
            EXPECT_NEAR (value (id), expected == byDefault ? parameter (id).getDefaultValue() : expected, 1.0e-5f) << id;

        EXPECT_EQ (history().getNumUndoSteps(), c.undoSteps);
        EXPECT_EQ (history().getNumRedoSteps(), c.redoSteps);
        EXPECT_EQ (history().getUndoName(), juce::String (c.undoName == nullptr ? "" : c.undoName));
    }
}

// The cutoff is changed in one gesture before the listener is attached, so the listener sees only
// what undo and redo report. Undo must announce one gesture on the cutoff's index, and redo a
// second. The final counts show that these announced gestures did not become new steps.
TEST_F (EditHistoryTest, UndoAndRedoAreHostGesturesAndAreNotRecordedAgain)
{
    struct Gestures : juce::AudioProcessorListener
    {
        // These two are required overrides with nothing to record here.
        void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
        void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override { begun.push_back (index); }
        void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int) override { ++ended; }
        std::vector<int> begun;
        int ended = 0;
    } host;

    auto& cutoffParameter = parameter (cutoff);
    cutoffParameter.beginChangeGesture();
    cutoffParameter.setValueNotifyingHost (0.9f);
    cutoffParameter.endChangeGesture();

    // Attached only now so that the setup gesture above is not counted.
    processor->addListener (&host);
    ASSERT_TRUE (history().undo());
    EXPECT_EQ (host.begun, std::vector<int> { cutoffParameter.getParameterIndex() });
    EXPECT_EQ (host.ended, 1);
    ASSERT_TRUE (history().redo());
    EXPECT_EQ (host.begun.size(), 2u);
    EXPECT_FLOAT_EQ (cutoffParameter.getValue(), 0.9f);
    // Detached before the listener goes out of scope, so the processor keeps no pointer to it.
    processor->removeListener (&host);

    EXPECT_EQ (history().getNumUndoSteps(), 1);
    EXPECT_EQ (history().getNumRedoSteps(), 0);
}

TEST_F (EditHistoryTest, UndoingRandomizeRestoresEveryParameterExactly)
{
    // Start from a sound that is not the default, with a route and a drawing.
    ASSERT_TRUE (processor->loadFactoryPreset (juce::jmin (1, (int) FactoryPresets::all().size() - 1)));
    processor->modulationRoutes.connect ({ ModulationStore::lfo1, "FILTER1CUTOFF" });
    processor->modulationRoutes.setAmount ({ ModulationStore::lfo1, "FILTER1CUTOFF" }, 0.25f);
    const auto before = processor->getParameterValues();
    const auto routesBefore = processor->modulationRoutes.getRows().size();
    const auto nameBefore = processor->getPresetDisplayName();

    // A fixed seed makes the randomised values the same on every run.
    juce::Random random (42);
    {
        // The edit spans this block, and everything the randomiser changes inside it is expected
        // to form the single step checked below.
        EditHistory::ScopedEdit edit (history(), "Randomize", EditHistory::EditKind::sound);
        ParameterRandomiser::randomiseAll (processor->apvts, random);
    }

    const auto randomised = processor->getParameterValues();
    ASSERT_NE (randomised, before);
    EXPECT_EQ (history().getNumUndoSteps(), 1);   // 81 gestures inside the edit, one step
    EXPECT_EQ (history().getUndoName(), "Randomize");

    ASSERT_TRUE (history().undo());
    const auto undone = processor->getParameterValues();

    // Exact equality, not a tolerance: undo must give back the very values held before, and a
    // failure names the parameter.
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ (undone[i], before[i]) << processor->getParameters()[(int) i]->getName (64);

    // Undoing a sound edit must also leave the route added above and the preset's name as they
    // were.
    EXPECT_EQ (processor->modulationRoutes.getRows().size(), routesBefore);
    EXPECT_EQ (processor->getPresetDisplayName(), nameBefore);

    ASSERT_TRUE (history().redo());
    EXPECT_EQ (processor->getParameterValues(), randomised);
}

// Sets up a route, a drawing, a handed-over cycle and a cutoff value, then loads a preset inside
// one sound edit. Undo must restore every part of the earlier sound, including its origin. Redo
// must return to the loaded preset.
TEST_F (EditHistoryTest, UndoingAPresetLoadRestoresRoutesDrawingCycleAndOrigin)
{
    const ModulationRoutes::Route route { ModulationStore::lfo2, "FILTER1RESONANCE" };
    processor->modulationRoutes.connect (route);
    processor->modulationRoutes.setAmount (route, -0.5f);
    WaveDrawing drawing;
    drawing.points = { { 0.3f, 0.2f }, { 0.7f, 0.8f } };
    // As elsewhere in this file, the drawing has one more handle offset than points.
    drawing.handleOffsets = { { 0.0f, 0.0f }, { 0.05f, 0.0f }, { 0.0f, -0.05f } };
    ASSERT_TRUE (processor->drawnWave.setDrawing (drawing));
    // The same cycle is built again after undo to compare against.
    ASSERT_TRUE (processor->drawnWave.handOver (sineCycle (1024, 0.5f)));
    parameter (cutoff).setValueNotifyingHost (0.33f);

    const auto soundBefore = processor->createSoundXml();
    const auto originBefore = processor->getPresetOrigin();

    {
        EditHistory::ScopedEdit edit (history(), "Load Init", EditHistory::EditKind::sound);
        ASSERT_TRUE (processor->loadFactoryPreset (0));
    }

    ASSERT_TRUE (processor->modulationRoutes.getRows().empty());
    ASSERT_EQ (processor->getPresetOrigin().name, "Init");

    ASSERT_TRUE (history().undo());
    // With false as the second argument, attributes must also match in order, not just in value.
    EXPECT_TRUE (processor->createSoundXml()->isEquivalentTo (soundBefore.get(), false));
    EXPECT_FLOAT_EQ (processor->modulationRoutes.getAmount (route), -0.5f);
    EXPECT_EQ (processor->drawnWave.getDrawing(), drawing);
    EXPECT_EQ (processor->drawnWave.getCycle(), sineCycle (1024, 0.5f));
    EXPECT_EQ (processor->getPresetOrigin().name, originBefore.name);

    ASSERT_TRUE (history().redo());
    EXPECT_EQ (processor->getPresetOrigin().name, "Init");
    // After redo the sound matches the loaded preset again, so it must not read as modified.
    EXPECT_FALSE (processor->isPresetModified());
    EXPECT_TRUE (processor->modulationRoutes.getRows().empty());
}

// Three scoped edits of the extras kind each make a step, and a fourth that repeats an existing
// connection makes none. Undo then takes them back newest first: the drawing, then the amount,
// which leaves the row in place at 0, then the row itself.
TEST_F (EditHistoryTest, RouteAndDrawingEditsAreStepsOfTheirOwn)
{
    const ModulationRoutes::Route route { ModulationStore::lfo1, "OSC1GAIN" };

    {
        EditHistory::ScopedEdit edit (history(), "Route added", EditHistory::EditKind::extras);
        processor->modulationRoutes.connect (route);
    }
    {
        EditHistory::ScopedEdit edit (history(), "Route amount change", EditHistory::EditKind::extras);
        processor->modulationRoutes.setAmount (route, 0.4f);
    }
    {
        EditHistory::ScopedEdit edit (history(), "Drawing edit", EditHistory::EditKind::extras);
        WaveDrawing drawing;
        drawing.points = { { 0.5f, 0.1f } };
        drawing.handleOffsets = { { 0.0f, 0.0f }, { 0.0f, 0.0f } };
        processor->drawnWave.setDrawing (drawing);
    }
    {
        // An edit that changes nothing is no step.
        EditHistory::ScopedEdit edit (history(), "Route added", EditHistory::EditKind::extras);
        processor->modulationRoutes.connect (route);
    }

    ASSERT_EQ (history().getNumUndoSteps(), 3);
    EXPECT_EQ (history().getUndoName(), "Drawing edit");

    history().undo();
    EXPECT_TRUE (processor->drawnWave.getDrawing().points.empty());
    EXPECT_FLOAT_EQ (processor->modulationRoutes.getAmount (route), 0.4f);
    history().undo();
    EXPECT_FLOAT_EQ (processor->modulationRoutes.getAmount (route), 0.0f);
    EXPECT_EQ (processor->modulationRoutes.getRows().size(), 1u);
    history().undo();
    EXPECT_TRUE (processor->modulationRoutes.getRows().empty());
    EXPECT_EQ (history().getRedoName(), "Route added");
}

TEST_F (EditHistoryTest, BoundedByStepsAndMemoryOldestFirst)
{
    auto& p = parameter (cutoff);

    // Every drag changes the value, since consecutive values of i % 100 always differ. The 1000 ms
    // pause after each drag keeps it from merging with the next.
    for (int i = 0; i < EditHistory::maxSteps + 50; ++i)
    {
        p.beginChangeGesture();
        // For example, i = 0 sets 0.001, i = 49 sets 0.491 and i = 100 sets 0.001 again.
        p.setValueNotifyingHost ((float) (i % 100) / 100.0f + 0.001f);
        now += 100;
        p.endChangeGesture();
        now += 1000;
    }

    EXPECT_EQ (history().getNumUndoSteps(), EditHistory::maxSteps);

    // The oldest went: undoing everything kept ends at the value after the 50th drag, not the default.
    while (history().undo()) {}
    EXPECT_FLOAT_EQ (p.getValue(), 49.0f / 100.0f + 0.001f);

    // Sound steps are large: a small memory limit keeps only the newest that fit.
    history().clear();
    // 200 KiB, a limit the forty randomisations below are expected to exceed.
    history().setMemoryLimit (200 * 1024);
    juce::Random random (7);

    for (int i = 0; i < 40; ++i)
    {
        EditHistory::ScopedEdit edit (history(), "Randomize", EditHistory::EditKind::sound);
        ParameterRandomiser::randomiseAll (processor->apvts, random);
    }

    // Some steps must survive, but not all forty, and the total must stay within the limit.
    EXPECT_GT (history().getNumUndoSteps(), 0);
    EXPECT_LT (history().getNumUndoSteps(), 40);
    EXPECT_LE (history().getBytesUsed(), (size_t) 200 * 1024);
}

TEST_F (EditHistoryTest, ARestoredStateOrProgramChangeIsNotRecordedAndARestoreClears)
{
    auto& p = parameter (cutoff);
    p.beginChangeGesture();
    p.setValueNotifyingHost (0.9f);
    p.endChangeGesture();
    ASSERT_EQ (history().getNumUndoSteps(), 1);

    // Chooses program 1 when there are at least two programs, otherwise program 0.
    processor->setCurrentProgram (juce::jmin (1, processor->getNumPrograms() - 1));
    EXPECT_EQ (history().getNumUndoSteps(), 1);

    juce::MemoryBlock state;
    processor->getStateInformation (state);
    // Restoring a state, even the processor's own, empties both the undo and the redo lists.
    processor->setStateInformation (state.getData(), (int) state.getSize());
    EXPECT_EQ (history().getNumUndoSteps(), 0);
    EXPECT_EQ (history().getNumRedoSteps(), 0);
}
