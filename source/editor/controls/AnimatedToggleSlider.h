#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A two-state switch drawn as a pill whose knob slides between "Uni" (off, left) and "Bi"
    (on, right). Clicking toggles it; the knob travels in 10 steps of a 15 ms message-thread timer
    and reverses from wherever it is.

    The knob travels only while the switch is on the screen, where someone can watch it move. A
    switch that is not showing (still being built, behind another tab, or painted off-screen into
    an image) stands where its state puts it, so that whatever paints it next paints the state. */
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

    /** Puts the knob at `position` (0 to 1) without changing the state; a running timer carries
        it on towards the state from there. For pictures of the switch part-way through its travel. */
    void setKnobPosition (float position);

    static constexpr float positionStep = 0.1f;
    static constexpr int tickIntervalMs = 15;

private:
    void settle();

    float knobPosition = 0.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AnimatedToggleSlider)
};
