#include "editor/controls/ModRingOverlay.h"

#include "editor/controls/WholeScaleImageCache.h"
#include "style/KnobGeometry.h"

#include <cmath>

ModRingOverlay::ModRingOverlay (juce::Slider& dial) : slider (dial)
{
    setInterceptsMouseClicks (true, false);
    setRepaintsOnMouseActivity (false);
    slider.addListener (this);
}

ModRingOverlay::~ModRingOverlay()
{
    slider.removeListener (this);
}

void ModRingOverlay::updateImageCache()
{
    // A knob without routes draws nothing here and needs no picture; one with routes is copied
    // from its picture whenever something beside it or over it is painted.
    const auto drawsSomething = ! rings.empty() || dropHighlight.has_value();

    if (drawsSomething && getCachedComponentImage() == nullptr)
        setCachedComponentImage (new WholeScaleImageCache (*this));
    else if (! drawsSomething)
        setCachedComponentImage (nullptr);
}

void ModRingOverlay::sliderValueChanged (juce::Slider*)
{
    // The rings start at the knob's value.
    if (! rings.empty())
        repaint();
}

void ModRingOverlay::setRings (std::vector<Ring> newRings)
{
    if (newRings == rings)
        return;

    rings = std::move (newRings);

    // A knob whose last route went shows no marker either.
    if (rings.empty())
        liveValue.reset();

    updateImageCache();
    repaint();
    placeMarker();
}

void ModRingOverlay::setLiveValue (std::optional<float> proportion)
{
    // Without routes no marker shows, so a changing value there costs nothing; and a change the
    // marker would not show (well under a pixel on the largest knob) repaints nothing either.
    if (rings.empty())
        proportion.reset();
    else if (proportion.has_value())
        proportion = std::round (juce::jlimit (0.0f, 1.0f, *proportion) * liveSteps) / liveSteps;

    if (proportion == liveValue)
        return;

    liveValue = proportion;
    placeMarker();
}

void ModRingOverlay::placeMarker()
{
    marker.showAt (liveValue.has_value() ? std::optional<juce::Rectangle<float>> (markerArea (*liveValue)) : std::nullopt);
}

void ModRingOverlay::resized()
{
    // The marker's layer lies exactly over the rings, so that the two share coordinates.
    marker.setBounds (getBounds());
    placeMarker();
}

juce::Rectangle<float> ModRingOverlay::markerArea (float proportion) const
{
    const auto d = dial();
    const auto p = d.centre.getPointOnCircumference (d.arcRadius, ModRingGeometry::angleFor (proportion, d.startAngle, d.endAngle));
    return juce::Rectangle<float> (markerSize, markerSize).withCentre (p).expanded (ModRingMarker::edge);
}

void ModRingOverlay::setDropHighlight (std::optional<juce::Colour> colour)
{
    if (colour == dropHighlight)
        return;

    dropHighlight = colour;
    updateImageCache();
    repaint();
}

int ModRingOverlay::indexOfSource (int source) const
{
    for (size_t i = 0; i < rings.size(); ++i)
        if (rings[i].source == source)
            return (int) i;

    return -1;
}

int ModRingOverlay::getSelectedSource() const noexcept
{
    for (const auto& ring : rings)
        if (ring.source == selectedSource)
            return selectedSource;

    return rings.empty() ? -1 : rings.front().source;
}

//==============================================================================
ModRingOverlay::Dial ModRingOverlay::dial() const
{
    // The same square the look and feel draws the dial in: the slider's area above its value box.
    auto& lf = slider.getLookAndFeel();
    const auto area = lf.getSliderLayout (slider).sliderBounds.translated (slider.getX() - getX(), slider.getY() - getY());
    const auto rotary = slider.getRotaryParameters();
    const auto k = KnobGeometry::layout (area.getX(), area.getY(), area.getWidth(), area.getHeight(),
                                         0.0f, rotary.startAngleRadians, rotary.endAngleRadians);
    Dial d;
    d.centre = k.centre;
    d.arcRadius = KnobGeometry::arcRadius (k);
    d.room = (float) juce::jmin (area.getWidth(), area.getHeight()) * 0.5f;
    d.startAngle = rotary.startAngleRadians;
    d.endAngle = rotary.endAngleRadians;
    d.faceRadius = k.radius;
    d.rings = ModRingGeometry::rings (d.arcRadius, d.room, d.faceRadius, (int) rings.size());
    return d;
}

int ModRingOverlay::ringAt (juce::Point<float> p) const
{
    if (rings.empty())
        return -1;

    const auto d = dial();
    return ModRingGeometry::ringAt (d.rings, (int) rings.size(), p.getDistanceFrom (d.centre));
}

bool ModRingOverlay::hitTest (int x, int y)
{
    if (rings.empty())
        return false;

    const juce::Point<float> p ((float) x + 0.5f, (float) y + 0.5f);

    // With Alt held the whole dial adjusts the selected route instead of the knob's own value.
    if (juce::ModifierKeys::currentModifiers.isAltDown())
    {
        const auto d = dial();

        if (p.getDistanceFrom (d.centre) <= d.room)
            return true;
    }

    return ringAt (p) >= 0;
}

//==============================================================================
void ModRingOverlay::paint (juce::Graphics& g)
{
    if (rings.empty() && ! dropHighlight.has_value())
        return;

    const auto d = dial();

    if (dropHighlight.has_value())
    {
        const auto disc = juce::Rectangle<float> (2.0f * d.room, 2.0f * d.room).withCentre (d.centre).reduced (1.0f);
        g.setColour (dropHighlight->withAlpha (0.25f));
        g.fillEllipse (disc);
        g.setColour (*dropHighlight);
        g.drawEllipse (disc, 2.0f);
    }

    if (rings.empty())
        return;

    const auto value = (float) slider.getValue();
    const juce::PathStrokeType stroke (d.rings.stroke, juce::PathStrokeType::mitered, juce::PathStrokeType::butt);
    const auto dimmed = ! slider.isEnabled();
    // A paint of part of the knob (a tooltip or a menu gone from over it) draws only the rings
    // that pass through that part: clipping the others would still build each one's outline.
    const auto clip = g.getClipBounds().toFloat();

    for (size_t i = 0; i < rings.size(); ++i)
    {
        const auto& ring = rings[i];
        const auto radius = d.rings.radiusOf ((int) i);

        if (! ModRingGeometry::strokeMeets (d.centre, radius, d.rings.stroke * 1.5f, clip))
            continue;

        const auto span = ModRingGeometry::spanForValue (parameterRange, value, ring.depth).span;
        const auto colour = dimmed ? ring.colour.withAlpha (0.4f) : ring.colour;

        if (span.from == span.to)
        {
            // No depth: a dot where the route starts, so that it can still be found and dragged.
            const auto a = ModRingGeometry::angleFor (span.from, d.startAngle, d.endAngle);
            const auto p = d.centre.getPointOnCircumference (radius, a);
            g.setColour (colour);
            g.fillEllipse (juce::Rectangle<float> (d.rings.stroke * 1.5f, d.rings.stroke * 1.5f).withCentre (p));
            continue;
        }

        juce::Path arc;
        arc.addCentredArc (d.centre.x, d.centre.y, radius, radius, 0.0f,
                           ModRingGeometry::angleFor (span.from, d.startAngle, d.endAngle),
                           ModRingGeometry::angleFor (span.to, d.startAngle, d.endAngle), true);
        g.setColour (colour);
        g.strokePath (arc, stroke);
    }
}

//==============================================================================
void ModRingOverlay::mouseDown (const juce::MouseEvent& e)
{
    draggedSource = -1;

    // The knob, which listens to these rings, opens its menu.
    if (e.mods.isPopupMenu())
        return;

    const auto index = ringAt (e.position);
    const auto source = index >= 0 ? rings[(size_t) index].source : getSelectedSource();

    if (source < 0)
        return;

    selectedSource = draggedSource = source;
    dragStartDepth = rings[(size_t) indexOfSource (source)].depth;
}

void ModRingOverlay::mouseDrag (const juce::MouseEvent& e)
{
    const auto index = indexOfSource (draggedSource);

    if (index < 0)
        return;

    const auto depth = ModRingGeometry::depthAfterDrag (dragStartDepth, (float) -e.getDistanceFromDragStartY());

    if (depth == rings[(size_t) index].depth)
        return;

    // The gesture opens with the first change, so that a click (or a double-click that removes the
    // route) makes no depth edit of its own.
    if (! gestureOpen)
    {
        gestureOpen = true;

        if (onDepthGestureStart)
            onDepthGestureStart (draggedSource);
    }

    // Drawn at once; the owner's refresh brings the same depth back with its new text.
    rings[(size_t) index].depth = depth;
    repaint();

    if (onDepthChange)
        onDepthChange (draggedSource, depth);
}

void ModRingOverlay::mouseUp (const juce::MouseEvent&)
{
    if (gestureOpen && onDepthGestureEnd)
        onDepthGestureEnd (draggedSource);

    gestureOpen = false;
    draggedSource = -1;
}

void ModRingOverlay::mouseDoubleClick (const juce::MouseEvent& e)
{
    const auto index = ringAt (e.position);

    if (index >= 0 && onRemove)
        onRemove (rings[(size_t) index].source);
}

juce::String ModRingOverlay::getTooltip()
{
    const auto mouse = getMouseXYRelative().toFloat();
    auto index = ringAt (mouse);

    if (index < 0)
        index = indexOfSource (getSelectedSource());

    return index >= 0 ? rings[(size_t) index].text : juce::String();
}
