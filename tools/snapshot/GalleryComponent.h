#pragma once

#include "FramePreview.h"
#include "MenuPreview.h"
#include "TooltipPreview.h"
#include "editor/controls/AnimatedToggleSlider.h"
#include "editor/controls/DiceButton.h"
#include "editor/controls/LabeledSlider.h"
#include "editor/controls/ThumbnailComponent.h"
#include "style/ComponentUtils.h"
#include "style/CustomLookAndFeel.h"

/** One page showing every control of the product's look in its states, for ostrel-snapshot: knobs
    at their ends and centre (unipolar and bipolar, modulated, disabled, hovered, hue-shifted),
    the switch off, on and mid-travel, the die at rest and mid-jump, thumbnails, a button, combo
    boxes, a linear slider, a popup menu, a tooltip and panel frames with short, empty and
    over-wide titles. Each child's component ID names it, so the painted tree reads like a list
    of the states. Message thread only. */
class GalleryComponent : public juce::Component,
                         private ComponentUtils
{
public:
    GalleryComponent();
    ~GalleryComponent() override;

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    struct Cell
    {
        juce::Component* component;
        juce::String caption;
        float aspect;       // height / width the control is given within its cell; 0 fills the cell
        int maxWidth = 0;   // 0: as wide as the cell
    };

    struct Section
    {
        juce::String title;
        std::vector<Cell> cells;
        juce::Rectangle<int> bounds;
    };

    CustomLookAndFeel lookAndFeel;

    LabeledSlider knobMinimum { "Minimum" }, knobCentre { "Centre" }, knobMaximum { "Maximum" },
                  bipolarMinimum { "Bi Min" }, bipolarCentre { "Bi Centre" }, bipolarMaximum { "Bi Max" },
                  knobModulated { "MOD" }, knobDisabled { "Disabled" }, bipolarDisabled { "Bi Off" },
                  knobHovered { "Hover" }, knobHued { "Hue" };

    AnimatedToggleSlider toggleOff, toggleMidTravel, toggleOn;
    juce::ToggleButton powerOff, powerOn, powerDisabled;
    DiceButton diceAtRest, diceMidJump;

    ThumbnailComponent thumbnailEmpty, thumbnailSine;
    juce::TextButton textButton { "Randomize" };
    juce::ComboBox comboBox, comboBoxDisabled;
    juce::Slider linearSlider { juce::Slider::LinearHorizontal, juce::Slider::NoTextBox };
    MenuPreview menuPreview;

    FramePreview frameShort { "LFO" }, frameEmpty { "" },
                 frameWide { "A title far wider than the panel it names, cut short" };

    TooltipPreview tooltip { "Controls the overall tuning of Oscillator 1 in cents" };

    std::vector<Section> sections;

    void layoutSection (Section&);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GalleryComponent)
};
