#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A push button drawn as a die that jumps twice and turns half a turn when pressed.

    Clicking does not toggle it. The run is driven by a 15 ms timer on the message thread. */
class DiceButton : public juce::Button,
                   public juce::Timer
{
public:
    DiceButton();
    ~DiceButton() override;

    void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void buttonStateChanged() override;
    void timerCallback() override;

    /** Progress of the current jump, 0 at rest. */
    float getAnimationPhase() const noexcept { return animationPhase; }

    /** Amount the phase advances per tick. */
    static constexpr float phaseStep = 0.025f;
    static constexpr int tickIntervalMs = 15;

private:
    float animationPhase = 0.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DiceButton)
};
