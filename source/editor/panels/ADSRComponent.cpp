#include "editor/panels/ADSRComponent.h"
#include "editor/panels/EnvelopePanelLayout.h"
#include "style/TavikColours.h"

ADSRComponent::ADSRComponent (juce::AudioProcessorValueTreeState& tree, AdsrComponentParams record)
    : envelopeEditor (tree, record)
{
    setOpaque (true);   // its paint covers it
    // The panel's own look and feel also gives the envelope drawing its background colour.
    setLookAndFeel (&panelLookAndFeel);

    attack.setTooltip ("Controls the attack of the oscillators");

    const std::array<std::pair<LabeledSlider*, std::unique_ptr<Attachment>*>, 4> knobs {
        { { &attack, &attackAttachment }, { &decay, &decayAttachment }, { &sustain, &sustainAttachment }, { &release, &releaseAttachment } }
    };
    const std::array<juce::String, 4> ids { record.attackId, record.decayId, record.sustainId, record.releaseId };

    for (size_t i = 0; i < knobs.size(); ++i)
    {
        addAndMakeVisible (*knobs[i].first);
        *knobs[i].second = std::make_unique<Attachment> (tree, ids[i], knobs[i].first->slider);
        knobs[i].first->setParameterID (ids[i]);

        // Every change of the four parameters, wherever it comes from, moves its knob on the
        // message thread: the drawing follows from there rather than by polling.
        knobs[i].first->slider.onValueChange = [this] { envelopeEditor.refresh(); };
    }

    addAndMakeVisible (envelopeEditor);

    // Each part answers to its member name, for tools that look the window over.
    for (auto [part, name] : std::initializer_list<std::pair<juce::Component*, const char*>> {
             { &attack, "attack" }, { &decay, "decay" }, { &sustain, "sustain" }, { &release, "release" },
             { &envelopeEditor, "envelopeEditor" } })
        part->setComponentID (name);
}

ADSRComponent::~ADSRComponent()
{
    setLookAndFeel (nullptr);
}

LabeledSlider& ADSRComponent::getKnob (int index) noexcept
{
    std::array<LabeledSlider*, 4> knobs { &attack, &decay, &sustain, &release };
    return *knobs[(size_t) juce::jlimit (0, 3, index)];
}

void ADSRComponent::paint (juce::Graphics& g)
{
    g.fillAll (TavikColours::pistachio);
    drawOutlineAndLabel (g, frame, "ADSR");
}

void ADSRComponent::resized()
{
    const auto b = EnvelopePanelLayout::compute (getWidth(), getHeight());
    frame = b.frame;
    envelopeEditor.setBounds (b.envelopeEditor);
    attack.setBounds (b.attack);
    decay.setBounds (b.decay);
    sustain.setBounds (b.sustain);
    release.setBounds (b.release);
}
