#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

/** Modulation sources picked up with the mouse: a drag started from an LFO tab, an envelope tab
    or an MPE chip carries the source to a knob (ModulationSources' description), showing a small
    pill in the source's colour. The window is the drag container. Message thread. */
namespace ModulationSourceDrag
{
    /** Pixels the mouse moves with its button down before a drag begins: a click stays a click. */
    constexpr int dragThreshold = 5;

    /** Starts dragging `source` from `from`, when a container encloses it; false otherwise. */
    bool start (juce::Component& from, int source);

    /** The pill a drag shows: the source's name on its colour. */
    juce::Image pillFor (int source);

    /** Turns mouse drags on a component it listens to (a tab's button) into drags of a source. */
    class Starter : public juce::MouseListener
    {
    public:
        explicit Starter (int source) : modSource (source) {}

        void mouseDown (const juce::MouseEvent&) override  { dragging = false; }
        void mouseDrag (const juce::MouseEvent&) override;

        int getSource() const noexcept  { return modSource; }

    private:
        int modSource;
        bool dragging = false;
    };

    /** A small pill naming an MPE dimension, in its colour, that is picked up and dragged onto a
        knob. It says "MPE Timbre" where there is room, "Timbre" where there is less and "Tmb" in a
        small window; its tooltip always names it in full. */
    class Chip : public juce::Component,
                 public juce::SettableTooltipClient
    {
    public:
        explicit Chip (int source);

        void paint (juce::Graphics&) override;
        void mouseDown (const juce::MouseEvent&) override;
        void mouseDrag (const juce::MouseEvent&) override;

        int getSource() const noexcept  { return starter.getSource(); }

        /** Its names, longest first: "MPE Timbre", "Timbre", "Tmb". */
        static juce::StringArray namesFor (int source);

        /** The text it shows at this width: the longest of its names that fits. */
        juce::String textFor (int width) const;

        static constexpr float fontHeight = 10.0f;
        static int widthFor (const juce::String& text);

    private:
        Starter starter;
    };

    /** Where the five MPE chips go in the title row of a panel `width` wide whose centred title is
        `titleWidth` px: right of the title first, then left of it, 3 px apart, 14 px high, never
        beyond the frame's 15 px margins nor over the title's box. Chips that have no room get an empty
        rectangle. `widths` are the chips' preferred widths; they shrink alike where the row is short. */
    constexpr int chipHeight = 14, chipGap = 3, chipTop = 3, sideMargin = 15;
    std::array<juce::Rectangle<int>, 5> chipBounds (int width, int titleWidth, std::array<int, 5> widths);
}
