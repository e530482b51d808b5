/*
 * Draws one envelope from its four parameters and lets the mouse drag its handles to set them. The
 * values are read in the parameters' own units; refresh repaints only when they differ from those
 * last painted. Pressing a handle begins that parameter's change gesture, dragging writes it, and
 * releasing the mouse or destroying the editor ends it. Every begun gesture therefore gets one
 * end.
 */
#include "editor/panels/EnvelopeEditor.h"

EnvelopeEditor::EnvelopeEditor (juce::AudioProcessorValueTreeState& tree, const AdsrComponentParams& record)
    : parameters { tree.getParameter (record.attackId), tree.getParameter (record.decayId),
                   tree.getParameter (record.sustainId), tree.getParameter (record.releaseId) }
{
    // All four IDs must name parameters: the methods below dereference them without checking.
    jassert (std::all_of (parameters.begin(), parameters.end(), [] (auto* p) { return p != nullptr; }));
}

EnvelopeEditor::~EnvelopeEditor()
{
    // A drag cut short by destruction still ends its gesture with the host.
    endGesture();
}

std::array<float, 4> EnvelopeEditor::currentValues() const
{
    std::array<float, 4> values {};

    for (size_t i = 0; i < values.size(); ++i)
        values[i] = parameters[i]->convertFrom0to1 (parameters[i]->getValue());

    return values;
}

EnvelopeGeometry EnvelopeEditor::getGeometry() const
{
    const auto v = currentValues();
    return EnvelopeGeometry::compute (getWidth(), getHeight(), v[0], v[1], v[2], v[3]);
}

juce::RangedAudioParameter* EnvelopeEditor::parameterFor (int handle) const
{
    // A handle's index into the array is handle − 1, so the handle constants from attack to
    // release must run in the parameters' order. Any other handle, such as none, gives null.
    return handle >= EnvelopeGeometry::attack && handle <= EnvelopeGeometry::release ? parameters[(size_t) handle - 1] : nullptr;
}

void EnvelopeEditor::refresh()
{
    // Compares all four values, so a change from anywhere (a knob, automation, a drag) repaints at
    // most once per real change.
    if (currentValues() != paintedValues)
        repaint();
}

//==============================================================================
void EnvelopeEditor::paint (juce::Graphics& g)
{
    // Records what is drawn, for refresh to compare against.
    paintedValues = currentValues();
    const auto e = getGeometry();
    const auto handles = e.handleRectangles();

    g.fillAll (getLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId));
    g.setColour (juce::Colours::grey);
    g.drawRect (getLocalBounds().toFloat(), 1.0f);

    const std::array<juce::Colour, 4> handleColours { juce::Colours::blue, juce::Colours::red, juce::Colours::green, juce::Colours::yellow };

    for (size_t i = 0; i < handles.size(); ++i)
    {
        g.setColour (handleColours[i]);
        g.drawRect (handles[i], 1.0f);
    }

    juce::Path shape;
    // The outline runs from the path's start through each handle's centre, in parameter order.
    shape.startNewSubPath (e.pathStart());

    for (const auto& handle : handles)
        shape.lineTo (handle.getCentre());

    g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0x80));
    g.strokePath (shape, juce::PathStrokeType (1.5f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));

    // The path is closed only after the stroke, so the outline stays open and only the fill is
    // closed.
    shape.closeSubPath();
    const auto violet = juce::Colours::blueviolet;
    // The gradient runs from half-alpha violet near the top to nearly transparent, with the hue
    // shifted, just below the drawing's height.
    g.setGradientFill (juce::ColourGradient (violet.withAlpha ((juce::uint8) 0x80), 0.0f, 10.0f,
                                             violet.withAlpha ((juce::uint8) 0x01).withRotatedHue (0.2f), 0.0f, (float) e.h + 10.0f, false));
    g.fillPath (shape);
}

//==============================================================================
int EnvelopeEditor::getMouseOverlap (juce::Point<float> p)
{
    // Hit-testing also sets draggedHandle, which mouseDrag reads; mouseMove updates it on hover as
    // well.
    draggedHandle = hitTestHandles (getGeometry().handleRectangles(), p);
    return draggedHandle;
}

void EnvelopeEditor::mouseMove (const juce::MouseEvent& event)
{
    if (getMouseOverlap (event.getPosition().toFloat()) != EnvelopeGeometry::none)
        setMouseCursor (juce::MouseCursor::DraggingHandCursor);
    else
        setMouseCursor (juce::MouseCursor::NormalCursor);
}

void EnvelopeEditor::mouseDown (const juce::MouseEvent& event)
{
    // Any gesture left open is ended before a new one can begin.
    endGesture();

    if (getMouseOverlap (event.getPosition().toFloat()) != EnvelopeGeometry::none)
    {
        gestureHandle = draggedHandle;
        parameterFor (gestureHandle)->beginChangeGesture();
    }
}

void EnvelopeEditor::mouseDrag (const juce::MouseEvent& event)
{
    auto* parameter = parameterFor (draggedHandle);

    if (parameter == nullptr)
        return;

    // A drawing too small to measure on writes nothing.
    if (const auto value = getGeometry().dragValue (draggedHandle, event.getPosition().toFloat()))
    {
        // The dragged value is converted to the parameter's 0 to 1 range before it is written.
        parameter->setValueNotifyingHost (parameter->convertTo0to1 ((float) *value));
        // Repaints straight away rather than waiting for the knob's change callback.
        refresh();
    }
}

void EnvelopeEditor::mouseUp (const juce::MouseEvent&)
{
    // Later drags write nothing until a new press hits a handle.
    draggedHandle = EnvelopeGeometry::none;
    endGesture();
}

void EnvelopeEditor::endGesture()
{
    if (auto* parameter = parameterFor (gestureHandle))
        parameter->endChangeGesture();

    // Cleared so a second endGesture call sends no second end.
    gestureHandle = EnvelopeGeometry::none;
}
