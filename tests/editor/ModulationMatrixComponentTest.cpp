/*
 * Drives a ModulationMatrixComponent as a user would, through its source and target menus, its
 * Connect button, its depth sliders and its X buttons. Each action is then checked against both
 * the rows the matrix lists and the amounts held in the synth's modulation store. The fixture
 * builds the matrix over one processor at 440×244 and can rebuild it with open() to see what a
 * freshly opened matrix shows. The other tests cover the static helpers: how targets are grouped,
 * the layout arithmetic and the row colours.
 */
#include <gtest/gtest.h>

#include "TestHelpers.h"
#include "editor/ModulationMatrixComponent.h"

namespace
{
using Route = ModulationRoutes::Route;
using Matrix = ModulationMatrixComponent;

class ModulationMatrixTest : public ::testing::Test
{
protected:
    ModulationMatrixTest() : processor (juce::File ("/nonexistent-ostrel-test-waves")) { open(); }

    void open()
    {
        // The old matrix is destroyed before a new one is built over the same processor.
        matrix.reset();
        matrix = std::make_unique<Matrix> (processor, processor.apvts);
        // 440×244 is the size that the layout test treats as the window's default.
        matrix->setSize (440, 244);
    }

    /** Picks a source and a target in the menus (nothing for -1) and presses "Connect". */
    void connect (int source, const juce::String& targetID)
    {
        auto& sources = matrix->getSourcesBox();
        auto& targets = matrix->getTargetsBox();
        // A combo box item ID is the source index plus 1, because ID 0 selects nothing; source -1
        // therefore leaves the menu empty. Without notification, only the Connect click below acts
        // on the choice.
        sources.setSelectedId (source + 1, juce::dontSendNotification);

        const auto& list = matrix->getTargets();
        const auto found = std::find_if (list.begin(), list.end(), [&] (const auto& t) { return t.second == targetID; });
        // Targets are found by parameter ID in getTargets, which lists (name, ID) pairs, and their
        // item ID is the position plus 1. An ID that is not listed, such as "", gives 0 and so no
        // choice.
        targets.setSelectedId (found == list.end() ? 0 : (int) std::distance (list.begin(), found) + 1, juce::dontSendNotification);

        // Calls the button's handler directly, with no mouse event.
        matrix->getConnectButton().onClick();
    }

    float stored (int source, const juce::String& id)
    {
        // Reads the modulation store itself rather than anything the matrix displays.
        return processor.synth.getModulation().getAmount (processor.apvts.getParameter (id), source);
    }

    template <typename Cell>
    Cell& cell (int column, int row)
    {
        auto* c = dynamic_cast<Cell*> (matrix->getTable().getCellComponent (column, row));
        EXPECT_NE (c, nullptr) << "no cell at column " << column << ", row " << row;
        return *c;
    }

    // The depth slider works in percent: 50 on the slider stores 0.5.
    juce::Slider& depth (int row)        { return cell<juce::Slider> (Matrix::depthColumn, row); }
    juce::Button& remove (int row)       { return cell<juce::Button> (Matrix::deleteColumn, row); }
    juce::String label (int column, int row)  { return cell<juce::Label> (column, row).getText(); }

    std::vector<Route> rows()
    {
        std::vector<Route> r;
        for (const auto& c : matrix->getConnections())
            r.push_back (c.route());
        return r;
    }

    OstrelSynthAudioProcessor processor;
    std::unique_ptr<Matrix> matrix;
};
} // namespace

TEST_F (ModulationMatrixTest, ConnectNeedsBothChoicesAndAddsEachPairOnce)
{
    // A missing source, a missing target, or both: none of these may add a row.
    connect (-1, "FILTER1CUTOFF");
    connect (ModulationStore::lfo1, "");
    connect (-1, "");
    EXPECT_TRUE (rows().empty());
    EXPECT_EQ (matrix->getTable().getNumRows(), 0);

    connect (ModulationStore::lfo1, "FILTER1CUTOFF");
    // Connecting the same pair twice leaves one row. Rows appear in the order they were connected.
    connect (ModulationStore::lfo1, "FILTER1CUTOFF");
    connect (ModulationStore::lfo1, "OSC2GAIN");
    connect (ModulationStore::mpeLift, "FILTER1CUTOFF");

    const std::vector<Route> expected { { ModulationStore::lfo1, "FILTER1CUTOFF" }, { ModulationStore::lfo1, "OSC2GAIN" }, { ModulationStore::mpeLift, "FILTER1CUTOFF" } };
    EXPECT_EQ (rows(), expected);
    EXPECT_EQ (matrix->getTable().getNumRows(), 3);
    EXPECT_EQ (label (Matrix::sourceColumn, 2), "MPE Lift");
    // The target column shows the parameter's name, not its ID.
    EXPECT_EQ (label (Matrix::targetColumn, 2), "Filter 1 Cutoff");

    // A new row's slider stands at 0 and the store is untouched until it moves.
    EXPECT_EQ (depth (0).getValue(), 0.0);
    EXPECT_EQ (stored (ModulationStore::lfo1, "FILTER1CUTOFF"), 0.0f);
}

TEST_F (ModulationMatrixTest, DepthsStoreTheirFractionAndXOrDoubleClickStoreZero)
{
    connect (ModulationStore::lfo2, "OSC1PAN");
    connect (ModulationStore::modEnv1, "LFO3FREQ");

    // Synchronous notification writes the store before the checks below: 50 stores 0.5 and -100
    // stores -1.
    depth (0).setValue (50.0, juce::sendNotificationSync);
    depth (1).setValue (-100.0, juce::sendNotificationSync);
    EXPECT_EQ (stored (ModulationStore::lfo2, "OSC1PAN"), 0.5f);
    EXPECT_EQ (stored (ModulationStore::modEnv1, "LFO3FREQ"), -1.0f);

    auto& slider = depth (1);
    auto mouse = juce::Desktop::getInstance().getMainMouseSource();
    const auto now = juce::Time::getCurrentTime();
    // A synthetic double-click (click count 2, at 5,5) on the slider returns it to 0.
    slider.mouseDoubleClick (juce::MouseEvent (mouse, { 5.0f, 5.0f }, {}, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &slider, &slider, now, { 5.0f, 5.0f }, now, 2, false));
    EXPECT_EQ (slider.getValue(), 0.0);
    EXPECT_EQ (stored (ModulationStore::modEnv1, "LFO3FREQ"), 0.0f);

    // The X zeroes the stored amount at once, but the list of rows changes only after refreshNow.
    remove (0).onClick();
    EXPECT_EQ (stored (ModulationStore::lfo2, "OSC1PAN"), 0.0f);
    matrix->refreshNow();
    EXPECT_EQ (rows(), (std::vector<Route> { { ModulationStore::modEnv1, "LFO3FREQ" } }));
    EXPECT_EQ (matrix->getTable().getNumRows(), 1);
}

TEST_F (ModulationMatrixTest, AfterAMiddleRowGoesEveryRowActsOnThePairItShows)
{
    const std::vector<Route> made { { ModulationStore::lfo1, "OSC1GAIN" }, { ModulationStore::lfo2, "OSC2GAIN" },
                                    { ModulationStore::lfo3, "OSC3GAIN" }, { ModulationStore::lfo4, "OSC4GAIN" } };
    for (size_t i = 0; i < made.size(); ++i)
    {
        connect (made[i].source, made[i].targetID);
        // Rows get 10, 20, 30 and 40 %, which store 0.1 to 0.4.
        depth ((int) i).setValue (10.0 * (double) (i + 1), juce::sendNotificationSync);
    }

    // Removing the middle row moves rows 2 and 3 up by one.
    remove (1).onClick();
    matrix->refreshNow();

    const std::vector<Route> left { made[0], made[2], made[3] };
    ASSERT_EQ (rows(), left);
    EXPECT_EQ (stored (ModulationStore::lfo2, "OSC2GAIN"), 0.0f);

    for (int row = 0; row < 3; ++row)
    {
        SCOPED_TRACE (row);
        const auto& route = left[(size_t) row];
        EXPECT_EQ (label (Matrix::sourceColumn, row), ModulationStore::getSourceNames()[route.source]);
        EXPECT_EQ (label (Matrix::targetColumn, row), processor.apvts.getParameter (route.targetID)->getName (100));
        // Each remaining slider shows its own pair's stored amount times 100; row 1 now shows LFO
        // 3's 30.
        EXPECT_EQ (depth (row).getValue(), (double) stored (route.source, route.targetID) * 100.0);

        // Rows 0, 1 and 2 get -25, -26 and -27 %, so LFO 4, now at row 2, stores -0.27.
        depth (row).setValue (-25.0 - row, juce::sendNotificationSync);
        EXPECT_EQ (stored (route.source, route.targetID), (float) ((-25.0 - row) / 100.0));
    }

    EXPECT_EQ (stored (ModulationStore::lfo2, "OSC2GAIN"), 0.0f);   // the removed pair is never written again

    // The X of the row that moved up removes the pair it shows, not the one that was there before.
    remove (1).onClick();
    matrix->refreshNow();
    EXPECT_EQ (rows(), (std::vector<Route> { made[0], made[3] }));
    EXPECT_EQ (stored (ModulationStore::lfo3, "OSC3GAIN"), 0.0f);
    EXPECT_EQ (stored (ModulationStore::lfo4, "OSC4GAIN"), -0.27f);
}

TEST_F (ModulationMatrixTest, AReopenedMatrixShowsTheSameRowsAndEveryAmountThatModulates)
{
    connect (ModulationStore::mpeTimbre, "FILTER1DRIVE");
    connect (ModulationStore::modEnv3, "ENV2DECAY");
    depth (1).setValue (12.5, juce::sendNotificationSync);
    // Set through the routes, not the matrix. A newly opened matrix lists it after the two
    // connected rows.
    processor.modulationRoutes.setAmount ({ ModulationStore::lfo4, "LFO1DEPTH" }, 0.75f);   // from elsewhere
    const auto before = rows();

    open();
    auto expected = before;
    expected.push_back ({ ModulationStore::lfo4, "LFO1DEPTH" });
    EXPECT_EQ (rows(), expected);
    EXPECT_EQ (depth (1).getValue(), 12.5);
    // The 0.75 set outside the matrix shows as 75.
    EXPECT_EQ (depth (2).getValue(), 75.0);

    // A state loaded while the matrix is open replaces its rows.
    juce::MemoryBlock state;
    // A second processor with one route supplies a saved state to load into this one.
    OstrelSynthAudioProcessor other (juce::File ("/nonexistent-ostrel-test-waves"));
    other.modulationRoutes.connect ({ ModulationStore::lfo1, "OSC1SEMI" });
    other.getStateInformation (state);
    processor.setStateInformation (state.getData(), (int) state.getSize());
    // Delivers the pending soundRestored message now, so the open matrix rebuilds its rows before
    // the checks.
    processor.soundRestored.dispatchPendingMessages();
    EXPECT_EQ (rows(), (std::vector<Route> { { ModulationStore::lfo1, "OSC1SEMI" } }));
    EXPECT_EQ (label (Matrix::targetColumn, 0), "Oscillator 1 Semi");
}

TEST (ModulationMatrixMenus, EveryTargetIsInExactlyOneGroupInNameOrder)
{
    OstrelSynthAudioProcessor processor (juce::File ("/nonexistent-ostrel-test-waves"));
    Matrix matrix (processor, processor.apvts);
    const auto& targets = matrix.getTargets();
    // 62 targets, sorted as (name, ID) pairs, which puts them in name order.
    ASSERT_EQ (targets.size(), 62u);
    EXPECT_TRUE (std::is_sorted (targets.begin(), targets.end()));

    for (const auto& [name, id] : targets)
        EXPECT_EQ (Matrix::targetGroupsFor (name).size(), 1) << name;

    struct Case { const char* name; juce::StringArray groups; };
    // A name with no space, such as "LFO1", falls in no group. "Filter Envelope" falls in two
    // groups.
    for (const auto& c : std::vector<Case> { { "LFO 1 Depth", { "LFOs" } }, { "Filter 2 Cutoff", { "Filters" } },
                                             { "Envelope 3 Attack", { "Envelopes" } }, { "Oscillator 4 Pan", { "Oscillators" } },
                                             { "LFO1", {} }, { "Filter Envelope", { "Envelopes", "Filters" } } })
        EXPECT_EQ (Matrix::targetGroupsFor (c.name), c.groups) << c.name;
}

TEST (ModulationMatrixLayout, PiecesAndColumnsFollowThePanelSize)
{
    // The window's default size: the columns leave the 8 px scroll bar its lane.
    const auto at = Matrix::layoutFor (440, 244, 8);
    // The table is 440 − 30 = 410 wide; its columns sum to 400, within the 410 − 8 = 402 left
    // beside the bar. The menus sit at 20 + 173 + 5 = 198. Sources start at 25, targets at 25 +
    // 126 + 10 = 161, and Connect at 297, so Connect ends at 415 = 440 − 25.
    EXPECT_EQ (at.table, juce::Rectangle<int> (15, 20, 410, 173));
    EXPECT_EQ (std::vector<int> ({ at.sourceWidth, at.targetWidth, at.depthWidth, at.deleteWidth }), std::vector<int> ({ 100, 100, 176, 24 }));
    EXPECT_EQ (at.sources, juce::Rectangle<int> (25, 198, 126, 21));
    EXPECT_EQ (at.targets, juce::Rectangle<int> (161, 198, 126, 21));
    EXPECT_EQ (at.connect, juce::Rectangle<int> (297, 198, 118, 21));

    // The smallest window: the menus and "Connect" keep 16 px, the table gives up the rest.
    const auto small = Matrix::layoutFor (280, 154, 8);
    // 280 − 30 = 250 wide; the columns sum to 241, within 242. The menus start at 20 + 88 + 5 =
    // 113.
    EXPECT_EQ (small.table, juce::Rectangle<int> (15, 20, 250, 88));
    EXPECT_EQ (std::vector<int> ({ small.sourceWidth, small.targetWidth, small.depthWidth, small.deleteWidth }), std::vector<int> ({ 58, 58, 101, 24 }));
    EXPECT_EQ (small.sources, juce::Rectangle<int> (25, 113, 73, 16));
    EXPECT_EQ (small.connect, juce::Rectangle<int> (191, 113, 64, 16));

    // Sizes smaller than the margins clamp to zero instead of going negative.
    const auto tiny = Matrix::layoutFor (10, 10, 8);   // nothing negative, nothing fails
    EXPECT_EQ (tiny.table, juce::Rectangle<int> (15, 20, 0, 0));
    EXPECT_EQ (tiny.deleteWidth, 0);

    // Every panel the window gives the matrix, with any scroll bar: the columns fit beside it.
    for (auto [w, h] : { std::pair { 280, 154 }, { 360, 199 }, { 506, 195 }, { 440, 244 }, { 700, 400 }, { 45, 60 } })
        for (const auto bar : { 0, 8, 18 })
        {
            const auto l = Matrix::layoutFor (w, h, bar);
            // The column widths fit beside the bar; when the table is narrower than the bar, they
            // must fit in zero.
            EXPECT_LE (l.sourceWidth + l.targetWidth + l.depthWidth + l.deleteWidth, juce::jmax (0, l.table.getWidth() - bar)) << w << "x" << h << " bar " << bar;
            // The menus get 16 px, or h − 50 when that is less: a height of 60 gives at least 10.
            EXPECT_GE (l.sources.getHeight(), juce::jmin (16, juce::jmax (0, h - 50))) << w << "x" << h;
        }
}

TEST (ModulationMatrixRows, OddRowsAreTintedAndTheSelectedRowIsLightBlue)
{
    juce::LookAndFeel_V4 lf;
    // The odd-row tint is the list background moved 3 % toward the text colour.
    const auto tint = lf.findColour (juce::ListBox::backgroundColourId).interpolatedWith (lf.findColour (juce::ListBox::textColourId), 0.03f);
    EXPECT_TRUE (Matrix::rowColour (0, false, lf).isTransparent());
    EXPECT_EQ (Matrix::rowColour (1, false, lf), tint);
    EXPECT_TRUE (Matrix::rowColour (2, false, lf).isTransparent());
    EXPECT_EQ (Matrix::rowColour (3, false, lf), tint);
    EXPECT_EQ (Matrix::rowColour (2, true, lf), juce::Colours::lightblue);
    EXPECT_EQ (Matrix::rowColour (3, true, lf), juce::Colours::lightblue);
}
