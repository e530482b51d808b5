#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "editor/controls/ModRingGeometry.h"
#include "editor/controls/ModRingMarker.h"

#include <functional>
#include <optional>
#include <vector>

/** The modulation drawn over a knob's dial: one ring per route round the value arc, from the
    knob's value to where the route's full depth reaches, in its source's colour; a marker at the
    live modulated value of the last sounding voice; and, while a modulation source is dragged
    over the knob, a highlight in that source's colour.

    It lies over the dial but takes the mouse only on its rings (and on the whole dial while Alt
    is held and there are routes): dragging a ring up or down changes that route's depth, Alt-drag
    on the dial changes the selected route's, a double-click on a ring removes its route, and the
    tooltip over a ring names its route. The owner turns these into edits (and opens the menu of a
    right-click, listening to the mouse here). Everything else goes to the dial beneath.

    While it draws anything it keeps its picture (WholeScaleImageCache), drawn again only when a
    ring, the knob's value or the highlight changes. The live value's marker is a component of its
    own, which the owner adds beside this one and above it (getMarker()): the marker moves at every
    tick of the window's clock while an LFO runs, and the rings' picture stays as it is under it.
    Message thread. */
class ModRingOverlay : public juce::Component,
                       public juce::TooltipClient,
                       private juce::Slider::Listener
{
public:
    struct Ring
    {
        int source = 0;
        float depth = 0.0f;        // -1 to 1, a fraction of the knob's travel
        juce::Colour colour;
        juce::String text;         // "LFO 2 → Cutoff, 35 %"

        bool operator== (const Ring& o) const noexcept
        {
            return source == o.source && depth == o.depth && colour == o.colour && text == o.text;
        }
    };

    explicit ModRingOverlay (juce::Slider& dial);
    ~ModRingOverlay() override;

    /** The live value's marker, for the owner to add to this overlay's parent, above it. */
    ModRingMarker& getMarker() noexcept  { return marker; }

    /** Puts the marker where the live value is on the dial as it is laid out now: the owner calls
        this after laying out the dial. */
    void placeMarker();

    /** The routes, innermost first. Repaints only when they differ from those shown. */
    void setRings (std::vector<Ring>);
    const std::vector<Ring>& getRings() const noexcept  { return rings; }

    /** The range of the knob's parameter: the rings follow its skew. */
    void setRange (juce::NormalisableRange<float> range)  { parameterRange = range; repaint(); }

    /** The live modulated value (normalised), or none while no voice sounds: moves the marker.
        Kept to 1 / liveSteps of the travel: finer than a pixel of the marker's path. */
    static constexpr float liveSteps = 1024.0f;
    void setLiveValue (std::optional<float> proportion);
    std::optional<float> getLiveValue() const noexcept  { return liveValue; }

    /** The route an Alt-drag on the dial adjusts (the source of a ring); the first ring when the
        selected source has none. */
    void selectSource (int source)  { selectedSource = source; }
    int getSelectedSource() const noexcept;

    /** A highlight in this colour while a source hovers over the knob; none to take it away. */
    void setDropHighlight (std::optional<juce::Colour>);
    bool isDropHighlighted() const noexcept  { return dropHighlight.has_value(); }

    /** Where the dial's centre and arcs are, in this component's coordinates. */
    struct Dial
    {
        juce::Point<float> centre;
        float arcRadius = 0.0f, room = 0.0f, faceRadius = 0.0f, startAngle = 0.0f, endAngle = 0.0f;
        ModRingGeometry::Rings rings;
    };

    Dial dial() const;

    /** The ring under a point of this component, or -1. */
    int ringAt (juce::Point<float>) const;

    std::function<void (int source)> onDepthGestureStart, onDepthGestureEnd;
    std::function<void (int source, float depth)> onDepthChange;
    std::function<void (int source)> onRemove;

    bool hitTest (int x, int y) override;
    void paint (juce::Graphics&) override;
    void resized() override;
    void moved() override  { resized(); }
    void enablementChanged() override  { repaint(); }
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    juce::String getTooltip() override;

private:
    static constexpr float markerSize = 6.0f;

    void sliderValueChanged (juce::Slider*) override;
    void updateImageCache();
    int indexOfSource (int source) const;
    juce::Rectangle<float> markerArea (float proportion) const;   // the marker, its edge included

    juce::Slider& slider;
    juce::NormalisableRange<float> parameterRange;
    std::vector<Ring> rings;
    std::optional<float> liveValue;
    std::optional<juce::Colour> dropHighlight;
    ModRingMarker marker;
    int selectedSource = -1;

    // The drag being made: which route, and its depth when the drag began.
    int draggedSource = -1;
    float dragStartDepth = 0.0f;
    bool gestureOpen = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModRingOverlay)
};
