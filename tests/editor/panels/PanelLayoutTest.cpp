#include <gtest/gtest.h>

#include "editor/controls/KnobLayout.h"
#include "editor/panels/EnvelopePanelLayout.h"
#include "editor/panels/OscPanelLayout.h"

namespace
{
using R = juce::Rectangle<int>;
} // namespace

// The oscillator panel at its size in the windows from 800 x 600 to the default: a panel too low
// for two titled frames of knobs of the smallest size holds both rows in one frame; either way every
// knob keeps that size and the chooser 16 px, all inside the panel and apart.
TEST (OscPanelLayout, KnobsKeepTheirSmallestSizeInLowPanels)
{
    struct Case { int w, h; bool compact; };

    for (const auto& c : { Case { 458, 148, true }, Case { 578, 198, false }, Case { 798, 194, false }, Case { 698, 248, false } })
    {
        SCOPED_TRACE (juce::String (c.w) + " x " + juce::String (c.h));
        const auto b = OscPanelLayout::compute (c.w, c.h);
        EXPECT_EQ (b.compact, c.compact);
        EXPECT_EQ (b.unisonFrame.isEmpty(), c.compact);
        EXPECT_GE (b.chooser.getHeight(), 16);
        EXPECT_TRUE (b.waveFrame.contains (b.chooser));

        const R knobs[] = { b.gain, b.pan, b.fine, b.semi, b.detune, b.voices, b.spread };
        for (size_t i = 0; i < std::size (knobs); ++i)
        {
            EXPECT_GE (knobs[i].getWidth(), KnobLayout::smallestWidth) << knobs[i].toString();
            EXPECT_GE (knobs[i].getHeight(), KnobLayout::smallestHeight) << knobs[i].toString();
            EXPECT_TRUE (R (c.w, c.h).contains (knobs[i])) << knobs[i].toString();
            for (size_t j = i + 1; j < std::size (knobs); ++j)
                EXPECT_FALSE (knobs[i].intersects (knobs[j])) << knobs[i].toString() << " " << knobs[j].toString();
        }
    }
}

TEST (OscPanelLayout, ThreeHundredByTwoHundredForty)
{
    const auto b = OscPanelLayout::compute (300, 240);
    EXPECT_EQ (b.waveFrame, R (0, 0, 100, 240));
    EXPECT_EQ (b.chooser, R (30, 31, 40, 18));
    EXPECT_EQ (b.thumbnail, R (20, 70, 60, 100));
    EXPECT_EQ (b.mixFrame, R (100, 0, 200, 120));
    EXPECT_EQ (b.unisonFrame, R (100, 120, 200, 120));
    EXPECT_EQ (b.gain, R (100, 20, 50, 80));
    EXPECT_EQ (b.pan, R (150, 20, 50, 80));
    EXPECT_EQ (b.fine, R (200, 20, 50, 80));
    EXPECT_EQ (b.semi, R (250, 20, 50, 80));
    EXPECT_EQ (b.detune, R (99, 140, 66, 80));
    EXPECT_EQ (b.voices, R (166, 140, 66, 80));
    EXPECT_EQ (b.spread, R (232, 140, 66, 80));
}

// The panel inside the window's oscillator area at both ends of the window's range, and a panel
// squeezed to nothing: no negative sizes, every control inside the panel.
TEST (OscPanelLayout, StaysInsideThePanel)
{
    for (auto [w, h] : { std::pair { 700, 279 - 30 }, { 460, 179 - 30 }, { 0, 0 }, { 5, 3 }, { 41, 39 } })
    {
        const auto b = OscPanelLayout::compute (w, h);

        for (const auto& r : { b.waveFrame, b.mixFrame, b.unisonFrame, b.chooser, b.thumbnail, b.gain, b.pan, b.fine, b.semi })
        {
            EXPECT_GE (r.getWidth(), 0) << w << "x" << h;
            EXPECT_GE (r.getHeight(), 0) << w << "x" << h;
            EXPECT_TRUE (r.isEmpty() || R (0, 0, w, h).contains (r)) << r.toString() << " in " << w << "x" << h;
        }

        for (const auto& r : { b.detune, b.voices, b.spread })
            EXPECT_TRUE (r.getWidth() >= 0 && r.getHeight() >= 0) << w << "x" << h;
    }
}

TEST (EnvelopePanelLayout, FourHundredByThreeHundred)
{
    const auto b = EnvelopePanelLayout::compute (400, 300);
    EXPECT_EQ (b.envelopeEditor, R (0, 150, 400, 150));
    EXPECT_EQ (b.frame, R (0, 0, 400, 150));
    EXPECT_EQ (b.attack, R (10, 20, 95, 110));
    EXPECT_EQ (b.decay, R (105, 20, 95, 110));
    EXPECT_EQ (b.sustain, R (200, 20, 95, 110));
    EXPECT_EQ (b.release, R (295, 20, 95, 110));
}

TEST (EnvelopePanelLayout, OddAndTinySizes)
{
    // An odd height gives the drawing the smaller half.
    EXPECT_EQ (EnvelopePanelLayout::compute (400, 301).envelopeEditor, R (0, 151, 400, 150));

    for (auto [w, h] : { std::pair { 0, 0 }, { 15, 30 }, { 400, 50 } })
    {
        const auto b = EnvelopePanelLayout::compute (w, h);

        for (const auto& r : { b.frame, b.envelopeEditor, b.attack, b.decay, b.sustain, b.release })
            EXPECT_TRUE (r.getWidth() >= 0 && r.getHeight() >= 0) << r.toString() << " in " << w << "x" << h;
    }
}
