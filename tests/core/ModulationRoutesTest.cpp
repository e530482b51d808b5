/*
 * Tests the list of modulation routes that a processor keeps, checking amounts both through that
 * list and straight from the synth's modulation store. The processor is given a folder path that
 * does not exist, since these tests need no waves. Connecting is expected to add a row with amount
 * 0 and to reject duplicates, out-of-range sources, unknown targets and parameters without
 * amounts. Setting an amount clamps it and ignores NaN. Disconnecting clears only its own pair.
 * Amounts set directly on the store appear as extra rows after the user's, and replacing
 * everything drops what came before.
 */
#include <gtest/gtest.h>

#include "TestHelpers.h"
#include "core/PluginProcessor.h"

namespace
{
using Route = ModulationRoutes::Route;

class ModulationRoutesTest : public ::testing::Test
{
protected:
    ModulationRoutesTest() : processor (juce::File ("/nonexistent-ostrel-test-waves")) {}

    float stored (int source, const char* id)
    {
        // Reads from the store rather than the route list, so a test sees what the synth would
        // actually use.
        return processor.synth.getModulation().getAmount (processor.apvts.getParameter (id), source);
    }

    OstrelSynthAudioProcessor processor;
    // Declared after the processor, so it binds to an already constructed member.
    ModulationRoutes& routes = processor.modulationRoutes;
};
} // namespace

TEST_F (ModulationRoutesTest, ConnectAddsOneRowPerRoutablePair)
{
    // Rejected cases: source −1, one past the last source, an unknown id, a parameter without
    // amounts and an empty id.
    struct Case { Route route; bool added; };
    const std::vector<Case> cases {
        { { ModulationStore::lfo1, "FILTER1CUTOFF" }, true },
        { { ModulationStore::lfo1, "FILTER1CUTOFF" }, false },          // the same pair again
        { { ModulationStore::lfo1, "OSC1GAIN" }, true },                // same source, other target
        { { ModulationStore::mpeLift, "FILTER1CUTOFF" }, true },        // other source, same target
        { { ModulationStore::modEnv3, "ENV4RELEASE" }, true },
        { { -1, "OSC1GAIN" }, false },
        { { ModulationStore::numSources, "OSC1GAIN" }, false },
        { { ModulationStore::lfo2, "NOSUCHPARAM" }, false },
        { { ModulationStore::lfo2, "OSC1TYPE" }, false },               // a parameter without amounts
        { { ModulationStore::lfo2, "" }, false },
    };

    std::vector<Route> expected;

    for (const auto& c : cases)
    {
        EXPECT_EQ (routes.connect (c.route), c.added) << c.route.source << " " << c.route.targetID;
        if (c.added)
            expected.push_back (c.route);
    }

    // Rows keep the order in which they were connected.
    EXPECT_EQ (routes.getRows(), expected);

    for (const auto& route : expected)
        EXPECT_EQ (routes.getAmount (route), 0.0f);   // a new row changes no amount
}

TEST_F (ModulationRoutesTest, AmountsAreStoredForTheirOwnPairOnly)
{
    const Route a { ModulationStore::lfo3, "OSC2PAN" }, b { ModulationStore::mpePressure, "OSC2PAN" };
    routes.connect (a);
    routes.connect (b);

    routes.setAmount (a, 0.5f);
    routes.setAmount (b, -1.0f);
    EXPECT_EQ (stored (ModulationStore::lfo3, "OSC2PAN"), 0.5f);
    EXPECT_EQ (stored (ModulationStore::mpePressure, "OSC2PAN"), -1.0f);

    // 3.0 is clamped to 1.0, and NaN then leaves the stored 1.0 unchanged.
    routes.setAmount (a, 3.0f);
    EXPECT_EQ (stored (ModulationStore::lfo3, "OSC2PAN"), 1.0f);
    routes.setAmount (a, std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ (stored (ModulationStore::lfo3, "OSC2PAN"), 1.0f);

    // Disconnecting zeroes only its own pair; b keeps its −1.
    routes.disconnect (a);
    EXPECT_EQ (stored (ModulationStore::lfo3, "OSC2PAN"), 0.0f);
    EXPECT_EQ (stored (ModulationStore::mpePressure, "OSC2PAN"), -1.0f);
    EXPECT_EQ (routes.getRows(), std::vector<Route> { b });
}

TEST_F (ModulationRoutesTest, AmountsSetElsewhereShowAsRowsAfterTheUsersOwn)
{
    routes.connect ({ ModulationStore::lfo4, "LFO2DEPTH" });
    processor.synth.getModulation().setAmount (processor.apvts.getParameter ("OSC3SEMI"), ModulationStore::mpeStrike, 0.25f);
    processor.synth.getModulation().setAmount (processor.apvts.getParameter ("OSC1DETUNE"), ModulationStore::lfo1, -0.5f);

    // The two amounts set directly on the store follow the user's row, and not in the order in
    // which they were set.
    const std::vector<Route> expected { { ModulationStore::lfo4, "LFO2DEPTH" }, { ModulationStore::lfo1, "OSC1DETUNE" }, { ModulationStore::mpeStrike, "OSC3SEMI" } };
    EXPECT_EQ (routes.getRows(), expected);
    EXPECT_EQ (routes.getRows(), expected);   // asking again adds nothing
}

TEST_F (ModulationRoutesTest, ReplaceAllLeavesOnlyTheGivenRoutes)
{
    routes.connect ({ ModulationStore::lfo1, "OSC1GAIN" });
    routes.setAmount ({ ModulationStore::lfo1, "OSC1GAIN" }, 0.75f);
    routes.setAmount ({ ModulationStore::lfo2, "OSC4GAIN" }, 0.5f);

    // Of the given routes, the unknown target is dropped and the repeated pair appears once with
    // its last amount, −0.125. A zero amount still gives a row. The earlier amounts, including one
    // set without connecting, are cleared to 0.
    routes.replaceAll ({ { { ModulationStore::modEnv1, "FILTER1RESONANCE" }, 0.25f },
                         { { ModulationStore::lfo2, "NOSUCHPARAM" }, 0.5f },
                         { { ModulationStore::mpeTimbre, "LFO3PHASE" }, 0.0f },
                         { { ModulationStore::modEnv1, "FILTER1RESONANCE" }, -0.125f } });

    const std::vector<Route> expected { { ModulationStore::modEnv1, "FILTER1RESONANCE" }, { ModulationStore::mpeTimbre, "LFO3PHASE" } };
    EXPECT_EQ (routes.getRows(), expected);
    EXPECT_EQ (stored (ModulationStore::modEnv1, "FILTER1RESONANCE"), -0.125f);
    EXPECT_EQ (stored (ModulationStore::lfo1, "OSC1GAIN"), 0.0f);
    EXPECT_EQ (stored (ModulationStore::lfo2, "OSC4GAIN"), 0.0f);
}

TEST (ModulationRouteNames, SourcesAreNamedAsInTheMenus)
{
    EXPECT_EQ (ModulationRoutes::sourceName (ModulationStore::lfo1), "LFO1");
    EXPECT_EQ (ModulationRoutes::sourceName (ModulationStore::mpeSlider), "MPE Slider");
    EXPECT_EQ (ModulationRoutes::sourceName (ModulationStore::modEnv3), "Mod Envelope 3");
    EXPECT_EQ (ModulationRoutes::sourceName (99), "");

    // Every source's name must map back to the same source.
    for (int s = 0; s < ModulationStore::numSources; ++s)
        EXPECT_EQ (ModulationRoutes::sourceFromName (ModulationRoutes::sourceName (s)), s);

    // Name lookup is case-sensitive, and an empty name finds no source.
    EXPECT_EQ (ModulationRoutes::sourceFromName ("mpe slider"), -1);
    EXPECT_EQ (ModulationRoutes::sourceFromName (""), -1);
}
