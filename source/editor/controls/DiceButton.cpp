/*
 * Runs the die's jump on a timer started by a press, advancing animationPhase from 0 toward 1.
 * Painting applies the bounce translation and the rotation for that phase, then draws the die and
 * its pips from DiceGeometry.
 */
#include "editor/controls/DiceButton.h"

#include "editor/controls/DiceGeometry.h"

DiceButton::DiceButton() : juce::Button ({})
{
    setClickingTogglesState (false);
}

DiceButton::~DiceButton() = default;

void DiceButton::paintButton (juce::Graphics& g, bool, bool)
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();
    const auto t = animationPhase;
    const auto die = DiceGeometry::dieBounds (w, h);

    g.addTransform (juce::AffineTransform::translation (0.0f, DiceGeometry::jumpOffset (t, h)));
    // Rotating about the die's centre turns the die in place after the whole drawing has been
    // lifted.
    g.addTransform (juce::AffineTransform::rotation (DiceGeometry::turnAngle (t), die.getCentreX(), die.getCentreY()));

    juce::Path body;
    body.addRoundedRectangle (die, 5.0f);
    g.setColour (juce::Colours::white);
    g.fillPath (body);

    body.addRoundedRectangle (die.getX(), die.getY(), die.getWidth(), die.getHeight(), 5.0f, 2.0f, true, true, true, true);
    g.setColour (juce::Colours::black);
    g.strokePath (body, juce::PathStrokeType (2.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));

    for (const auto& pip : DiceGeometry::pips (die))
        g.fillEllipse (pip);
}

void DiceButton::buttonStateChanged()
{
    if (getState() == juce::Button::buttonDown)
        startTimer (tickIntervalMs);
}

void DiceButton::timerCallback()
{
    // At 0.025 per 15 ms tick, a run takes about 40 ticks, roughly 600 ms.
    animationPhase = juce::jmin (1.0f, juce::jmax (0.0f, animationPhase + phaseStep));

    if (animationPhase == 0.0f || animationPhase == 1.0f)
        stopTimer();

    // Resetting to 0 at the end leaves the die upright and at rest for the next press.
    if (animationPhase == 1.0f)
        animationPhase = 0.0f;

    repaint();
}
