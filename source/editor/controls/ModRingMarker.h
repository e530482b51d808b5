#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

/** The dot at a routed knob's live modulated value, drawn in a transparent layer the size of the
    rings. It is a component of its own, above the rings and beside them rather than inside them,
    so that moving the dot (at every tick of the window's clock while an LFO runs) repaints only
    one rectangle round its old and new places and leaves the pictures the dial and the rings keep
    of themselves as they are. It never takes the mouse. Message thread. */
class ModRingMarker : public juce::Component
{
public:
    ModRingMarker();

    /** Shows the dot filling `area` (its edge included), or none. */
    void showAt (std::optional<juce::Rectangle<float>> area);

    /** Where the dot is drawn, or none. */
    std::optional<juce::Rectangle<float>> getArea() const noexcept  { return area; }

    static constexpr float edge = 0.6f;

    void paint (juce::Graphics&) override;

private:
    std::optional<juce::Rectangle<float>> area;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModRingMarker)
};
