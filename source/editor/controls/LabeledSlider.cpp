#include "editor/controls/LabeledSlider.h"
#include "editor/controls/KnobLayout.h"
#include "editor/ModulationSources.h"
#include "editor/controls/WholeScaleImageCache.h"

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
    // The dial is the window's costliest drawing, and a live modulation marker or a frame of the
    // window around it asks for it again many times a second while it has not changed.
    slider.setCachedComponentImage (new WholeScaleImageCache (slider));
    addAndMakeVisible (modulatedArc);
    modulatedArc.setComponentID ("modulatedArc");

    label.addMouseListener (this, false);
    label.setFont (juce::Font (11.0f));
    label.setText (labelText, juce::dontSendNotification);
    label.setJustificationType (juce::Justification::centred);
    addAndMakeVisible (label);
    label.setLookAndFeel (&customLookAndFeel);

    setUpValueBox();
    slider.addComponentListener (&valueBoxKeeper);

    // Over the dial, but taking the mouse only on its rings (or all of it while Alt is held): the
    // knob hears the rings' mouse as it hears the dial's, for its value box and its menu.
    addAndMakeVisible (rings);
    rings.setComponentID ("rings");
    rings.addMouseListener (this, false);
    rings.onRemove = [this] (int source) { if (onRemoveRoute) onRemoveRoute (source); };
    addAndMakeVisible (rings.getMarker());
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
    modulatedArc.repaint();
    label.repaint();
}

void LabeledSlider::showModulatedValue (double proportion)
{
    constexpr auto steps = (double) ModRingOverlay::liveSteps;
    modulatedArc.show (std::round (juce::jlimit (0.0, 1.0, proportion) * steps) / steps);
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
    if (! mods.isPopupMenu())
        return false;

    if (! rings.getRings().empty())
        return true;

    if (! popupEnabled)
        return false;

    for (juce::PopupMenu::MenuItemIterator it (popupMenu); it.next();)
        if (! it.getItem().isSeparator)
            return true;

    return false;
}

juce::PopupMenu LabeledSlider::buildPopupMenu()
{
    auto menu = popupEnabled ? popupMenu : juce::PopupMenu();

    if (rings.getRings().empty())
        return menu;

    if (menu.getNumItems() > 0)
        menu.addSeparator();

    menu.addSectionHeader ("Modulation");

    for (const auto& ring : rings.getRings())
    {
        juce::PopupMenu route;
        const auto source = ring.source;
        route.addItem (juce::PopupMenu::Item ("Remove").setAction ([safe = juce::Component::SafePointer<LabeledSlider> (this), source]
                                                                   {
                                                                       if (safe != nullptr && safe->onRemoveRoute)
                                                                           safe->onRemoveRoute (source);
                                                                   }));
        menu.addSubMenu (ring.text, route, true, nullptr, false, 0);
    }

    return menu;
}

void LabeledSlider::showPopupMenu()
{
    auto menu = buildPopupMenu();

    if (menu.getNumItems() == 0)
        return;

    menu.setLookAndFeel (&customLookAndFeel);
    menu.showMenuAsync (juce::PopupMenu::Options());
}

//==============================================================================
bool LabeledSlider::isInterestedInDragSource (const SourceDetails& details)
{
    return acceptsModulationSources && ModulationSources::sourceFromDragDescription (details.description) >= 0;
}

void LabeledSlider::itemDragEnter (const SourceDetails& details)
{
    rings.setDropHighlight (ModulationSources::colourFor (ModulationSources::sourceFromDragDescription (details.description)));
}

void LabeledSlider::itemDragExit (const SourceDetails&)
{
    rings.setDropHighlight (std::nullopt);
}

void LabeledSlider::itemDropped (const SourceDetails& details)
{
    rings.setDropHighlight (std::nullopt);
    const auto source = ModulationSources::sourceFromDragDescription (details.description);

    if (source >= 0 && onSourceDropped)
        onSourceDropped (source);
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
    if (wouldShowPopupMenu (e.mods))
        showPopupMenu();
}

void LabeledSlider::paint (juce::Graphics&) {}

void LabeledSlider::resized()
{
    slider.setBounds (getLocalBounds());
    modulatedArc.setBounds (getLocalBounds());
    rings.setBounds (getLocalBounds());
    slider.setTextBoxStyle (juce::Slider::TextBoxBelow, false, KnobLayout::nameWidthFor (getWidth()), KnobLayout::nameHeightFor (getHeight()));

    // The name label covers the value box exactly, so the two take turns in one place.
    if (auto* box = getValueBox())
        label.setBounds (box->getBounds());

    // The value box's height moves the dial, and the live value's marker with it.
    rings.placeMarker();
}
