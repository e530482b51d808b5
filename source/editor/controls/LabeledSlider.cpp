#include "editor/controls/LabeledSlider.h"
#include "editor/controls/KnobLayout.h"

LabeledSlider::LabeledSlider (const juce::String& labelText)
    : slider (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::TextBoxBelow)
{
    setName (labelText);
    setRepaintsOnMouseActivity (true);
    slider.setComponentID ("slider");
    label.setComponentID ("label");

    slider.addMouseListener (this, true);
    addAndMakeVisible (slider);
    slider.setName (labelText + "Slider");
    slider.setLookAndFeel (&customLookAndFeel);

    label.addMouseListener (this, false);
    label.setFont (juce::Font (11.0f));
    label.setText (labelText, juce::dontSendNotification);
    label.setJustificationType (juce::Justification::centred);
    addAndMakeVisible (label);
    label.setLookAndFeel (&customLookAndFeel);

    setUpValueBox();
    slider.addComponentListener (&valueBoxKeeper);
}

LabeledSlider::~LabeledSlider()
{
    // The slider and label go before the look and feel they use: they are declared after it.
    slider.removeComponentListener (&valueBoxKeeper);
}

juce::Component* LabeledSlider::getValueBox() const
{
    // JUCE gives a slider with a text box exactly one child, the value box, and rebuilds it
    // whenever the slider's look or text-box style changes: never keep a pointer to it.
    return slider.getNumChildComponents() > 0 ? slider.getChildComponent (0) : nullptr;
}

void LabeledSlider::setUpValueBox()
{
    auto* box = dynamic_cast<juce::Label*> (getValueBox());

    if (box == nullptr)
        return;

    box->setLookAndFeel (&customLookAndFeel);
    box->setFont (juce::Font (11.0f));
    box->setTooltip (getTooltip());

    // Only one of the two shows at a time: a disabled name label is translucent, and the
    // value under it would show through.
    box->setVisible (valueBoxShown);
}

//==============================================================================
void LabeledSlider::addPopupItem (juce::String text, std::function<void()> action)
{
    popupMenu.addItem (juce::PopupMenu::Item (text).setAction (std::move (action)));
}

void LabeledSlider::setColourHue (float hue)
{
    static constexpr int ids[] = { juce::Label::outlineColourId,
                                   juce::Slider::rotarySliderOutlineColourId,
                                   juce::Slider::rotarySliderFillColourId,
                                   juce::Slider::thumbColourId,
                                   juce::Slider::backgroundColourId,
                                   juce::Slider::trackColourId };

    for (auto id : ids)
    {
        const auto current = customLookAndFeel.isColourSpecified (id) ? customLookAndFeel.findColour (id)
                                                                      : juce::Colours::black;
        customLookAndFeel.setColour (id, current.withRotatedHue (hue));
    }

    // A look and feel does not tell its users when its colours change.
    slider.repaint();
    label.repaint();
}

void LabeledSlider::setTooltip (const juce::String& newTooltip)
{
    SettableTooltipClient::setTooltip (newTooltip);

    // The dial and the value box cover this component and are what the tooltip window finds
    // under the mouse; the slider also hands its text to every value box it rebuilds.
    slider.setTooltip (newTooltip);
    label.setTooltip (newTooltip);
    setUpValueBox();
}

bool LabeledSlider::wouldShowPopupMenu (const juce::ModifierKeys& mods) const
{
    if (! mods.isPopupMenu() || ! popupEnabled)
        return false;

    for (juce::PopupMenu::MenuItemIterator it (popupMenu); it.next();)
        if (! it.getItem().isSeparator)
            return true;

    return false;
}

//==============================================================================
void LabeledSlider::showValueBox (bool shouldShow)
{
    valueBoxShown = shouldShow;

    if (auto* box = getValueBox())
        box->setVisible (shouldShow);

    label.setVisible (! shouldShow);
    repaint();
}

void LabeledSlider::mouseEnter (const juce::MouseEvent&)
{
    if (! valueBoxShown)
        showValueBox (true);
}

void LabeledSlider::mouseExit (const juce::MouseEvent& e)
{
    // Moving between the label, the dial and the value box leaves one child for another while
    // the mouse stays over this component: keep the value box then, or it would flicker.
    if (getScreenBounds().contains (e.getScreenPosition()))
        return;

    showValueBox (false);
}

void LabeledSlider::mouseDown (const juce::MouseEvent& e)
{
    if (! wouldShowPopupMenu (e.mods))
        return;

    popupMenu.setLookAndFeel (&customLookAndFeel);
    popupMenu.showMenuAsync (juce::PopupMenu::Options());
}

void LabeledSlider::paint (juce::Graphics&) {}

void LabeledSlider::resized()
{
    slider.setBounds (getLocalBounds());
    slider.setTextBoxStyle (juce::Slider::TextBoxBelow, false, KnobLayout::nameWidthFor (getWidth()), KnobLayout::nameHeightFor (getHeight()));

    // The name label covers the value box exactly, so the two take turns in one place.
    if (auto* box = getValueBox())
        label.setBounds (box->getBounds());
}
