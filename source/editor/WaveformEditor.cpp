/*
 * Lets the user edit the drawn waveform with the mouse and keeps it in step with the processor's
 * drawnWave. Edits are made on a local copy by the WaveformGeometry functions and then written
 * back through drawingChanged; a restored sound reloads the copy through the soundRestored
 * listener. Each gesture from press to release is one history edit, opened in mouseDown and closed
 * in endEdit. The destructor also calls endEdit, so an edit still open at that point is closed.
 * pointColours holds one display colour per point and is kept aligned with the points when one is
 * inserted or deleted.
 */
#include "editor/WaveformEditor.h"
#include "core/EditHistory.h"

using namespace WaveformGeometry;

WaveformEditor::WaveformEditor (OstrelSynthAudioProcessor& p) : processor (p)
{
    buffer.clear();
    readDrawing();
    processor.soundRestored.addChangeListener (this);
}

WaveformEditor::~WaveformEditor()
{
    endEdit();
    processor.soundRestored.removeChangeListener (this);
}

juce::Colour WaveformEditor::randomPointColour (juce::Random& random)
{
    // Red falls in 100..255, green in 50..199, and blue is fixed at 200, since nextInt(n) returns
    // 0..n-1.
    const auto red = 100 + random.nextInt (156);
    const auto green = 50 + random.nextInt (150);
    return juce::Colour ((juce::uint8) red, (juce::uint8) green, (juce::uint8) 200);
}

void WaveformEditor::readDrawing()
{
    drawing = processor.drawnWave.getDrawing();
    pointColours.clear();

    // Colours are not stored with the drawing, so each read gives every point a new random one.
    for (size_t i = 0; i < drawing.points.size(); ++i)
        pointColours.push_back (randomPointColour (juce::Random::getSystemRandom()));
}

void WaveformEditor::changeListenerCallback (juce::ChangeBroadcaster*)
{
    readDrawing();
    // The drag target is cleared because its index may not refer to the same item in the newly
    // read drawing.
    dragTarget = {};
    repaint();
}

void WaveformEditor::drawingChanged()
{
    processor.drawnWave.setDrawing (drawing);
    repaint();
}

void WaveformEditor::mouseDown (const juce::MouseEvent& e)
{
    // Everything from press to release (a point added or deleted, a point or a handle dragged) is
    // one step of the history.
    if (! editOpen)
    {
        processor.getEditHistory().beginEdit ("Drawing edit", EditHistory::EditKind::extras);
        editOpen = true;
    }

    const auto mouse = e.getPosition();
    bool changed = false;

    if (e.getNumberOfClicks() == 2)
    {
        // A double click may delete a point; its colour is removed at the same index so later
        // colours stay matched to their points.
        const auto result = doubleClick (drawing, width(), height(), mouse);

        if (result.deletedPoint >= 0 && result.deletedPoint < (int) pointColours.size())
            pointColours.erase (pointColours.begin() + result.deletedPoint);

        changed = result.changed;
    }

    // A Ctrl-click adds a point; the insert index is clamped to the colour list's size so the
    // insert stays in range.
    if (e.mods.isCtrlDown())
    {
        const auto index = addPoint (drawing, width(), height(), mouse);

        if (index >= 0)
        {
            pointColours.insert (pointColours.begin() + juce::jmin (index, (int) pointColours.size()),
                                 randomPointColour (juce::Random::getSystemRandom()));
            changed = true;
        }
    }

    if (changed)
        drawingChanged();
}

void WaveformEditor::mouseDrag (const juce::MouseEvent& e)
{
    const auto mouse = e.getPosition();
    // The current target is passed back in on each move, and when no point or handle is targeted
    // the drag changes nothing.
    dragTarget = pickDragTarget (drawing, width(), height(), mouse, dragTarget);

    if (dragTarget.kind == DragTarget::point)
        dragPoint (drawing, dragTarget.index, width(), height(), mouse);
    else if (dragTarget.kind == DragTarget::handle)
        dragHandle (drawing, dragTarget.index, width(), height(), mouse);
    else
        return;

    drawingChanged();
}

void WaveformEditor::mouseUp (const juce::MouseEvent& e)
{
    dragTarget = {};
    endEdit();

    // A point added or deleted under the mouse changes what it is over without a move.
    updateCursor (e.getPosition());
}

void WaveformEditor::endEdit()
{
    if (editOpen)
    {
        // The flag is cleared first, so further calls (mouseUp, then the destructor) do nothing.
        editOpen = false;
        processor.getEditHistory().endEdit();
    }
}

void WaveformEditor::mouseMove (const juce::MouseEvent& e)
{
    updateCursor (e.getPosition());
}

void WaveformEditor::updateCursor (juce::Point<int> mouse)
{
    const auto overSomething = hitPoint (drawing, width(), height(), mouse) >= 0
                               || hitHandle (drawing, width(), height(), mouse) >= 0;
    setMouseCursor (overSomething ? juce::MouseCursor::DraggingHandCursor : juce::MouseCursor::NormalCursor);
}

void WaveformEditor::resized()
{
    repaint();
}

void WaveformEditor::paint (juce::Graphics& g)
{
    const auto w = width(), h = height();
    const auto background = getLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId);
    g.fillAll (background);

    const auto points = pointPositions (drawing, w, h);
    const auto handles = handlePositions (drawing, w, h);
    const float dashes[] = { 2.0f, 4.0f };
    // There is one more handle than there are points. Handle k takes point k's colour, and the
    // last handle, drawn after the loop, reuses the last point's colour, or the background when
    // there are no points.
    auto colour = background;

    auto drawHandle = [&] (size_t k)
    {
        g.setColour (colour);
        g.drawEllipse (juce::Rectangle<float> (10.0f, 10.0f).withCentre (handles[k]), 1.0f);
        const auto middle = segmentMiddle (drawing, (int) k, w, h);

        // The dashed link is drawn only when the handle sits at least 0.1 px from its segment's
        // middle.
        if (middle.getDistanceFrom (handles[k]) >= 0.1f)
            g.drawDashedLine ({ middle, handles[k] }, dashes, 2, 1.0f);
    };

    for (size_t k = 0; k < points.size(); ++k)
    {
        colour = k < pointColours.size() ? pointColours[k] : juce::Colours::white;
        g.setColour (colour);
        g.drawRect (juce::Rectangle<float> (10.0f, 10.0f).withCentre (points[k]), 1.0f);
        drawHandle (k);
    }

    drawHandle (points.size());

    path = curve (drawing, w, h);
    g.setColour (juce::Colours::white);
    g.strokePath (path, juce::PathStrokeType (1.5f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}

bool WaveformEditor::handOver()
{
    // The cycle is sampled at the editor's current size; if the result is empty, nothing is handed
    // over and the method returns false.
    const auto cycle = sampleCycle (drawing, width(), height());

    if (cycle.empty())
        return false;

    buffer.copyFrom (0, 0, cycle.data(), (int) cycle.size());
    // The scoped edit makes the hand-over a single history step named "Set Custom Wavetable", open
    // until the method returns.
    EditHistory::ScopedEdit edit (processor.getEditHistory(), "Set Custom Wavetable", EditHistory::EditKind::extras);
    return processor.drawnWave.handOver (cycle);
}
