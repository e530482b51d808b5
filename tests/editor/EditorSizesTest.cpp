// The whole window at the sizes people open it at: every control of every tab is there, usable and
// clear of its neighbours, from the smallest window up.
#include <gtest/gtest.h>

#include "TestHelpers.h"
#include "core/PluginProcessor.h"
#include "editor/PluginEditor.h"
#include "editor/controls/LabeledSlider.h"
#include "style/KnobGeometry.h"

#include <set>

namespace
{
using R = juce::Rectangle<int>;

constexpr float smallestFace = 24.0f;
constexpr int smallestTextHeight = 9;
constexpr int smallestClickable = 16;   // combo boxes and buttons, both ways

// Controls whose parts are their own business (a knob's dial and pill, a menu's text): checked as
// a whole, not walked into.
bool isSealedControl (const juce::Component& c)
{
    return dynamic_cast<const LabeledSlider*> (&c) != nullptr || dynamic_cast<const juce::Slider*> (&c) != nullptr
        || dynamic_cast<const juce::ComboBox*> (&c) != nullptr;
}

bool isControl (const juce::Component& c)
{
    return isSealedControl (c) || dynamic_cast<const juce::Button*> (&c) != nullptr
        || dynamic_cast<const juce::ListBox*> (&c) != nullptr;
}

juce::String pathOf (const juce::Component& c, const juce::Component& root)
{
    juce::StringArray parts;

    for (auto* p = &c; p != nullptr && p != &root; p = p->getParentComponent())
    {
        auto part = p->getComponentID().isNotEmpty() ? p->getComponentID() : p->getName();
        parts.insert (0, part.isNotEmpty() ? part : juce::String ("?"));
    }

    return parts.joinIntoString ("/");
}

float faceDiameter (LabeledSlider& knob)
{
    auto& slider = knob.slider;
    const auto dial = slider.getLookAndFeel().getSliderLayout (slider).sliderBounds;
    const auto rotary = slider.getRotaryParameters();
    return 2.0f * KnobGeometry::layout (dial.getX(), dial.getY(), dial.getWidth(), dial.getHeight(), 0.5f,
                                        rotary.startAngleRadians, rotary.endAngleRadians).radius;
}

/** Walks the editor's visible components and reports, as gtest failures, every control that leaves
    an ancestor, is too small to use, or overlaps a sibling control; keeps the IDs of the parts seen. */
class Walk
{
public:
    Walk (juce::Component& editorToWalk, juce::String sizeName) : editor (editorToWalk), size (std::move (sizeName))
    {
        visit (editor);
    }

    std::set<juce::String> seenIds;

private:
    R inEditor (juce::Component& c) const  { return editor.getLocalArea (&c, c.getLocalBounds()); }

    void visit (juce::Component& c)
    {
        seenIds.insert (c.getComponentID());

        if (isControl (c))
            checkControl (c);

        if (isSealedControl (c))
            return;

        checkSiblings (c);

        for (auto* child : c.getChildren())
            if (child->isVisible())
                visit (*child);
    }

    void checkControl (juce::Component& c)
    {
        const auto where = pathOf (c, editor) + " at " + size;
        const auto area = inEditor (c);

        // Inside every ancestor, the window included: nothing cut off by a panel or a viewport. A
        // table's rows scroll up and down, so there only the sides count: with no horizontal scroll
        // bar, a cell cut at the side is out of reach.
        const auto scrolls = c.findParentComponentOfClass<juce::Viewport>() != nullptr;

        for (auto* p = c.getParentComponent(); p != nullptr; p = p->getParentComponent())
        {
            const auto outer = inEditor (*p);
            const auto inside = scrolls ? outer.getX() <= area.getX() && area.getRight() <= outer.getRight()
                                        : outer.contains (area);
            EXPECT_TRUE (inside) << where << ": " << area.toString() << " leaves " << pathOf (*p, editor) << " " << outer.toString();

            if (p == &editor)
                break;
        }

        if (auto* knob = dynamic_cast<LabeledSlider*> (&c))
        {
            EXPECT_GE (faceDiameter (*knob), smallestFace) << where << ": knob " << area.toString();
            EXPECT_GE (knob->label.getHeight(), smallestTextHeight) << where << ": name " << knob->label.getBounds().toString();
            EXPECT_TRUE (knob->getLocalBounds().contains (knob->label.getBounds())) << where;
        }
        else if (dynamic_cast<juce::ComboBox*> (&c) != nullptr || dynamic_cast<juce::Button*> (&c) != nullptr)
        {
            EXPECT_GE (juce::jmin (area.getWidth(), area.getHeight()), smallestClickable) << where << ": " << area.toString();
        }
        else if (dynamic_cast<juce::Slider*> (&c) != nullptr)
        {
            EXPECT_GE (area.getHeight(), smallestClickable) << where << ": " << area.toString();
        }
    }

    void checkSiblings (juce::Component& parent)
    {
        std::vector<juce::Component*> shown;

        for (auto* child : parent.getChildren())
            if (child->isVisible() && ! child->getBounds().isEmpty())
                shown.push_back (child);

        for (size_t i = 0; i < shown.size(); ++i)
            for (size_t j = i + 1; j < shown.size(); ++j)
            {
                auto* a = shown[i];
                auto* b = shown[j];

                // JUCE's tab bar lays its tabs over one another's slanted edges on purpose.
                const auto bothTabs = dynamic_cast<juce::TabBarButton*> (a) != nullptr && dynamic_cast<juce::TabBarButton*> (b) != nullptr;

                if (isControl (*a) && isControl (*b) && ! bothTabs)
                {
                    EXPECT_FALSE (a->getBounds().intersects (b->getBounds()))
                        << pathOf (*a, editor) << " " << a->getBounds().toString() << " overlaps "
                        << pathOf (*b, editor) << " " << b->getBounds().toString() << " at " << size;
                }
            }
    }

    juce::Component& editor;
    juce::String size;
};

class EditorSizesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        editor.reset (dynamic_cast<OstrelSynthAudioProcessorEditor*> (processor.createEditor()));
        ASSERT_NE (editor, nullptr);

        // More rows than the smallest table shows, so that its scroll bar takes its share of the width.
        auto& matrix = editor->modMatrix;
        for (int row = 0; row < 8; ++row)
        {
            matrix.getSourcesBox().setSelectedId (row % ModulationStore::numSources + 1, juce::dontSendNotification);
            matrix.getTargetsBox().setSelectedId (row + 1, juce::dontSendNotification);
            matrix.getConnectButton().onClick();
        }
        ASSERT_EQ (matrix.getConnections().size(), 8u);
    }

    std::vector<TabbedPanel*> tabbedPanels() const
    {
        return { &editor->tabbedOsc, &editor->tabbedLFO, &editor->tabbedFilter, &editor->tabbedADSR };
    }

    TempWaveFolder waves;
    OstrelSynthAudioProcessor processor { waves.getFolder() };
    std::unique_ptr<OstrelSynthAudioProcessorEditor> editor;
};

const std::pair<int, int> windowSizes[] = { { 800, 600 }, { 1000, 750 }, { 1366, 738 }, { 1024, 768 }, { 1200, 900 }, { 1920, 1080 } };
} // namespace

TEST_F (EditorSizesTest, EveryControlOfEveryTabIsWholeUsableAndClearOfItsNeighbours)
{
    // Every part a panel names, found by that name on its tab.
    const std::set<juce::String> named {
        "randomizeButton", "diceButton",
        "table", "sourcesBox", "targetsBox", "connectButton",
        "setWavetableButton", "waveformEditor", "envelopeEditor",
        "waveChooser", "gain", "pan", "fine", "semi", "detune", "voices", "spread",
        "frequencyKnob", "depthKnob", "phaseKnob", "polaritySwitch",
        "cutoffKnob", "resonanceKnob", "driveKnob",
        "attack", "decay", "sustain", "release"
    };

    for (const auto& [w, h] : windowSizes)
    {
        editor->setSize (w, h);

        for (int tab = 0; tab < 4; ++tab)
        {
            for (auto* panel : tabbedPanels())
                panel->getTabs().setCurrentTabIndex (juce::jmin (tab, panel->getTabs().getNumTabs() - 1));

            const auto sizeName = juce::String (w) + " x " + juce::String (h) + ", tab " + juce::String (tab + 1);
            Walk walk (*editor, sizeName);

            for (const auto& id : named)
                EXPECT_EQ (walk.seenIds.count (id), 1u) << id << " not shown at " << sizeName;
        }
    }
}

// The table's columns share its width and leave room for its scroll bar, shown or not: with no
// horizontal scroll bar, a column past the edge would be out of reach.
TEST_F (EditorSizesTest, MatrixColumnsFitTheTableWithOrWithoutItsScrollBar)
{
    auto& matrix = editor->modMatrix;
    auto& table = matrix.getTable();
    auto* viewport = table.getViewport();

    for (const size_t rows : { 8u, 1u })
    {
        for (size_t row = rows; row < matrix.getConnections().size(); ++row)
            processor.modulationRoutes.disconnect (matrix.getConnections()[row].route());
        matrix.refreshNow();
        ASSERT_EQ (matrix.getConnections().size(), rows);

        for (const auto& [w, h] : windowSizes)
        {
            editor->setSize (w, h);
            const auto where = juce::String ((int) rows) + " rows at " + juce::String (w) + " x " + juce::String (h);
            EXPECT_LE (table.getHeader().getTotalWidth(), table.getVisibleContentWidth()) << where;
            EXPECT_LE (table.getHeader().getTotalWidth(), table.getWidth() - viewport->getScrollBarThickness()) << where;

            // The first row's X lies wholly in the part of the table the viewport shows.
            auto* x = table.getCellComponent (ModulationMatrixComponent::deleteColumn, 0);
            ASSERT_NE (x, nullptr) << where;
            const auto shown = table.getLocalArea (viewport, R (0, 0, viewport->getViewWidth(), viewport->getViewHeight()));
            EXPECT_TRUE (shown.contains (table.getLocalArea (x, x->getLocalBounds()))) << where;
        }
    }
}
