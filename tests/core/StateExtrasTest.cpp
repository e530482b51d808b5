/*
 * Checks that a saved state carries modulation routes, the drawn custom cycle and its drawing
 * beside the parameters, and that loading rebuilds them exactly, plays the same and saves back to
 * the same bytes. It also checks that a state lacking these elements clears them, that each spoilt
 * element is refused on its own while the rest of the state loads, and that floats pass through
 * their short text form bit for bit. Helpers turn processors and XML into state blocks and back,
 * and the fixture gives every test a two-wave folder and an edited processor that uses every
 * extra.
 */
#include <gtest/gtest.h>

#include "TestHelpers.h"
#include "core/PluginProcessor.h"
#include "core/StateExtras.h"
#include "core/StateReader.h"

#include <cmath>
#include <limits>

namespace
{
using Route = ModulationRoutes::Route;

juce::MemoryBlock stateOf (OstrelSynthAudioProcessor& p)
{
    juce::MemoryBlock block;
    p.getStateInformation (block);
    return block;
}

// Goes through the host's entry point, which returns nothing, so tests judge a load only by its
// effects.
void load (OstrelSynthAudioProcessor& p, const juce::MemoryBlock& state)
{
    p.setStateInformation (state.getData(), (int) state.getSize());
}

// Wraps edited XML in the JUCE binary container, so a hand-spoilt tree can be fed back through
// load.
juce::MemoryBlock containerOf (const juce::XmlElement& xml)
{
    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary (xml, block);
    return block;
}

// Returns null when the reader refuses the block, so callers assert it is non-null before walking
// it.
std::unique_ptr<juce::XmlElement> xmlOf (const juce::MemoryBlock& state)
{
    return StateReader::xmlFromBinary (state.getData(), (int) state.getSize());
}

/** Every amount of the store, target by target, source by source. */
std::vector<float> allAmounts (OstrelSynthAudioProcessor& p)
{
    // Target-major order, so two vectors are equal only when every (target, source) pair matches,
    // including amounts set without a row.
    std::vector<float> amounts;
    const auto& store = p.synth.getModulation();
    for (int t = 0; t < store.getNumTargets(); ++t)
        for (int s = 0; s < ModulationStore::numSources; ++s)
            amounts.push_back (store.getAmount (t, s));
    return amounts;
}

bool allZero (const std::vector<float>& values)
{
    // Exact comparison; -0.0f also passes, since it equals 0.0f.
    return std::all_of (values.begin(), values.end(), [] (float v) { return v == 0.0f; });
}

// Two points with three handle offsets; the hostile cases reach these through the children of the
// DRAWING element.
WaveDrawing sampleDrawing()
{
    WaveDrawing d;
    d.points = { { 0.25f, 0.1f }, { 0.7f, 0.93f } };
    d.handleOffsets = { { 0.0f, 0.0f }, { 0.05f, -0.3f }, { -0.125f, 0.2f } };
    return d;
}

std::vector<float> oddCycle()
{
    // Values whose decimal forms are long, so a lossy writer would show.
    auto cycle = sineCycle (1024, 0.7f, 3);
    // Indices 5 to 7 are overwritten after the sine is built, so the cycle holds the smallest
    // denormal, a negative zero and a repeating fraction.
    cycle[5] = std::numeric_limits<float>::denorm_min();
    cycle[6] = -0.0f;
    cycle[7] = 1.0f / 3.0f;
    return cycle;
}

// Each test gets its own folder with Saw.wav and Sine.wav under Basic, so wave indices are the
// same in every test.
class StateExtrasTest : public ::testing::Test
{
protected:
    StateExtrasTest()
    {
        waves.addWave ("Basic", "Saw.wav", sawCycle());
        waves.addWave ("Basic", "Sine.wav", sineCycle());
    }

    // A processor in its default state, reading the fixture's folder.
    std::unique_ptr<OstrelSynthAudioProcessor> make() { return std::make_unique<OstrelSynthAudioProcessor> (waves.getFolder()); }

    /** A processor with a sound that needs everything the state holds: custom wave, routes, drawing. */
    std::unique_ptr<OstrelSynthAudioProcessor> makeEdited()
    {
        auto p = make();
        auto* type = p->apvts.getParameter ("OSC1TYPE");
        // The parameter takes a normalized value, so the custom index is converted first; this
        // makes oscillator 1 play the drawn cycle.
        type->setValueNotifyingHost (type->convertTo0to1 ((float) p->getWaveLibrary().getCustomIndex()));
        auto& routes = p->modulationRoutes;
        routes.connect ({ ModulationStore::lfo1, "FILTER1CUTOFF" });
        routes.setAmount ({ ModulationStore::lfo1, "FILTER1CUTOFF" }, -0.37f);
        routes.connect ({ ModulationStore::mpeSlider, "OSC1SEMI" });   // a row at 0 %: kept as a row
        routes.connect ({ ModulationStore::modEnv2, "OSC1DETUNE" });
        routes.setAmount ({ ModulationStore::modEnv2, "OSC1DETUNE" }, 0.123456789f);
        routes.setAmount ({ ModulationStore::lfo2, "LFO1FREQ" }, 1.0f);   // set without a row, as the renderer does
        // The cycle from oddCycle is the one later compared bit for bit.
        p->drawnWave.handOver (oddCycle());
        p->drawnWave.setDrawing (sampleDrawing());
        return p;
    }

    // A new driver on each call, so two processors rendered in turn start from the same point: one
    // note on, then 9600 samples.
    static juce::AudioBuffer<float> play (OstrelSynthAudioProcessor& p)
    {
        ProcessorDriver host (p);
        host.send (noteOn (2, 57));
        return host.render (9600);
    }

    // Processors read this folder, so its files must last as long as the test.
    TempWaveFolder waves;
};
} // namespace

TEST_F (StateExtrasTest, RestoresRoutesCycleAndDrawingIntoAFreshProcessorAndPlaysTheSame)
{
    auto source = makeEdited();
    const auto saved = stateOf (*source);

    auto target = make();
    load (*target, saved);

    // This includes the amount set without a row, so it proves that amounts are saved, not only
    // rows.
    EXPECT_EQ (allAmounts (*target), allAmounts (*source));
    // Without this, two all-zero stores would compare equal and prove nothing.
    EXPECT_FALSE (allZero (allAmounts (*target)));
    EXPECT_EQ (target->modulationRoutes.getRows(), source->modulationRoutes.getRows());
    EXPECT_EQ (target->modulationRoutes.getRows().size(), 4u);

    const auto cycle = target->drawnWave.getCycle();
    const auto expected = oddCycle();
    ASSERT_EQ (cycle.size(), expected.size());
    // Vector equality would accept 0.0f for -0.0f; memcmp compares the bits.
    EXPECT_EQ (std::memcmp (cycle.data(), expected.data(), cycle.size() * sizeof (float)), 0);   // -0 and denormals too
    EXPECT_EQ (target->drawnWave.getDrawing(), sampleDrawing());

    const auto a = play (*source), b = play (*target);
    // A silent render would make the sample-by-sample match trivial.
    EXPECT_GT (peak (a.getReadPointer (0), a.getNumSamples()), 0.01f);

    // Exact equality is expected: the same state and the same input should give identical samples.
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < a.getNumSamples(); ++i)
            ASSERT_EQ (a.getSample (ch, i), b.getSample (ch, i)) << "channel " << ch << " sample " << i;

    // What was loaded saves again to the same bytes.
    EXPECT_EQ (stateOf (*target), saved);
}

TEST_F (StateExtrasTest, NewElementsFollowTheUnchangedParametersAndStayOutOfTheParameterTree)
{
    auto p = makeEdited();
    const auto xml = xmlOf (stateOf (*p));
    ASSERT_NE (xml, nullptr);

    // 81 PARAM entries first, then exactly four extra elements, in the order checked below.
    ASSERT_EQ (xml->getNumChildElements(), 81 + 4);
    for (int i = 0; i < 81; ++i)
        EXPECT_EQ (xml->getChildElement (i)->getTagName(), "PARAM");
    EXPECT_EQ (xml->getChildElement (81)->getTagName(), "MODROUTES");
    EXPECT_EQ (xml->getChildElement (82)->getTagName(), "CUSTOMCYCLE");
    EXPECT_EQ (xml->getChildElement (83)->getTagName(), "DRAWING");
    EXPECT_EQ (xml->getChildElement (84)->getTagName(), "WAVES");

    const auto* route = xml->getChildElement (81)->getChildElement (0);
    EXPECT_EQ (route->getStringAttribute ("source"), "LFO1");
    EXPECT_EQ (route->getStringAttribute ("target"), "FILTER1CUTOFF");
    // Written as the shortest text that reads back to the same float, the rule the number test at
    // the end checks.
    EXPECT_EQ (route->getStringAttribute ("amount"), "-0.37");

    // Loading keeps the tree to its parameters, so panels walking it meet only "PARAM" children.
    auto fresh = make();
    load (*fresh, stateOf (*p));
    // After loading, the parameter tree holds only its 81 PARAM children; the extras are kept
    // elsewhere.
    EXPECT_EQ (fresh->apvts.state.getNumChildren(), 81);
    for (const auto& child : fresh->apvts.state)
        EXPECT_TRUE (child.hasType ("PARAM"));
}

TEST_F (StateExtrasTest, AStateWithoutTheNewElementsLoadsItsParametersAndClearsRoutesAndDrawing)
{
    auto older = make();
    auto* type = older->apvts.getParameter ("OSC1TYPE");
    type->setValueNotifyingHost (type->convertTo0to1 ((float) older->getWaveLibrary().getCustomIndex()));
    auto* cutoff = older->apvts.getParameter ("FILTER1CUTOFF");
    cutoff->setValueNotifyingHost (0.25f);
    auto xml = xmlOf (stateOf (*older));
    // Walking backwards keeps the indices still to visit valid while elements are removed.
    for (int i = xml->getNumChildElements(); --i >= 0;)
        if (! xml->getChildElement (i)->hasTagName ("PARAM"))
            xml->removeChildElement (xml->getChildElement (i), true);
    ASSERT_EQ (xml->getNumChildElements(), 81);

    // Loading into an edited processor makes the clearing visible: routes, amounts, cycle and
    // drawing must all go.
    auto p = makeEdited();
    load (*p, containerOf (*xml));

    // 0.25 is the normalized value set at 371, checked to within 1e-5.
    EXPECT_NEAR (p->apvts.getParameter ("FILTER1CUTOFF")->getValue(), 0.25f, 1e-5);
    EXPECT_TRUE (allZero (allAmounts (*p)));
    EXPECT_TRUE (p->modulationRoutes.getRows().empty());
    EXPECT_TRUE (p->drawnWave.getCycle().empty());
    EXPECT_EQ (p->drawnWave.getDrawing(), WaveDrawing());

    // "Custom" is silent again.
    EXPECT_EQ (peak (play (*p).getReadPointer (0), 9600), 0.0f);
}

TEST_F (StateExtrasTest, HostileElementsAreRefusedWithoutHarm)
{
    struct Case
    {
        // Names the case in the trace.
        const char* name;
        std::function<void (juce::XmlElement& root)> spoil;
        size_t rowsLeft;      // of the four routes the edited sound has
        bool cycleKept, drawingKept;
    };

    // Spoils one attribute of the first route only, so three of the four rows should survive.
    auto routeAttribute = [] (const char* attribute, juce::String value)
    {
        return [=] (juce::XmlElement& root) { root.getChildByName ("MODROUTES")->getChildElement (0)->setAttribute (attribute, value); };
    };
    // Rewrites the space-separated samples attribute; any bad sample must drop the whole cycle but
    // leave routes and drawing.
    auto cycleText = [] (std::function<juce::String (juce::String)> edit)
    {
        return [=] (juce::XmlElement& root)
        {
            auto* c = root.getChildByName ("CUSTOMCYCLE");
            c->setAttribute ("samples", edit (c->getStringAttribute ("samples")));
        };
    };
    // Spoils one attribute of the DRAWING child at the given index; the drawing is refused whole.
    auto pointAttribute = [] (int index, const char* attribute, juce::String value)
    {
        return [=] (juce::XmlElement& root) { root.getChildByName ("DRAWING")->getChildElement (index)->setAttribute (attribute, value); };
    };

    const std::vector<Case> cases {
        { "amount nan", routeAttribute ("amount", "nan"), 3, true, true },
        { "amount inf", routeAttribute ("amount", "inf"), 3, true, true },
        { "amount beyond 1", routeAttribute ("amount", "1.5"), 3, true, true },
        { "amount in hex", routeAttribute ("amount", "0x1p-1"), 3, true, true },
        { "amount with a unit", routeAttribute ("amount", "0.5%"), 3, true, true },
        { "amount missing", routeAttribute ("amount", ""), 3, true, true },
        { "unknown source", routeAttribute ("source", "LFO9"), 3, true, true },
        { "source in other case", routeAttribute ("source", "lfo1"), 3, true, true },
        { "unknown target", routeAttribute ("target", "NOSUCHPARAM"), 3, true, true },
        { "target that is not modulated", routeAttribute ("target", "OSC1TYPE"), 3, true, true },
        { "too many routes", [] (juce::XmlElement& root)
          {
              // Adds maxRoutes empty rows on top of the existing ones, passing the limit, and then
              // no row is kept at all (rowsLeft 0).
              for (int i = 0; i < StateExtras::maxRoutes; ++i)
                  root.getChildByName ("MODROUTES")->createNewChildElement ("ROUTE");
          }, 0, true, true },
        { "sample nan", cycleText ([] (juce::String s) { return "nan " + s.fromFirstOccurrenceOf (" ", false, false); }), 4, false, true },
        { "sample too loud", cycleText ([] (juce::String s) { return "1e30 " + s.fromFirstOccurrenceOf (" ", false, false); }), 4, false, true },
        { "sample not a number", cycleText ([] (juce::String s) { return s.replaceFirstOccurrenceOf (" ", " x "); }), 4, false, true },
        { "double separator", cycleText ([] (juce::String s) { return s.replaceFirstOccurrenceOf (" ", "  "); }), 4, false, true },
        { "trailing separator", cycleText ([] (juce::String s) { return s + " "; }), 4, false, true },
        { "cycle too long", cycleText ([] (juce::String) { return juce::String::repeatedString ("0 ", DrawnWave::maxCycleLength) + "0"; }), 4, false, true },
        { "point outside", pointAttribute (0, "x", "1.5"), 4, true, false },
        { "point nan", pointAttribute (1, "y", "nan"), 4, true, false },
        { "points out of order", pointAttribute (0, "x", "0.9"), 4, true, false },
        { "offset beyond the surface", pointAttribute (3, "dx", "-2"), 4, true, false },
        { "one segment missing", [] (juce::XmlElement& root)
          {
              auto* d = root.getChildByName ("DRAWING");
              d->removeChildElement (d->getChildElement (4), true);
          }, 4, true, false },
        { "too many points", [] (juce::XmlElement& root)
          {
              auto* d = root.getChildByName ("DRAWING");
              // The condition i <= maxPoints adds maxPoints + 1 point and segment pairs, each
              // point at x 1.
              for (int i = 0; i <= WaveDrawing::maxPoints; ++i)
              {
                  auto* point = d->createNewChildElement ("POINT");
                  point->setAttribute ("x", "1");
                  point->setAttribute ("y", "0.5");
                  d->createNewChildElement ("SEGMENT")->setAttribute ("dx", "0");
              }
          }, 4, true, false },
    };

    auto edited = makeEdited();
    // Saved once, then copied fresh for each case so spoils never add up.
    const auto good = xmlOf (stateOf (*edited));
    auto* cutoff = edited->apvts.getParameter ("FILTER1CUTOFF");

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        juce::XmlElement spoilt (*good);
        // The cutoff is written as the real value for normalized 0.75, so reading 0.75 back shows
        // the parameters loaded despite the spoilt extra.
        spoilt.getChildByAttribute ("id", "FILTER1CUTOFF")->setAttribute ("value", cutoff->convertFrom0to1 (0.75f));
        c.spoil (spoilt);

        // A freshly edited processor per case: a refused element must leave its part empty, not
        // keep what was there before.
        auto p = makeEdited();
        load (*p, containerOf (spoilt));

        EXPECT_NEAR (p->apvts.getParameter ("FILTER1CUTOFF")->getValue(), 0.75f, 1e-5);   // the rest of the state loads
        EXPECT_EQ (p->modulationRoutes.getRows().size(), c.rowsLeft);
        for (auto a : allAmounts (*p))
            EXPECT_TRUE (std::isfinite (a) && std::abs (a) <= 1.0f);
        EXPECT_EQ (p->drawnWave.getCycle().empty(), ! c.cycleKept);
        EXPECT_EQ (p->drawnWave.getDrawing() == sampleDrawing(), c.drawingKept);
        // Whatever was refused, the drawing left behind passes its own check.
        EXPECT_TRUE (p->drawnWave.getDrawing().isValid());
        // A finite peak means nothing that was loaded drives the voice to NaN or infinity.
        EXPECT_TRUE (std::isfinite (peak (play (*p).getReadPointer (0), 9600)));
    }
}

// The state fuzzer's seeds, loaded as a host would hand them over: nothing breaks, what loads saves and
// loads again to the same bytes, and the seeds with the new elements load what they say.
TEST_F (StateExtrasTest, FuzzSeedsLoadSafelyAndSaveStably)
{
    // A path fixed at build time; requiring at least 7 seeds makes an empty or wrong folder fail
    // instead of passing vacuously.
    const auto seeds = juce::File (OSTREL_STATE_SEEDS).findChildFiles (juce::File::findFiles, false, "*.state");
    ASSERT_GE (seeds.size(), 7);

    for (const auto& seed : seeds)
    {
        SCOPED_TRACE (seed.getFileName());
        juce::MemoryBlock bytes;
        ASSERT_TRUE (seed.loadFileAsData (bytes));

        // An edited processor, so seeds without the extras must clear them to save stably.
        auto p = makeEdited();
        load (*p, bytes);

        for (auto a : allAmounts (*p))
            ASSERT_TRUE (std::isfinite (a) && std::abs (a) <= 1.0f);
        EXPECT_TRUE (p->drawnWave.getDrawing().isValid());
        EXPECT_TRUE (DrawnWave::isAcceptableCycle (p->drawnWave.getCycle()));

        const auto saved = stateOf (*p);
        // Loading into a fresh processor and saving again must reproduce the bytes exactly.
        auto again = make();
        load (*again, saved);
        EXPECT_EQ (stateOf (*again), saved);

        if (seed.getFileName() == "routes-and-drawing.state")
        {
            EXPECT_EQ (p->modulationRoutes.getRows().size(), 3u);
            EXPECT_EQ (p->modulationRoutes.getAmount ({ ModulationStore::mpeSlider, "OSC1SEMI" }), -1.0f);
            EXPECT_EQ (p->drawnWave.getCycle().size(), 1024u);
            auto drawn = sampleDrawing();
            // The seed's drawing differs from sampleDrawing only in the second point's y.
            drawn.points[1].y = 0.9f;
            EXPECT_EQ (p->drawnWave.getDrawing(), drawn);
        }
        else if (seed.getFileName() == "hostile-extras.state")
        {
            EXPECT_EQ (p->modulationRoutes.getRows(), (std::vector<Route> { { ModulationStore::lfo2, "OSC1GAIN" } }));
            EXPECT_TRUE (p->drawnWave.getCycle().empty());
            EXPECT_EQ (p->drawnWave.getDrawing(), WaveDrawing());
        }
    }
}

TEST (StateExtrasNumbers, FloatsWriteShortAndReadBackBitForBit)
{
    for (float v : { 0.0f, -0.0f, 0.5f, -1.0f, 0.1f, 1.0f / 3.0f, 0.123456789f, std::numeric_limits<float>::denorm_min(),
                     std::numeric_limits<float>::min(), -std::numeric_limits<float>::max(), 1000.0f })
    {
        // Pre-set to 42, so a conversion that reports success without writing the value fails the
        // bit comparison.
        float back = 42.0f;
        const auto text = StateExtras::floatToText (v);
        ASSERT_TRUE (StateExtras::textToFloat (text, back)) << text;
        EXPECT_EQ (std::memcmp (&back, &v, sizeof v), 0) << text;
        // No text may be longer than 15 characters.
        EXPECT_LE (text.length(), 15) << text;
    }

    EXPECT_EQ (StateExtras::floatToText (0.5f), "0.5");

    // Refused: empty text, surrounding spaces, a leading plus, infinities, NaN, magnitudes beyond
    // float range, hex, a decimal comma, a unit, a doubled sign and a bare exponent.
    for (const char* refused : { "", " 1", "1 ", "+1", "inf", "-inf", "nan", "1e39", "0x10", "1,5", "0.5%", "--1", "1e" })
    {
        float value = 42.0f;
        EXPECT_FALSE (StateExtras::textToFloat (refused, value)) << refused;
        // A refused text leaves the output untouched.
        EXPECT_EQ (value, 42.0f) << refused;
    }
}
