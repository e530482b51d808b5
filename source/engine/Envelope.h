#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

/** An attack-decay-sustain-release envelope: JUCE's ADSR, step for step, except that a release
    always runs from the level the note had at note-off down to silence in the release time.

    JUCE's envelope recomputes its release slope as sustain / release whenever it is given
    parameters, which the voice does every sub-block: a note released before it reached its sustain
    level then ended early, late or at once (with sustain 0, a click at the note-off sample). Here the
    slope is the note-off level / release, recomputed from that level when the release time changes,
    so parameters and modulation may change at any moment. A release from the sustain level goes
    exactly as in JUCE's envelope.

    Audio thread after setSampleRate(); nothing here allocates. */
class Envelope
{
public:
    using Parameters = juce::ADSR::Parameters;

    Envelope() noexcept  { recalculateRates(); }

    /** The times in seconds and the sustain level (0..1). Any time, also during a note. */
    void setParameters (const Parameters& newParameters) noexcept
    {
        jassert (sampleRate > 0.0);

        // The voice hands over its parameters every sub-block; the same four values give the same
        // rates and no change of state, so only a change pays for the three divisions.
        if (newParameters.attack == parameters.attack && newParameters.decay == parameters.decay
            && newParameters.sustain == parameters.sustain && newParameters.release == parameters.release)
            return;

        parameters = newParameters;
        recalculateRates();
    }

    const Parameters& getParameters() const noexcept  { return parameters; }

    /** True from noteOn() until the release has reached silence (or reset()). */
    bool isActive() const noexcept                    { return state != State::idle; }

    /** True while every next sample is the same value (sustain or silence) until a note event or
        new parameters: stepping through samples then changes nothing. */
    bool isHolding() const noexcept                   { return state == State::sustain || state == State::idle; }

    void setSampleRate (double newSampleRate) noexcept
    {
        jassert (newSampleRate > 0.0);
        sampleRate = newSampleRate;
    }

    void reset() noexcept
    {
        envelopeVal = 0.0f;
        state = State::idle;
    }

    /** Starts the attack from the current level (a stolen voice's envelope does not jump). */
    void noteOn() noexcept
    {
        if (attackRate > 0.0f)
        {
            state = State::attack;
        }
        else if (decayRate > 0.0f)
        {
            envelopeVal = 1.0f;
            state = State::decay;
        }
        else
        {
            envelopeVal = parameters.sustain;
            state = State::sustain;
        }
    }

    /** Starts the release from the current level. */
    void noteOff() noexcept
    {
        if (state == State::idle)
            return;

        if (parameters.release > 0.0f)
        {
            releaseLevel = envelopeVal;
            releaseRate = rateFor (releaseLevel, parameters.release);
            state = State::release;
        }
        else
        {
            reset();
        }
    }

    float getNextSample() noexcept
    {
        switch (state)
        {
            case State::idle:
                return 0.0f;

            case State::attack:
                envelopeVal += attackRate;

                if (envelopeVal >= 1.0f)
                {
                    envelopeVal = 1.0f;
                    goToNextState();
                }
                break;

            case State::decay:
                envelopeVal -= decayRate;

                if (envelopeVal <= parameters.sustain)
                {
                    envelopeVal = parameters.sustain;
                    goToNextState();
                }
                break;

            case State::sustain:
                envelopeVal = parameters.sustain;
                break;

            case State::release:
                envelopeVal -= releaseRate;

                if (envelopeVal <= 0.0f)
                    goToNextState();
                break;
        }

        return envelopeVal;
    }

    /** Multiplies numSamples samples of every channel of buffer by the envelope's next values. */
    void applyEnvelopeToBuffer (juce::AudioBuffer<float>& buffer, int startSample, int numSamples) noexcept
    {
        jassert (startSample + numSamples <= buffer.getNumSamples());

        if (state == State::idle)
        {
            buffer.clear (startSample, numSamples);
            return;
        }

        if (state == State::sustain)
        {
            buffer.applyGain (startSample, numSamples, parameters.sustain);
            return;
        }

        const auto numChannels = buffer.getNumChannels();

        while (--numSamples >= 0)
        {
            const auto env = getNextSample();

            for (int i = 0; i < numChannels; ++i)
                buffer.getWritePointer (i)[startSample] *= env;

            ++startSample;
        }
    }

private:
    /** distance / (seconds * sampleRate), or -1 for a time of 0: JUCE's rate arithmetic. */
    float rateFor (float distance, float seconds) const noexcept
    {
        return seconds > 0.0f ? (float) (distance / (seconds * sampleRate)) : -1.0f;
    }

    void recalculateRates() noexcept
    {
        attackRate = rateFor (1.0f, parameters.attack);
        decayRate = rateFor (1.0f - parameters.sustain, parameters.decay);
        // Before a note-off the release would start from the sustain level; during a release it
        // runs on from the level the note had.
        releaseRate = rateFor (state == State::release ? releaseLevel : parameters.sustain, parameters.release);

        if ((state == State::attack && attackRate <= 0.0f)
            || (state == State::decay && (decayRate <= 0.0f || envelopeVal <= parameters.sustain))
            || (state == State::release && releaseRate <= 0.0f))
        {
            goToNextState();
        }
    }

    void goToNextState() noexcept
    {
        if (state == State::attack)
            state = decayRate > 0.0f ? State::decay : State::sustain;
        else if (state == State::decay)
            state = State::sustain;
        else if (state == State::release)
            reset();
    }

    enum class State { idle, attack, decay, sustain, release };

    State state = State::idle;
    Parameters parameters;
    double sampleRate = 44100.0;
    float envelopeVal = 0.0f, attackRate = 0.0f, decayRate = 0.0f, releaseRate = 0.0f, releaseLevel = 0.0f;

    JUCE_LEAK_DETECTOR (Envelope)
};
