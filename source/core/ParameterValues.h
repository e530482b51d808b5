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

/** Sets the parameter to a real value, as a host's automation would (listeners are told). */
inline void setReal (juce::RangedAudioParameter& parameter, float realValue)
{
    parameter.setValueNotifyingHost (parameter.convertTo0to1 (realValue));
}
} // namespace ParameterValues
