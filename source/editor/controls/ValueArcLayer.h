#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

/** A knob's value arc at a live modulated value (the oscillators' Fine and Pan), drawn in a
    transparent layer the size of the dial and above it. While it shows a value the dial draws its
    track alone, so an arc that an LFO moves at every tick of the window's clock repaints only the
    stretch between its old and new ends and leaves the picture the dial keeps of itself as it is.
    It never takes the mouse. Message thread. */
class ValueArcLayer : public juce::Component
{
public:
    explicit ValueArcLayer (juce::Slider& dial);

    /** Shows the arc to `proportion` (normalised) in place of the dial's own. */
    void show (double proportion);

    /** The proportion shown, or none while the dial draws its own arc. */
    std::optional<double> getProportion() const noexcept  { return proportion; }

    void paint (juce::Graphics&) override;
    void enablementChanged() override  { repaint(); }

private:
    /** The part of the dial the arc's end covers between two proportions. */
    juce::Rectangle<int> arcBetween (double from, double to) const;

    juce::Slider& dial;
    std::optional<double> proportion;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ValueArcLayer)
};
