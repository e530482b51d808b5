#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The product's look: sets the palette on JUCE's colour identifiers, installs the embedded
    typeface as the default sans-serif face and draws buttons, power-symbol toggles, pill combo
    boxes, labels, sliders, popup-menu backgrounds and tooltips in the product's style.

    Message thread only. Many instances may exist at once (the editor, panels and every knob own
    one); they all share one typeface object. */
class CustomLookAndFeel : public juce::LookAndFeel_V4
{
public:
    CustomLookAndFeel();
    ~CustomLookAndFeel() override;

    /** The slider property ("MOD") in which an owner showing a modulated value stores it,
        normalised: the rotary dial draws its value arc to it instead of the slider's value. */
    static const juce::Identifier& modulatedValueProperty();

    /** The slider property ("VALUE ARC ABOVE") an owner sets, true, when it draws the dial's value
        arc itself in a layer above the dial, with drawValueArc: the dial then draws its track alone. */
    static const juce::Identifier& valueArcAboveProperty();

    /** The value arc of a rotary slider whose dial lies in `dialArea` (the slider layout's
        sliderBounds), to the normalised `proportion`: what drawRotarySlider strokes over the track. */
    static void drawValueArc (juce::Graphics&, juce::Slider&, juce::Rectangle<int> dialArea, float proportion);

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    void drawToggleButton (juce::Graphics&, juce::ToggleButton&,
                           bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    void drawPopupMenuBackground (juce::Graphics&, int width, int height) override;
    void drawPopupMenuBackgroundWithOptions (juce::Graphics&, int width, int height,
                                             const juce::PopupMenu::Options&) override;

    void drawComboBox (juce::Graphics&, int width, int height, bool isButtonDown,
                       int buttonX, int buttonY, int buttonW, int buttonH,
                       juce::ComboBox&) override;

    void drawLabel (juce::Graphics&, juce::Label&) override;

    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height,
                           float sliderPos, float minSliderPos, float maxSliderPos,
                           juce::Slider::SliderStyle, juce::Slider&) override;

    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height,
                           float sliderPosProportional, float rotaryStartAngle,
                           float rotaryEndAngle, juce::Slider&) override;

    int getSliderThumbRadius (juce::Slider&) override;

    juce::Rectangle<int> getTooltipBounds (const juce::String& tipText, juce::Point<int> screenPos,
                                           juce::Rectangle<int> parentArea) override;
    void drawTooltip (juce::Graphics&, const juce::String& text, int width, int height) override;

    /** The tooltip text as it is drawn: bold, 13 px, centred, lines balanced within 400 px. */
    juce::TextLayout layoutTooltipText (const juce::String& text, juce::Colour colour);

    /** Font height of every label, slider value box and combo-box text drawn by this look. */
    float getLabelFontHeight() const noexcept { return labelFontHeight; }

private:
    float labelFontHeight = 11.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CustomLookAndFeel)
};
