/*
 * Checks the preset text format in both directions: a processor's sound and its `PresetInfo` are
 * written as text, parsed back and loaded into a second processor, which must end up with the same
 * parameter and modulation values. Malformed, oversized or invalid inputs must each give a null
 * sound and a one-line error. Name validation, and `readFile`'s refusal of anything but regular
 * files, are tested separately.
 */
#include <gtest/gtest.h>

#include "TestHelpers.h"
#include "core/ParameterValues.h"
#include "core/PluginProcessor.h"
#include "presets/PresetFormat.h"

#include <sys/stat.h>

namespace
{
// Wraps a body in the XML declaration and the `Parameters` root, so each case differs from a valid
// preset only in its body.
juce::String textOf (const juce::String& body)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Parameters>" + body + "</Parameters>\n";
}

// Passes the UTF-8 byte count rather than the character count, so the lengths agree for non-ASCII
// text.
PresetFormat::Parsed parseText (const juce::String& text)
{
    return PresetFormat::parse (text.toRawUTF8(), text.getNumBytesAsUTF8());
}

// A complete, valid `PRESET` element, so each hostile case below fails for its own reason only.
const juce::String goodInfo = "<PRESET name=\"Warm Pad\" category=\"Pad\" author=\"Me\" description=\"Soft.\" tags=\"warm, slow\"/>";
} // namespace

TEST (PresetFormatTest, WrittenPresetReadsBackAsTheSameSound)
{
    TempWaveFolder waves;
    waves.addWave ("Basic", "Saw.wav", sawCycle());
    OstrelSynthAudioProcessor processor (waves.getFolder());
    processor.apvts.getParameter ("FILTER1CUTOFF")->setValueNotifyingHost (0.3f);
    processor.modulationRoutes.setAmount ({ ModulationStore::mpePressure, "FILTER1CUTOFF" }, 0.5f);
    const auto sound = processor.createSoundXml();

    // The quotes and ampersand in the description test that writing escapes them and parsing
    // restores them exactly.
    const PresetInfo info { "Warm Pad", "Pad", "Me", "Pressure \"opens\" the filter & more.", { "warm", "slow" } };
    const auto text = PresetFormat::write (*sound, info);
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    EXPECT_TRUE (text.contains ("\n  <PARAM id=\"FILTER1CUTOFF\""));   // one entry per line: diffable

    const auto parsed = parseText (text);
    // ASSERT stops the test here so that `parsed.sound` is never dereferenced when null; the parse
    // error is printed.
    ASSERT_NE (parsed.sound, nullptr) << parsed.error;
    EXPECT_EQ (parsed.info.name, info.name);
    EXPECT_EQ (parsed.info.description, info.description);
    EXPECT_EQ (parsed.info.tags, info.tags);

    OstrelSynthAudioProcessor other (waves.getFolder());
    // Loading goes through a fresh processor, so the values it shows come only from the parsed
    // text.
    ASSERT_TRUE (other.loadPreset (*parsed.sound, { info.name, false, "Pad/Warm Pad.ostrelpreset" }));
    // Saved as hertz, to the parameter's grid of 0.01 Hz.
    EXPECT_NEAR (ParameterValues::getReal (*other.apvts.getParameter ("FILTER1CUTOFF")),
                 ParameterValues::getReal (*processor.apvts.getParameter ("FILTER1CUTOFF")), 0.01f);
    // Exact equality holds because 0.5 is sent and read back as the same float.
    EXPECT_EQ (other.modulationRoutes.getAmount ({ ModulationStore::mpePressure, "FILTER1CUTOFF" }), 0.5f);
}

// Every hostile preset is refused with a one-line reason; none crashes or is half loaded.
TEST (PresetFormatTest, HostileTextsAreRefusedWithAReason)
{
    // Ten thousand identical routes, to reach the parser's route limit.
    juce::String manyRoutes = "<MODROUTES>";
    for (int i = 0; i < 10000; ++i)
        manyRoutes << "<ROUTE source=\"LFO1\" target=\"OSC1GAIN\" amount=\"0.1\"/>";
    manyRoutes << "</MODROUTES>";

    // The comment alone is 2 MiB plus 10 bytes, so the whole text is over 2 MB regardless of its
    // wrapper.
    const juce::String huge = textOf (goodInfo + "<!--" + juce::String::repeatedString ("x", 2 * 1024 * 1024 + 10) + "-->");

    // A lone UTF-8 lead byte inside a description, which juce::String would not keep.
    const auto good = textOf (goodInfo);
    // Built as raw bytes and passed straight to `parse`: the first 60 bytes, one lead byte 0xC3
    // with no continuation byte, then the rest.
    juce::MemoryBlock notUtf8 (good.toRawUTF8(), 60);
    notUtf8.append ("\xc3", 1);
    notUtf8.append (good.toRawUTF8() + 60, good.getNumBytesAsUTF8() - 60);

    struct Case { const char* what; juce::String text; const char* reason; };
    // Each case pairs an input with a fragment its error must contain; the fragments are matched
    // by substring.
    const std::vector<Case> cases {
        { "truncated", textOf (goodInfo + "<PARAM id=\"OSC1GAIN\" value=\"0.5\"/>").dropLastCharacters (20), "not well-formed" },
        { "empty", "", "empty" },
        { "over 2 MB", huge, "too large" },
        { "10 000 routes", textOf (goodInfo + manyRoutes), "too many modulation routes" },
        { "NaN", textOf (goodInfo + "<PARAM id=\"OSC1GAIN\" value=\"nan\"/>"), "not a finite number" },
        { "infinity", textOf (goodInfo + "<PARAM id=\"OSC1GAIN\" value=\"1e999\"/>"), "not a finite number" },
        { "no description", textOf ("<PARAM id=\"OSC1GAIN\" value=\"0.5\"/>"), "no PRESET element" },
        { "other root", "<Other>" + goodInfo + "</Other>", "root element" },
        { "name with /", textOf ("<PRESET name=\"a/b\"/>"), "name is refused" },
        { "name ..", textOf ("<PRESET name=\"..\"/>"), "name is refused" },
        { "no name", textOf ("<PRESET category=\"Pad\"/>"), "name is refused" },
    };

    // `SCOPED_TRACE` labels any failure with the case name, because all cases share the same three
    // checks.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto parsed = parseText (c.text);
        EXPECT_EQ (parsed.sound, nullptr);
        EXPECT_TRUE (parsed.error.contains (c.reason)) << parsed.error;
        EXPECT_FALSE (parsed.error.containsChar ('\n'));
    }

    // Bypasses `parseText`, since turning the bytes into a `juce::String` would drop the lone
    // byte.
    const auto parsed = PresetFormat::parse (notUtf8.getData(), notUtf8.getSize());
    EXPECT_EQ (parsed.sound, nullptr);
    EXPECT_TRUE (parsed.error.contains ("not well-formed UTF-8")) << parsed.error;
}

// `checkName` returns an empty string for an accepted name and a reason otherwise.
TEST (PresetFormatTest, NamesThatCannotNameAFileAreRefused)
{
    for (const auto* bad : { "", " Pad", "Pad ", ".", "..", "a/b", "a\\b", "say \"hi\"", "a:b", "tab\there" })
        EXPECT_TRUE (PresetFormat::checkName (bad).isNotEmpty()) << bad;

    // Sixty-five characters are refused; every accepted name below is shorter.
    EXPECT_TRUE (PresetFormat::checkName (juce::String::repeatedString ("x", 65)).isNotEmpty());

    // `fromUTF8` reads the accented literals' bytes as UTF-8.
    for (const auto* good : { "Warm Pad", "Bass 2 (Dark)", "Ünïcödé Lead", "It's Fine" })
        EXPECT_TRUE (PresetFormat::checkName (juce::String::fromUTF8 (good)).isEmpty()) << good;
}

// Opening a FIFO for reading blocks until a writer appears, so `readFile` must refuse it without
// reading, or this test hangs.
TEST (PresetFormatTest, FilesThatAreNotPresetsAreRefusedWithoutBlocking)
{
    // `createTempFile` only yields an unused path, and `createDirectory` makes it a folder.
    const auto folder = juce::File::createTempFile ("presets");
    ASSERT_TRUE (folder.createDirectory());
    const auto fifo = folder.getChildFile ("x.ostrelpreset");
    // `mkfifo` returns 0 on success.
    ASSERT_EQ (::mkfifo (fifo.getFullPathName().toRawUTF8(), 0644), 0);

    EXPECT_EQ (PresetFormat::readFile (fifo).error, "not a regular file");
    EXPECT_EQ (PresetFormat::readFile (folder).error, "not a regular file");
    EXPECT_EQ (PresetFormat::readFile (folder.getChildFile ("none.ostrelpreset")).error, "no such file");
    // `/dev/zero` never ends, so reading it whole would never finish.
    EXPECT_EQ (PresetFormat::readFile (juce::File ("/dev/zero")).error, "not a regular file");
    // Not reached when an ASSERT above fails.
    folder.deleteRecursively();
}
