/*
 * Shows the processor's preset display name on a rounded button, and flags the first oscillator
 * whose wave file is missing with a drawn mark and a line in the tooltip. The constructor reads
 * both once, then a 250 ms timer calls refresh. refresh compares them with the cached shown and
 * missingWave, and rebuilds the tooltip and repaints only when either differs. paintButton draws
 * only from those cached strings and browserOpen, so painting never asks the processor.
 */
#include "editor/controls/PresetNameLabel.h"
#include "core/PluginProcessor.h"
#include "style/TavikColours.h"

PresetNameLabel::PresetNameLabel (OstrelSynthAudioProcessor& p) : juce::Button ("Preset"), processor (p)
{
    setWantsKeyboardFocus (false);
    refresh();
    // 250 ms gives the four reads a second.
    startTimer (250);
}

PresetNameLabel::~PresetNameLabel()
{
    stopTimer();
}

void PresetNameLabel::refresh()
{
    const auto name = processor.getPresetDisplayName();
    juce::String missing;

    // Stops at the first oscillator reporting a missing wave, so only one name is kept; only the
    // part after the last slash is stored, e.g. "a/b/Saw.wav" gives "Saw.wav".
    for (int k = 0; k < CONST::numOscillators && missing.isEmpty(); ++k)
        missing = processor.getMissingWave (k).path.fromLastOccurrenceOf ("/", false, false);

    // Without this early return every tick would reset the tooltip and repaint.
    if (name == shown && missing == missingWave)
        return;

    shown = name;
    missingWave = missing;
    // E.g. "Warm Pad *" gives "Preset: Warm Pad * (changed since it was loaded). Click to browse".
    auto tip = shown.isEmpty() ? juce::String ("No preset: click to browse the presets")
                               : "Preset: " + shown + (shown.endsWith (" *") ? " (changed since it was loaded)" : "") + ". Click to browse";

    if (missingWave.isNotEmpty())
        tip << "\nThe sound names the wave " << missingWave << ", which this machine's wave folder lacks";

    setTooltip (tip);
    repaint();
}

void PresetNameLabel::setBrowserOpen (bool open)
{
    // Repaints only on an actual change of state.
    if (open != browserOpen)
    {
        browserOpen = open;
        repaint();
    }
}

void PresetNameLabel::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    const auto area = getLocalBounds().toFloat().reduced (0.5f, 1.5f);
    // Open or pressed gives 0.85, hover alone 0.65, otherwise 0.45.
    g.setColour (TavikColours::charcoal.withAlpha (browserOpen || down ? 0.85f : highlighted ? 0.65f : 0.45f));
    g.fillRoundedRectangle (area, area.getHeight() * 0.5f);

    auto textArea = getLocalBounds().reduced (8, 0);
    // The height minus 6, kept within 9 to 14: a 24-high button gets 14 and a 12-high one gets 9.
    const auto fontHeight = (float) juce::jlimit (9, 14, getHeight() - 6);

    if (missingWave.isNotEmpty())
    {
        // A small warning mark at the right end: the full note is in the tooltip.
        const auto mark = textArea.removeFromRight (juce::roundToInt (fontHeight)).toFloat().withSizeKeepingCentre (fontHeight, fontHeight);
        g.setColour (TavikColours::mellowApricot);
        g.fillEllipse (mark);
        g.setColour (TavikColours::charcoal);
        g.setFont (juce::Font (fontHeight - 2.0f, juce::Font::bold));
        g.drawText ("!", mark, juce::Justification::centred, false);
        // Leaves a 3-pixel gap between the mark and the name.
        textArea.removeFromRight (3);
    }

    g.setColour (shown.isEmpty() ? TavikColours::alabaster.withAlpha (0.6f) : TavikColours::ivory);
    g.setFont (juce::Font (fontHeight));
    // One line, squeezed horizontally down to 75 % before the text is cut short.
    g.drawFittedText (shown.isEmpty() ? juce::String ("No preset") : shown, textArea, juce::Justification::centred, 1, 0.75f);
}
