#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A two-state switch drawn as a pill whose knob slides between "Uni" (off, left) and "Bi"
    (on, right). Clicking toggles it; the knob travels in 10 steps of a 15 ms message-thread timer
    and reverses from wherever it is. */
class AnimatedToggleSlider : public juce::Button,
                             public juce::Timer
{
public:
    AnimatedToggleSlider();
    ~AnimatedToggleSlider() override;

    void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void buttonStateChanged() override;
    void timerCallback() override;

    /** Where the knob is: 0 at the left ("Uni"), 1 at the right ("Bi"). */
    float getKnobPosition() const noexcept { return knobPosition; }

    static constexpr float positionStep = 0.1f;
    static constexpr int tickIntervalMs = 15;

private:
    float knobPosition = 0.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AnimatedToggleSlider)
};
