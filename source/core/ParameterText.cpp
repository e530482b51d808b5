/*
 * Formats parameter values with their units and reads typed text back through leadingNumber, which
 * takes only the number the text starts with; parseFiniteNumber alone requires the whole text to
 * be one number.
 */
#include "core/ParameterText.h"
#include "core/Constants.h"

#include <cmath>
#include <cstdlib>

namespace ParameterText
{
namespace
{
float leadingNumber (const juce::String& text)
{
    // Text that starts with no number reads as 0.
    return (float) text.getDoubleValue();
}
} // namespace

const juce::String& degreesSymbol()
{
    static const juce::String symbol = juce::String::charToString ((juce::juce_wchar) 0x00b0);
    return symbol;
}

juce::String timeToText (float seconds, int)
{
    // 0.5 s shows as "500 ms " and 1.25 s as "1.25 s ".
    if ((double) seconds <= 0.9)
        return juce::String (seconds * 1000.0f, 0) + " ms ";

    return juce::String (seconds, 2) + " s ";
}

float textToTime (const juce::String& text) { return leadingNumber (text) / 1000.0f; }

juce::String sustainToText (float value, int) { return juce::String (value * 100.0f, 0) + " % "; }
float textToSustain (const juce::String& text) { return leadingNumber (text) / 100.0f; }

juce::String depthToText (float value, int) { return juce::String (value * 100.0f, 0) + "%"; }
float textToDepth (const juce::String& text) { return leadingNumber (text) / 100.0f; }

juce::String frequencyToText (float hertz, int)
{
    // A value between 999 and 1000 already shows in kHz: 999.5 shows as "1.00 kHz".
    if (hertz <= 999.0f)
        return juce::String (hertz, 2) + " Hz";

    return juce::String (hertz / 1000.0f, 2) + " kHz";
}

float textToFrequency (const juce::String& text) { return leadingNumber (text); }

juce::String phaseToText (float radians, int)
{
    // Rounded down to whole degrees, so 90.9° shows as 90°; adding 0 turns a negative zero into a
    // positive one.
    return juce::String (std::floor (0.0f + radians * 360.0f / CONST::twoPi), 0) + degreesSymbol();
}

float textToPhase (const juce::String& text) { return 0.0f + leadingNumber (text) * CONST::twoPi / 360.0f; }

bool parseFiniteNumber (const juce::String& text, double& value)
{
    const auto utf8 = text.trim().toStdString();

    if (utf8.empty())
        return false;

    char* end = nullptr;
    value = std::strtod (utf8.c_str(), &end);
    // Fails when strtod stops before the end, as on "12 dB", or yields a non-finite value, as
    // "1e999" does.
    return end == utf8.c_str() + utf8.size() && std::isfinite (value);
}
} // namespace ParameterText
