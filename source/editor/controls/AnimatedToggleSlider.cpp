/*
 * Paints a two-state pill with a sliding knob and moves that knob on a message-thread timer.
 * buttonStateChanged either snaps the knob to the state or starts the timer. timerCallback steps
 * knobPosition toward the toggle state and stops at 0 or 1. Painting reads only knobPosition, so
 * what is drawn follows the animation rather than the state.
 */
#include "editor/controls/AnimatedToggleSlider.h"

#include "editor/controls/ToggleGeometry.h"
#include "style/TavikColours.h"

AnimatedToggleSlider::AnimatedToggleSlider() : juce::Button ({})
{
    setClickingTogglesState (true);
}

AnimatedToggleSlider::~AnimatedToggleSlider() = default;

void AnimatedToggleSlider::paintButton (juce::Graphics& g, bool, bool)
{
    const auto w = getWidth();
    const auto h = getHeight();
    const auto p = knobPosition;

    g.setColour (ToggleGeometry::pillColour (p));
    g.fillRoundedRectangle (0.0f, 0.0f, (float) w, (float) h, (float) h * 0.5f);

    g.setColour (TavikColours::alabaster);
    g.fillEllipse (ToggleGeometry::knobBounds ((float) w, (float) h, p));

    g.setColour (TavikColours::charcoal);
    g.setFont (juce::Font (12.0f));
    g.drawText ("Uni", juce::Rectangle<int> (0, 0, w / 2, h), juce::Justification::centred, true);
    // The right half is w - w / 2 wide, so with an odd width it gets the extra pixel.
    g.drawText ("Bi", juce::Rectangle<int> (w / 2, 0, w - w / 2, h), juce::Justification::centred, true);
}

void AnimatedToggleSlider::buttonStateChanged()
{
    // An attachment sets the state while the panel is being built, before any window shows it,
    // and a hidden tab follows automation; an image painted then would show the old position.
    if (! isShowing())
    {
        settle();
        return;
    }

    // The timer runs even when the knob already sits at the target; the first tick then finds it
    // at an end and stops.
    startTimer (tickIntervalMs);
}

void AnimatedToggleSlider::settle()
{
    stopTimer();
    setKnobPosition (getToggleState() ? 1.0f : 0.0f);
}

void AnimatedToggleSlider::setKnobPosition (float position)
{
    const auto p = juce::jlimit (0.0f, 1.0f, position);

    // Repaints only on an actual change.
    if (p != knobPosition)
    {
        knobPosition = p;
        repaint();
    }
}

void AnimatedToggleSlider::timerCallback()
{
    const auto step = getToggleState() ? positionStep : -positionStep;
    // Clamping puts the knob exactly on 0 or 1 even when float steps overshoot, and reaching an
    // end is what stops the timer.
    knobPosition = juce::jmin (1.0f, juce::jmax (0.0f, knobPosition + step));

    if (knobPosition == 0.0f || knobPosition == 1.0f)
        stopTimer();

    repaint();
}
