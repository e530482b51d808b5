/*
 * Checks how the modulation store finds sources by name, keeps one amount per target and source,
 * and passes those amounts to the audio thread's copies. Amounts and parameter values written on
 * the message side do not appear in getAmountsBySource, getBases or isRouted until readAmounts or
 * readBases runs. So each test writes first, checks that the old copy is unchanged, then reads and
 * checks again.
 */
#include <gtest/gtest.h>

#include "engine/ModulationStore.h"

TEST (ModulationStoreTest, SourcesAreFoundByDisplayNameOrEnumeratorInAnyCase)
{
    // A name matches either the display name or the enumerator, in any case. A source number past
    // the last, an empty name and a name without its number all give -1.
    const struct { const char* name; int source; } cases[] = {
        { "LFO1", ModulationStore::lfo1 },          { "lfo4", ModulationStore::lfo4 },
        { "MPE Slider", ModulationStore::mpeSlider }, { "mpe slider", ModulationStore::mpeSlider },
        { "mpeSlider", ModulationStore::mpeSlider }, { "MPESTRIKE", ModulationStore::mpeStrike },
        { "Mod Envelope 3", ModulationStore::modEnv3 }, { "modEnv1", ModulationStore::modEnv1 },
        { "LFO5", -1 }, { "", -1 }, { "Mod Envelope", -1 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (ModulationStore::findSource (c.name), c.source) << c.name;

    // Both name lists must hold exactly one entry per source, so a source added without names
    // fails here.
    ASSERT_EQ (ModulationStore::getSourceNames().size(), ModulationStore::numSources);
    ASSERT_EQ (ModulationStore::getSourceEnumerators().size(), ModulationStore::numSources);
}

TEST (ModulationStoreTest, AmountsAreSetAndReadPerTargetAndSourceAndCopiedSourceBySource)
{
    // notTarget is never added, so it stands for any parameter the store does not modulate.
    juce::AudioParameterFloat a ("A", "A", 0.0f, 1.0f, 0.25f), b ("B", "B", 0.0f, 1.0f, 0.75f), notTarget ("C", "C", 0.0f, 1.0f, 0.5f);
    ModulationStore store;
    store.addTarget (&a);
    store.addTarget (&b);

    // Targets are indexed in the order addTarget received them.
    EXPECT_EQ (store.indexOf (&b), 1);
    EXPECT_EQ (store.indexOf (&notTarget), -1);
    EXPECT_TRUE (store.setAmount (&b, ModulationStore::mpeLift, -0.5f));
    // setAmount reports false for a parameter that is not a target and for a source outside 0 to
    // numSources - 1.
    EXPECT_FALSE (store.setAmount (&notTarget, ModulationStore::lfo1, 0.5f));
    EXPECT_FALSE (store.setAmount (&a, ModulationStore::numSources, 0.5f));
    EXPECT_FALSE (store.setAmount (&a, -1, 0.5f));
    // setAmount also accepts the target's index in place of the parameter.
    store.setAmount (0, ModulationStore::lfo2, 0.125f);

    EXPECT_EQ (store.getAmount (&b, ModulationStore::mpeLift), -0.5f);
    EXPECT_EQ (store.getAmount (&a, ModulationStore::lfo2), 0.125f);
    // An amount never set, or asked of a non-target, reads as 0.
    EXPECT_EQ (store.getAmount (&a, ModulationStore::mpeLift), 0.0f);
    EXPECT_EQ (store.getAmount (&notTarget, ModulationStore::lfo1), 0.0f);

    // Nothing reaches the voices' copies until the audio thread reads them.
    a.setValueNotifyingHost (0.5f);
    // The copy is laid out source by source, with one slot per target in each source. With two
    // targets, lfo2 for target 0 sits at lfo2 * 2 + 0.
    EXPECT_EQ (store.getAmountsBySource()[ModulationStore::lfo2 * 2 + 0], 0.0f);
    // The base still holds a's default of 0.25 even though the parameter is now 0.5.
    EXPECT_EQ (store.getBases()[0], 0.25f);

    store.readAmounts();
    store.readBases();
    EXPECT_EQ (store.getAmountsBySource()[ModulationStore::lfo2 * 2 + 0], 0.125f);
    EXPECT_EQ (store.getAmountsBySource()[ModulationStore::mpeLift * 2 + 1], -0.5f);
    EXPECT_EQ (store.getAmountsBySource()[ModulationStore::mpeLift * 2 + 0], 0.0f);
    EXPECT_EQ (store.getBases()[0], 0.5f);
    EXPECT_EQ (store.getBases()[1], 0.75f);
}

// A source counts as routed when any target has a nonzero amount for it, judged only from the copy
// made by the last readAmounts.
TEST (ModulationStoreTest, RoutedSourcesFollowTheLastReadOfTheAmounts)
{
    juce::AudioParameterFloat a ("A", "A", 0.0f, 1.0f, 0.25f), b ("B", "B", 0.0f, 1.0f, 0.75f);
    ModulationStore store;
    store.addTarget (&a);
    store.addTarget (&b);
    store.setAmount (1, ModulationStore::modEnv3, -0.25f);
    store.setAmount (0, ModulationStore::lfo1, 0.5f);

    // Two amounts are already set, yet nothing counts as routed before the first read.
    for (int s = 0; s < ModulationStore::numSources; ++s)
        EXPECT_FALSE (store.isRouted (s)) << "source " << s << " before the first read";

    store.readAmounts();

    for (int s = 0; s < ModulationStore::numSources; ++s)
        EXPECT_EQ (store.isRouted (s), s == ModulationStore::modEnv3 || s == ModulationStore::lfo1) << "source " << s;

    // Clearing the last amount of a source unroutes it at the next read.
    store.setAmount (0, ModulationStore::lfo1, 0.0f);
    EXPECT_TRUE (store.isRouted (ModulationStore::lfo1));
    store.readAmounts();
    EXPECT_FALSE (store.isRouted (ModulationStore::lfo1));
    EXPECT_TRUE (store.isRouted (ModulationStore::modEnv3));
}
