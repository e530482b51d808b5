/*
 * Builds the processor's parameter list: four parameters per envelope, nine per oscillator, five
 * per LFO and four per filter, then the MPE switch, with each unit's ID and name made by
 * CONST::forUnit from its unit number. The order of the push_back calls is the order the processor
 * lists its parameters, which hosts index by and which getParameterValues and printSound read by
 * position, so inserting or moving one shifts every later one. The defaults set here are what a
 * preset falls back to for any parameter it does not set.
 */
#include "core/PluginProcessor.h"
#include "core/Constants.h"
#include "core/ParameterText.h"
#include "core/WaveTypeParameter.h"

namespace
{
using Range = juce::NormalisableRange<float>;

// Wraps AudioParameterFloat with an empty unit label and the generic category; a null converter
// leaves JUCE's default text for that direction.
std::unique_ptr<juce::AudioParameterFloat> floatParameter (const juce::String& id, const juce::String& name, Range range, float defaultValue,
                                                           std::function<juce::String (float, int)> toText = nullptr,
                                                           std::function<float (const juce::String&)> fromText = nullptr)
{
    return std::make_unique<juce::AudioParameterFloat> (id, name, range, defaultValue, juce::String(),
                                                        juce::AudioProcessorParameter::genericParameter,
                                                        std::move (toText), std::move (fromText));
}
} // namespace

juce::AudioProcessorValueTreeState::ParameterLayout OstrelSynthAudioProcessor::createParams()
{
    ParameterList params;

    for (int n = 1; n <= CONST::numEnvelopes; ++n)
        createEnvParams (params, n);

    createOscParams (params);
    createLFOParams (params);

    for (int n = 1; n <= CONST::numFilters; ++n)
    {
        params.push_back (std::make_unique<juce::AudioParameterBool> (CONST::forUnit (CONST::FILTER1_BYPASS_ID, n),
                                                                      CONST::forUnit (CONST::FILTER1_BYPASS_NAME, n), false));
        params.push_back (std::make_unique<juce::AudioParameterFloat> (CONST::forUnit (CONST::FILTER1_RES_ID, n),
                                                                       CONST::forUnit (CONST::FILTER1_RES_NAME, n), 0.0f, 1.0f, 0.2f));
        params.push_back (std::make_unique<juce::AudioParameterFloat> (CONST::forUnit (CONST::FILTER1_DRIVE_ID, n),
                                                                       CONST::forUnit (CONST::FILTER1_DRIVE_NAME, n), 1.0f, 8.0f, 1.0f));
        // An interval of 0.01 Hz and a skew of 0.4 give the low frequencies most of the travel:
        // the 500 Hz default sits at about 0.3 of it.
        params.push_back (floatParameter (CONST::forUnit (CONST::FILTER1_CUTOFF_ID, n), CONST::forUnit (CONST::FILTER1_CUTOFF_NAME, n),
                                          Range (20.0f, 10000.0f, 0.01f, 0.4f), 500.0f,
                                          ParameterText::frequencyToText, ParameterText::textToFrequency));
    }

    // Always added last and on by default; restoreSound keeps a preset from setting it and
    // printSound leaves it out of the sound's print.
    params.push_back (std::make_unique<juce::AudioParameterBool> (CONST::MPEON_ID, CONST::MPEON_NAME, true));

    // Moves each unique_ptr into the layout, leaving the local list holding nulls.
    return { std::make_move_iterator (params.begin()), std::make_move_iterator (params.end()) };
}

void OstrelSynthAudioProcessor::createEnvParams (ParameterList& params, int n)
{
    // Times are in seconds; a skew of 0.5 spreads the short times over more of the knob, so the 10
    // ms attack default lands at about 0.07 of its travel.
    params.push_back (floatParameter (CONST::forUnit (CONST::ENV1_ATTACK_ID, n), CONST::forUnit (CONST::ENV1_ATTACK_NAME, n),
                                      Range (0.001f, 2.0f, 0.001f, 0.5f), 0.01f, ParameterText::timeToText, ParameterText::textToTime));
    params.push_back (floatParameter (CONST::forUnit (CONST::ENV1_DECAY_ID, n), CONST::forUnit (CONST::ENV1_DECAY_NAME, n),
                                      Range (0.001f, 1.0f, 0.001f, 0.5f), 0.15f, ParameterText::timeToText, ParameterText::textToTime));
    params.push_back (floatParameter (CONST::forUnit (CONST::ENV1_SUSTAIN_ID, n), CONST::forUnit (CONST::ENV1_SUSTAIN_NAME, n),
                                      Range (0.0f, 1.0f, 0.01f, 1.0f), 1.0f, ParameterText::sustainToText, ParameterText::textToSustain));
    params.push_back (floatParameter (CONST::forUnit (CONST::ENV1_RELEASE_ID, n), CONST::forUnit (CONST::ENV1_RELEASE_NAME, n),
                                      Range (0.001f, 3.0f, 0.001f, 0.5f), 0.1f, ParameterText::timeToText, ParameterText::textToTime));
}

void OstrelSynthAudioProcessor::createOscParams (ParameterList& params)
{
    // Reads the wave library, so waveLibrary must be initialised before apvts, whose initialiser
    // calls createParams.
    const auto choices = waveLibrary->getChoiceNames();

    // 0 dB sits at the middle of the gain knob's travel.
    constexpr float gainSkew = 2.7580879f;

    for (int n = 1; n <= CONST::numOscillators; ++n)
    {
        auto id = [n] (const juce::String& s) { return CONST::forUnit (s, n); };

        // Default choice 0 is the first of the library's names; restoreSound holds a saved choice
        // within 0 to getCustomIndex().
        params.push_back (std::make_unique<WaveTypeParameter> (id (CONST::OSC1_TYPE_ID), id (CONST::OSC1_TYPE_NAME), choices, 0));
        params.push_back (std::make_unique<juce::AudioParameterInt> (id (CONST::OSC1_DETUNE_ID), id (CONST::OSC1_DETUNE_NAME), -99, 99, 0));
        params.push_back (std::make_unique<juce::AudioParameterFloat> (id (CONST::OSC1_SEMI_ID), id (CONST::OSC1_SEMI_NAME), -24.0f, 24.0f, 0.0f));
        params.push_back (floatParameter (id (CONST::OSC1_GAIN_ID), id (CONST::OSC1_GAIN_NAME), Range (-42.0f, 12.0f, 0.01f, gainSkew), 0.0f));
        params.push_back (std::make_unique<juce::AudioParameterFloat> (id (CONST::OSC1_PAN_ID), id (CONST::OSC1_PAN_NAME), -1.0f, 1.0f, 0.0f));
        params.push_back (std::make_unique<juce::AudioParameterInt> (id (CONST::OSC1_UNISON_VOICES_ID), id (CONST::OSC1_UNISON_VOICES_NAME), 1, 8, 1));
        params.push_back (std::make_unique<juce::AudioParameterFloat> (id (CONST::OSC1_UNISON_DETUNE_ID), id (CONST::OSC1_UNISON_DETUNE_NAME), 0.0f, 1.0f, 0.0f));
        params.push_back (std::make_unique<juce::AudioParameterFloat> (id (CONST::OSC1_UNISON_SPREAD_ID), id (CONST::OSC1_UNISON_SPREAD_NAME), 0.0f, 1.0f, 0.0f));
        // Only the first oscillator's bypass switch starts on.
        params.push_back (std::make_unique<juce::AudioParameterBool> (id (CONST::OSC1_BYPASS_ID), id (CONST::OSC1_BYPASS_NAME), n == 1));
    }
}

void OstrelSynthAudioProcessor::createLFOParams (ParameterList& params)
{
    // A choice parameter's real value is its index into these names, so reordering or inserting
    // one changes which wave a saved sound plays.
    const juce::StringArray waves { "sine", "triangle", "sawUp", "sawDown", "square", "random" };

    for (int n = 1; n <= CONST::numLfos; ++n)
    {
        auto id = [n] (const juce::String& s) { return CONST::forUnit (s, n); };

        // Radians from 0 to one full turn, shown and typed in degrees through ParameterText.
        params.push_back (floatParameter (id (CONST::LFO1_PHASE_ID), id (CONST::LFO1_PHASE_NAME), Range (0.0f, CONST::twoPi, 0.001f, 1.0f), 0.0f,
                                          ParameterText::phaseToText, ParameterText::textToPhase));
        params.push_back (std::make_unique<juce::AudioParameterBool> (id (CONST::LFO1_POLARITY_ID), id (CONST::LFO1_POLARITY_NAME), false));
        params.push_back (std::make_unique<juce::AudioParameterChoice> (id (CONST::LFO1_WAVE_ID), id (CONST::LFO1_WAVE_NAME), waves, 0));
        // A skew of 0.3 gives the slow rates most of the travel: the 1 Hz default sits at about
        // 0.33 of it.
        params.push_back (floatParameter (id (CONST::LFO1_FREQ_ID), id (CONST::LFO1_FREQ_NAME), Range (0.001f, 40.0f, 0.001f, 0.3f), 1.0f));
        params.push_back (floatParameter (id (CONST::LFO1_DEPTH_ID), id (CONST::LFO1_DEPTH_NAME), Range (0.0f, 1.0f, 0.01f, 1.0f), 1.0f,
                                          ParameterText::depthToText, ParameterText::textToDepth));
    }
}
