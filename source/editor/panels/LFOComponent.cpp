/*
 * Drives the LFO panel: a waveform chooser, frequency, depth and phase knobs, a polarity switch,
 * and a drawing of one cycle. The constructor ties each control to its parameter through an
 * attachment and sets the callbacks that repaint or relabel. resized takes every rectangle from
 * LFOPanelGeometry::layout and keeps the drawing and caption areas and the titled flag for paint.
 * paint draws the cycle from waveIndex, which follows the chooser, and from the depth parameter's
 * current value.
 */
#include "editor/panels/LFOComponent.h"
#include "core/ParameterValues.h"

#include "editor/panels/LFOFrequencyText.h"
#include "editor/panels/LFOPanelGeometry.h"
#include "style/TavikColours.h"

LFOComponent::LFOComponent (juce::AudioProcessorValueTreeState& tree, OstrelSynthAudioProcessor&, double,
                            LFOComponentParams parameterIds, float hueOffset)
    : params (std::move (parameterIds)), hue (hueOffset)
{
    // The panel's own look and feel stays set until the destructor clears it.
    setLookAndFeel (&lookAndFeel);
    setOpaque (true);

    // Waveform chooser: filled with the parameter's choices, then kept in step by its attachment.
    waveAttachment = std::make_unique<juce::AudioProcessorValueTreeState::ComboBoxAttachment> (tree, params.waveId, waveChooser);
    addAndMakeVisible (waveChooser);

    if (auto* wave = tree.getParameter (params.waveId))
    {
        // A choice parameter converts its normalised value to the choice index. Item ids start at
        // 1, so the selected id is that index + 1.
        waveIndex = (int) wave->convertFrom0to1 (wave->getValue());
        // Refilling without notification keeps the attachment from writing the parameter back
        // while the list is rebuilt.
        waveChooser.clear (juce::dontSendNotification);
        waveChooser.addItemList (wave->getAllValueStrings(), 1);
        waveChooser.setSelectedId (waveIndex + 1, juce::dontSendNotification);
    }

    // Either pointer may be null for an id the tree lacks; drawLFO and updatePolarityText check
    // before reading.
    depthParameter = tree.getParameter (params.depthId);
    polarityParameter = tree.getParameter (params.polarityId);

    waveChooser.onChange = [this]
    {
        // The 0-based item index matches the parameter's choice index.
        waveIndex = waveChooser.getSelectedItemIndex();
        repaint (drawingArea);
    };

    frequencyAttachment = std::make_unique<SliderAttachment> (tree, params.frequencyId, frequencyKnob.slider);
    frequencyKnob.setParameterID (params.frequencyId);
    addAndMakeVisible (frequencyKnob);
    frequencyKnob.popupEnabled = true;
    // Both items change only how the knob shows and reads text; the parameter always holds a
    // frequency.
    frequencyKnob.addPopupItem ("Convert to Seconds", [this] { setSliderToMs(); repaint(); });
    frequencyKnob.addPopupItem ("Convert to Frequency", [this] { setSliderToHz(); repaint(); });
    frequencyKnob.setColourHue (hue);
    // The knob starts in frequency text.
    setSliderToHz();

    depthAttachment = std::make_unique<SliderAttachment> (tree, params.depthId, depthKnob.slider);
    depthKnob.setParameterID (params.depthId);
    addAndMakeVisible (depthKnob);
    // Only the cycle depends on depth, so only its area is repainted.
    depthKnob.slider.onValueChange = [this] { repaint (drawingArea); };
    depthKnob.setColourHue (hue);

    phaseAttachment = std::make_unique<SliderAttachment> (tree, params.phaseId, phaseKnob.slider);
    phaseKnob.setParameterID (params.phaseId);
    addAndMakeVisible (phaseKnob);
    phaseKnob.setColourHue (hue);

    polarityAttachment = std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (tree, params.polarityId, polaritySwitch);
    addAndMakeVisible (polaritySwitch);
    // Sets the text from the stored value before any click.
    updatePolarityText();
    // Runs after the attachment has stored a click, and whenever the attachment follows the
    // parameter (automation, a restored state).
    polaritySwitch.onClick = [this] { updatePolarityText(); };

    // Each part answers to its member name, for tools that look the window over.
    for (auto [part, name] : std::initializer_list<std::pair<juce::Component*, const char*>> {
             { &waveChooser, "waveChooser" }, { &frequencyKnob, "frequencyKnob" }, { &depthKnob, "depthKnob" },
             { &phaseKnob, "phaseKnob" }, { &polaritySwitch, "polaritySwitch" } })
        part->setComponentID (name);
}

LFOComponent::~LFOComponent()
{
    setLookAndFeel (nullptr);
}

void LFOComponent::updatePolarityText()
{
    // The text names the mode the LFO is in: it is the switch's title for screen readers.
    const bool bipolar = polarityParameter != nullptr && ParameterValues::isOn (*polarityParameter);
    // A missing polarity parameter reads as unipolar.
    polaritySwitch.setButtonText (bipolar ? "Bipolar" : "Unipolar");
}

void LFOComponent::setSliderToHz()
{
    auto& slider = frequencyKnob.slider;
    slider.textFromValueFunction = [] (double value) { return LFOFrequencyText::frequencyToText (value); };
    slider.valueFromTextFunction = [&slider] (const juce::String& text)
    {
        // Text that does not parse leaves the value where it is. The slider is captured by
        // reference and belongs to frequencyKnob, so it lives as long as the lambda's owner.
        return LFOFrequencyText::textToFrequency (text).value_or (slider.getValue());
    };
    // Rewrites the shown text at once with the new function.
    slider.updateText();
}

void LFOComponent::setSliderToMs()
{
    auto& slider = frequencyKnob.slider;
    slider.textFromValueFunction = [] (double value) { return LFOFrequencyText::periodToText (value); };
    slider.valueFromTextFunction = [&slider] (const juce::String& text)
    {
        return LFOFrequencyText::periodTextToFrequency (text).value_or (slider.getValue());
    };
    slider.updateText();
}

void LFOComponent::resized()
{
    const auto layout = LFOPanelGeometry::layout (getWidth(), getHeight());
    waveChooser.setBounds (layout.chooser);
    drawingArea = layout.drawing;
    polaritySwitch.setBounds (layout.polaritySwitch);
    captionArea = layout.polarityCaption;
    // Whether there is room for the title, which paint reads.
    titled = layout.titled;
    frequencyKnob.setBounds (layout.frequency);
    depthKnob.setBounds (layout.depth);
    phaseKnob.setBounds (layout.phase);
}

void LFOComponent::paint (juce::Graphics& g)
{
    // The hue offset tints each LFO panel apart.
    g.fillAll (TavikColours::pistachio.withRotatedHue (hue));
    drawOutlineAndLabel (g, getLocalBounds(), titled ? "LFO" : "");

    // A live marker on a knob beside it must not redraw the cycle ("random" would change too).
    if (g.clipRegionIntersects (drawingArea.expanded (2)))
        drawLFO (g);

    g.setColour (TavikColours::charcoal);
    g.setFont (11.0f);
    g.drawText ("Polarity", captionArea, juce::Justification::centred, true);
}

void LFOComponent::drawLFO (juce::Graphics& g)
{
    const auto area = drawingArea.toFloat();
    g.setColour (TavikColours::charcoal);
    g.fillRoundedRectangle (area, 8.0f);

    // "random" looks different at every paint, as the LFO's steps do.
    juce::Random random;
    // A fresh seed per paint makes the random waveform's steps change at every repaint.
    random.setSeedRandomly();

    // getValue gives the normalised depth, 0 to 1.
    const auto depth = depthParameter != nullptr ? depthParameter->getValue() : 0.0f;
    const auto points = LFOPanelGeometry::cyclePoints (drawingArea, waveIndex, depth, random);

    // With no points there is no curve to stroke or fill.
    if (points.empty())
        return;

    juce::Path curve;
    curve.startNewSubPath (points.front());

    for (size_t i = 1; i < points.size(); ++i)
        curve.lineTo (points[i]);

    g.setColour (TavikColours::budGreen);
    g.strokePath (curve, juce::PathStrokeType (2.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));

    // The fill closes down to corners 2 px inside each side: a width of 100 gives columns 96,
    // corners at x + 2 and x + 98.
    const auto columns = (float) juce::jmax (drawingArea.getWidth() - 4, 0);
    curve.lineTo (area.getX() + columns + 2.0f, area.getBottom());
    curve.lineTo (area.getX() + 2.0f, area.getBottom());
    curve.closeSubPath();

    const auto top = area.getY() + 5.0f;
    // The gradient runs from 5 px below the top to 5 px above the bottom. In an area under 10 px
    // high, both ends sit at top + 5.
    const auto bottom = area.getY() + juce::jmax (area.getHeight() - 10.0f, 0.0f) + 5.0f;
    g.setGradientFill (juce::ColourGradient (juce::Colours::blueviolet.withAlpha ((juce::uint8) 0x80), 0.0f, top,
                                             juce::Colours::blueviolet.withAlpha ((juce::uint8) 0x01).withRotatedHue (0.2f), 0.0f, bottom,
                                             false));
    g.fillPath (curve);
}
