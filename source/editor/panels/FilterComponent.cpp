#include "editor/panels/FilterComponent.h"

#include "core/Constants.h"
#include "style/ComponentUtils.h"
#include "style/FrameGeometry.h"
#include "style/TavikColours.h"

namespace
{
constexpr int sampleRateCheckMilliseconds = 500;
} // namespace

FilterComponent::FilterComponent (juce::AudioProcessorValueTreeState& t)
    : tree (t)
{
    setOpaque (true);

    // Every knob moves the curve: cutoff and resonance shape it, drive raises the level it plays at.
    auto follow = [this] (LabeledSlider& knob, const juce::String& id, std::unique_ptr<SliderAttachment>& attachment)
    {
        attachment = std::make_unique<SliderAttachment> (tree, id, knob.slider);
        knob.setParameterID (id);
        addAndMakeVisible (knob);
        knob.slider.onValueChange = [this] { repaint (layout.display); };
    };

    follow (cutoffKnob, CONST::FILTER1_CUTOFF_ID, cutoffAttachment);
    follow (resonanceKnob, CONST::FILTER1_RES_ID, resonanceAttachment);
    follow (driveKnob, CONST::FILTER1_DRIVE_ID, driveAttachment);
    driveKnob.setTooltip ("Drive: how hard the sound is pushed into the filter");
    startTimer (sampleRateCheckMilliseconds);

    // Each part answers to its member name, for tools that look the window over.
    cutoffKnob.setComponentID ("cutoffKnob");
    resonanceKnob.setComponentID ("resonanceKnob");
    driveKnob.setComponentID ("driveKnob");
}

FilterComponent::~FilterComponent() = default;

void FilterComponent::timerCallback()
{
    auto rate = tree.processor.getSampleRate();

    if (! (rate > 0.0))
        rate = FilterResponse::fallbackSampleRate;

    if (rate != response.getSettings().sampleRate)
        repaint (layout.display);
}

FilterResponse::Settings FilterComponent::currentSettings() const
{
    FilterResponse::Settings settings;
    settings.cutoff = (float) cutoffKnob.slider.getValue();
    settings.resonance = (float) resonanceKnob.slider.getValue();
    settings.drive = (float) driveKnob.slider.getValue();
    settings.sampleRate = tree.processor.getSampleRate();
    return settings;
}

void FilterComponent::resized()
{
    layout = FilterPanelGeometry::layout (getWidth(), getHeight());
    resonanceKnob.setBounds (layout.resonance);
    cutoffKnob.setBounds (layout.cutoff);
    driveKnob.setBounds (layout.drive);
    curveStale = true;
}

void FilterComponent::updateCurve()
{
    if (response.update (currentSettings()))
    {
        ++responseComputations;
        curveStale = true;
    }

    if (! curveStale)
        return;

    const auto& magnitudes = response.getMagnitudes();
    const auto points = FilterPanelGeometry::curvePoints (layout.display, magnitudes.data(), FilterResponse::numBins);

    curve.clear();
    curve.startNewSubPath (points.front());

    for (size_t i = 1; i < points.size(); ++i)
        curve.lineTo (points[i]);

    curveFill = curve;
    curveFill.lineTo ((float) layout.display.getRight(), (float) layout.display.getBottom());
    curveFill.lineTo ((float) layout.display.getX(), (float) layout.display.getBottom());
    curveFill.closeSubPath();
    curveStale = false;
}

void FilterComponent::paint (juce::Graphics& g)
{
    g.fillAll (TavikColours::pistachio);
    drawFrame (g);

    // The cutoff and resonance knobs' live markers repaint a few pixels beside the display many
    // times a second; the curve is drawn only where the repaint reaches it.
    if (! g.clipRegionIntersects (layout.display.expanded (2)))
        return;

    const auto display = layout.display.toFloat();
    g.setColour (TavikColours::charcoal.withSaturation (0.01f));
    g.fillRect (display);

    updateCurve();

    g.setColour (TavikColours::juneBud);
    g.strokePath (curve, juce::PathStrokeType (2.0f));

    g.setGradientFill (juce::ColourGradient (juce::Colours::blueviolet.withAlpha ((juce::uint8) 0x80), 0.0f, display.getY(),
                                             juce::Colours::blueviolet.withAlpha ((juce::uint8) 0x01).withRotatedHue (0.2f), 0.0f, display.getBottom(),
                                             false));
    g.fillPath (curveFill);

    g.setColour (juce::Colours::black);
    g.drawRect (display, 2.5f);
}

void FilterComponent::drawFrame (juce::Graphics& g) const
{
    // The panel frame, but filled, with a smaller and softer title and a fainter halo: the filter
    // panel stands out from its neighbours. In a low panel the knobs take the title's band; the
    // tab above still names the panel.
    const juce::String title (layout.titled ? "Filter" : "");
    const auto bounds = getLocalBounds();
    const auto titleWidth = (int) std::ceil (juce::Font().getStringWidthFloat (title));

    // Inside the frame only its fill shows: a knob's live marker need not stroke the outline.
    if (! ComponentUtils::frameShows (g, bounds, titleWidth))
    {
        g.fillAll (juce::Colours::yellowgreen);
        return;
    }
    const auto frame = FrameGeometry::layout (bounds, titleWidth);
    const auto outline = FrameGeometry::outline (bounds, titleWidth);

    g.setFont (12.0f);

    auto closed = outline;
    closed.closeSubPath();
    g.setColour (juce::Colours::yellowgreen);
    g.fillPath (closed);

    g.setColour (TavikColours::charcoal.withAlpha ((juce::uint8) 0xBF));
    g.drawText (title, frame.titleBox, juce::Justification::centred, true);
    g.strokePath (layout.titled ? outline : closed, juce::PathStrokeType (1.5f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));

    g.setColour (TavikColours::charcoal.withAlpha ((juce::uint8) 0x20));
    g.strokePath (outline, juce::PathStrokeType (6.0f));
}
