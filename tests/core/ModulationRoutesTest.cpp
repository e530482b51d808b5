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
        return processor.synth.modAmounts.at (processor.apvts.getParameter (id))[(size_t) source].load();
    }

    OstrelSynthAudioProcessor processor;
    ModulationRoutes& routes = processor.modulationRoutes;
};
} // namespace

TEST_F (ModulationRoutesTest, ConnectAddsOneRowPerRoutablePair)
{
    struct Case { Route route; bool added; };
    const std::vector<Case> cases {
        { { Synth::lfo1, "FILTER1CUTOFF" }, true },
        { { Synth::lfo1, "FILTER1CUTOFF" }, false },          // the same pair again
        { { Synth::lfo1, "OSC1GAIN" }, true },                // same source, other target
        { { Synth::mpeLift, "FILTER1CUTOFF" }, true },        // other source, same target
        { { Synth::modEnv3, "ENV4RELEASE" }, true },
        { { -1, "OSC1GAIN" }, false },
        { { Synth::numModSources, "OSC1GAIN" }, false },
        { { Synth::lfo2, "NOSUCHPARAM" }, false },
        { { Synth::lfo2, "OSC1TYPE" }, false },               // a parameter without amounts
        { { Synth::lfo2, "" }, false },
    };

    std::vector<Route> expected;

    for (const auto& c : cases)
    {
        EXPECT_EQ (routes.connect (c.route), c.added) << c.route.source << " " << c.route.targetID;
        if (c.added)
            expected.push_back (c.route);
    }

    EXPECT_EQ (routes.getRows(), expected);

    for (const auto& route : expected)
        EXPECT_EQ (routes.getAmount (route), 0.0f);   // a new row changes no amount
}

TEST_F (ModulationRoutesTest, AmountsAreStoredForTheirOwnPairOnly)
{
    const Route a { Synth::lfo3, "OSC2PAN" }, b { Synth::mpePressure, "OSC2PAN" };
    routes.connect (a);
    routes.connect (b);

    routes.setAmount (a, 0.5f);
    routes.setAmount (b, -1.0f);
    EXPECT_EQ (stored (Synth::lfo3, "OSC2PAN"), 0.5f);
    EXPECT_EQ (stored (Synth::mpePressure, "OSC2PAN"), -1.0f);

    routes.setAmount (a, 3.0f);
    EXPECT_EQ (stored (Synth::lfo3, "OSC2PAN"), 1.0f);
    routes.setAmount (a, std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ (stored (Synth::lfo3, "OSC2PAN"), 1.0f);

    routes.disconnect (a);
    EXPECT_EQ (stored (Synth::lfo3, "OSC2PAN"), 0.0f);
    EXPECT_EQ (stored (Synth::mpePressure, "OSC2PAN"), -1.0f);
    EXPECT_EQ (routes.getRows(), std::vector<Route> { b });
}

TEST_F (ModulationRoutesTest, AmountsSetElsewhereShowAsRowsAfterTheUsersOwn)
{
    routes.connect ({ Synth::lfo4, "LFO2DEPTH" });
    processor.synth.modAmounts.at (processor.apvts.getParameter ("OSC3SEMI"))[Synth::mpeStrike].store (0.25f);
    processor.synth.modAmounts.at (processor.apvts.getParameter ("OSC1DETUNE"))[Synth::lfo1].store (-0.5f);

    const std::vector<Route> expected { { Synth::lfo4, "LFO2DEPTH" }, { Synth::lfo1, "OSC1DETUNE" }, { Synth::mpeStrike, "OSC3SEMI" } };
    EXPECT_EQ (routes.getRows(), expected);
    EXPECT_EQ (routes.getRows(), expected);   // asking again adds nothing
}

TEST_F (ModulationRoutesTest, ReplaceAllLeavesOnlyTheGivenRoutes)
{
    routes.connect ({ Synth::lfo1, "OSC1GAIN" });
    routes.setAmount ({ Synth::lfo1, "OSC1GAIN" }, 0.75f);
    routes.setAmount ({ Synth::lfo2, "OSC4GAIN" }, 0.5f);

    routes.replaceAll ({ { { Synth::modEnv1, "FILTER1RESONANCE" }, 0.25f },
                         { { Synth::lfo2, "NOSUCHPARAM" }, 0.5f },
                         { { Synth::mpeTimbre, "LFO3PHASE" }, 0.0f },
                         { { Synth::modEnv1, "FILTER1RESONANCE" }, -0.125f } });

    const std::vector<Route> expected { { Synth::modEnv1, "FILTER1RESONANCE" }, { Synth::mpeTimbre, "LFO3PHASE" } };
    EXPECT_EQ (routes.getRows(), expected);
    EXPECT_EQ (stored (Synth::modEnv1, "FILTER1RESONANCE"), -0.125f);
    EXPECT_EQ (stored (Synth::lfo1, "OSC1GAIN"), 0.0f);
    EXPECT_EQ (stored (Synth::lfo2, "OSC4GAIN"), 0.0f);
}

TEST (ModulationRouteNames, SourcesAreNamedAsInTheMenus)
{
    EXPECT_EQ (ModulationRoutes::sourceName (Synth::lfo1), "LFO1");
    EXPECT_EQ (ModulationRoutes::sourceName (Synth::mpeSlider), "MPE Slider");
    EXPECT_EQ (ModulationRoutes::sourceName (Synth::modEnv3), "Mod Envelope 3");
    EXPECT_EQ (ModulationRoutes::sourceName (99), "");

    for (int s = 0; s < Synth::numModSources; ++s)
        EXPECT_EQ (ModulationRoutes::sourceFromName (ModulationRoutes::sourceName (s)), s);

    EXPECT_EQ (ModulationRoutes::sourceFromName ("mpe slider"), -1);
    EXPECT_EQ (ModulationRoutes::sourceFromName (""), -1);
}
