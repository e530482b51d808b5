#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** A parameter's real value (in its own units, e.g. seconds or hertz) rather than its normalised
    0..1 value. Any thread the parameter may be used on. */
namespace ParameterValues
{
/** The real value the parameter holds now. */
inline float getReal (const juce::RangedAudioParameter& parameter) noexcept
{
    return parameter.convertFrom0to1 (parameter.getValue());
}

/** True when a switch parameter is on. A host may leave a switch at any normalised value; it
    reads, shows and sounds as on from 0.5, as JUCE's bool parameter itself reads. */
inline bool isOn (const juce::RangedAudioParameter& parameter) noexcept
{
    return parameter.getValue() >= 0.5f;
}

/** Sets the parameter to a real value, as a host's automation would (listeners are told). */
inline void setReal (juce::RangedAudioParameter& parameter, float realValue)
{
    parameter.setValueNotifyingHost (parameter.convertTo0to1 (realValue));
}
} // namespace ParameterValues
