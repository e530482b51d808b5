#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "editor/controls/ModRingOverlay.h"
#include "editor/controls/ValueArcLayer.h"
#include "style/CustomLookAndFeel.h"

/** The knob of every continuous parameter: a rotary slider whose name label turns into an editable
    value box while the mouse is over it, with an optional right-click menu and its own colour hue.

    Owners attach `slider` to a parameter and may show a live modulated value on its arc
    (showModulatedValue). Hovering shows the tooltip set with setTooltip.

    A knob whose parameter is a modulation target shows its routes in `rings`, takes modulation
    sources dragged onto it (highlighting while one hovers) and lists its routes, each with a
    "Remove", in its right-click menu; what that does is its owner's, through the callbacks.
    Message thread only. */
class LabeledSlider : public juce::Component,
                      public juce::SettableTooltipClient,
                      public juce::DragAndDropTarget
{
public:
    explicit LabeledSlider (const juce::String& labelText);
    ~LabeledSlider() override;

    /** Appends a right-click menu item running `action` when picked (needs popupEnabled). */
    void addPopupItem (juce::String text, std::function<void()> action);

    /** Rotates this knob's colours in hue by `hue`, starting from the colours it has now. */
    void setColourHue (float hue);

    /** Shows the tooltip on the dial and the value box too, which cover this component. */
    void setTooltip (const juce::String& newTooltip) override;

    /** Shows a live modulated value (normalised) on the value arc in place of the knob's own
        value, kept to 1 / ModRingOverlay::liveSteps of the travel. The arc is then drawn in a layer
        above the dial, and repaints only the stretch between its old and new ends: a value an LFO
        moves changes at every tick of the window's clock. */
    void showModulatedValue (double proportion);

    /** The modulated value shown, or none while the arc shows the knob's own value. */
    std::optional<double> getModulatedValue() const noexcept  { return modulatedArc.getProportion(); }

    /** True while the value box is shown in place of the name label. */
    bool isValueBoxShown() const noexcept { return valueBoxShown; }

    /** The right-click menu, for owners that want separators or submenus in it too. */
    juce::PopupMenu& getPopupMenu() noexcept { return popupMenu; }

    /** Whether a popup-menu click now would open the menu. */
    bool wouldShowPopupMenu (const juce::ModifierKeys& mods) const;

    /** The right-click menu as it opens now: the owner's items, then one submenu per route
        ("LFO 2 → Cutoff, 35 %") holding its "Remove". */
    juce::PopupMenu buildPopupMenu();

    /** The ID of the parameter the knob is attached to (empty: none), for what looks the
        window's knobs over. */
    void setParameterID (const juce::String& id)  { parameterID = id; }
    const juce::String& getParameterID() const noexcept  { return parameterID; }

    /** Set on a knob whose parameter modulation can move: only such a knob takes a dropped source. */
    bool acceptsModulationSources = false;

    /** A source dropped on the knob (a ModulationStore::Source value). */
    std::function<void (int source)> onSourceDropped;

    /** A route's "Remove" picked in the right-click menu (the rings' double-click does the same). */
    std::function<void (int source)> onRemoveRoute;

    bool isInterestedInDragSource (const SourceDetails&) override;
    void itemDragEnter (const SourceDetails&) override;
    void itemDragExit (const SourceDetails&) override;
    void itemDropped (const SourceDetails&) override;

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;

private:
    CustomLookAndFeel customLookAndFeel;
    juce::PopupMenu popupMenu;
    bool valueBoxShown = false;
    juce::String parameterID;

public:
    bool popupEnabled = false;
    juce::Slider slider;
    juce::Label label;
    ModRingOverlay rings { slider };

private:
    ValueArcLayer modulatedArc { slider };   // Fine's and Pan's live arc, above the dial

    /** Keeps the value box set up: JUCE replaces it whenever the slider's look or text-box style
        changes (a panel setting its own look and feel does this to every knob inside it). */
    struct ValueBoxKeeper : public juce::ComponentListener
    {
        explicit ValueBoxKeeper (LabeledSlider& o) : owner (o) {}
        void componentChildrenChanged (juce::Component&) override  { owner.setUpValueBox(); }
        LabeledSlider& owner;
    };

    ValueBoxKeeper valueBoxKeeper { *this };

    juce::Component* getValueBox() const;
    void setUpValueBox();
    void showValueBox (bool shouldShow);
    void showPopupMenu();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LabeledSlider)
};
