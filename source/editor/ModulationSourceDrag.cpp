/*
 * Turns a press and drag on a source's tab or chip into a JUCE drag-and-drop carrying that
 * source's description, and lays out the MPE chips in a panel's title row. Starter watches the
 * mouse and, past the threshold, calls start. start finds the enclosing drag container and hands
 * it the description with a pill from pillFor. Chip paints itself and forwards its presses and
 * drags to its own Starter. chipBounds is a pure layout calculation.
 */
#include "editor/ModulationSourceDrag.h"

#include "editor/ModulationSources.h"
#include "engine/ModulationStore.h"
#include "style/FrameGeometry.h"
#include "style/TavikColours.h"


namespace ModulationSourceDrag
{
// The width is the bold label's width rounded up plus 16 px, 8 px clear each side; a radius of
// half the 20 px height makes both ends round.
juce::Image pillFor (int source)
{
    const auto text = ModulationSources::labelFor (source);
    const juce::Font font (12.0f, juce::Font::bold);
    const auto width = (int) std::ceil (font.getStringWidthFloat (text)) + 16;
    const auto height = 20;

    juce::Image image (juce::Image::ARGB, width, height, true);
    juce::Graphics g (image);
    const auto area = image.getBounds().toFloat().reduced (0.5f);
    g.setColour (ModulationSources::colourFor (source));
    g.fillRoundedRectangle (area, (float) height * 0.5f);
    g.setColour (TavikColours::ivory);
    g.setFont (font);
    g.drawText (text, image.getBounds(), juce::Justification::centred, false);
    return image;
}

bool start (juce::Component& from, int source)
{
    auto* container = juce::DragAndDropContainer::findParentDragContainerFor (&from);

    // A value that is no source has an empty label, so this also turns away out-of-range sources.
    if (container == nullptr || ModulationSources::labelFor (source).isEmpty())
        return false;

    const auto pill = pillFor (source);
    // Minus half the size puts the pill's centre under the pointer: a 60 by 20 pill is offset by
    // (-30, -10).
    const auto offset = juce::Point<int> (-pill.getWidth() / 2, -pill.getHeight() / 2);
    container->startDragging (ModulationSources::dragDescriptionFor (source), &from, juce::ScaledImage (pill), false, &offset);
    return true;
}

void Starter::mouseDrag (const juce::MouseEvent& e)
{
    // Once a drag has begun, later moves in the same press do nothing until mouseDown clears the
    // flag. A popup-menu button never drags, and moves under dragThreshold pixels stay a click.
    if (dragging || e.mods.isPopupMenu() || e.getDistanceFromDragStart() < dragThreshold)
        return;

    // If start fails, the flag stays false, so every later move of the same press tries again.
    dragging = start (*e.eventComponent, modSource);
}

//==============================================================================
Chip::Chip (int source) : starter (source)
{
    setTooltip ("Drag " + ModulationSources::labelFor (source) + " onto a knob to modulate it");
    // The pointing hand: JUCE builds its X11 dragging hand from a GIF its decoder misreads (an
    // out-of-bounds index the sanitizers stop on), and every window would build it with its chips.
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
}

int Chip::widthFor (const juce::String& text)
{
    return (int) std::ceil (juce::Font (fontHeight).getStringWidthFloat (text)) + 10;
}

juce::StringArray Chip::namesFor (int source)
{
    static const char* const abbreviations[] = { "Tmb", "Prs", "Sld", "Stk", "Lft" };
    const auto full = ModulationSources::labelFor (source);
    // For the five MPE sources this is 0 to 4. LFOs and envelopes fall outside that range and keep
    // only their full label.
    const auto dimension = source - ModulationStore::mpeTimbre;

    if (! juce::isPositiveAndBelow (dimension, 5))
        return { full };

    return { full, full.fromFirstOccurrenceOf ("MPE ", false, false), abbreviations[dimension] };
}

juce::String Chip::textFor (int width) const
{
    const auto names = namesFor (getSource());

    for (const auto& name : names)
        if (widthFor (name) <= width)
            return name;

    // When even the shortest name is too wide, it is still returned; drawFittedText in paint then
    // squeezes it to as little as 80 % or cuts it.
    return names[names.size() - 1];
}

void Chip::paint (juce::Graphics& g)
{
    const auto area = getLocalBounds().toFloat().reduced (0.5f);
    const auto colour = ModulationSources::colourFor (getSource());
    g.setColour (isMouseOverOrDragging() ? colour.brighter (0.2f) : colour);
    g.fillRoundedRectangle (area, area.getHeight() * 0.5f);
    g.setColour (TavikColours::ivory);
    g.setFont (juce::Font (fontHeight));
    g.drawFittedText (textFor (getWidth()), getLocalBounds().reduced (3, 0), juce::Justification::centred, 1, 0.8f);
}

void Chip::mouseDown (const juce::MouseEvent& e)  { starter.mouseDown (e); }
void Chip::mouseDrag (const juce::MouseEvent& e)  { starter.mouseDrag (e); }

//==============================================================================
std::array<juce::Rectangle<int>, 5> chipBounds (int width, int titleWidth, std::array<int, 5> widths)
{
    std::array<juce::Rectangle<int>, 5> result {};
    // Only the title box's position is used; a negative width counts as 0.
    const auto frame = FrameGeometry::layout ({ 0, 0, juce::jmax (0, width), FrameGeometry::titleBoxHeight }, titleWidth);

    // Each side of the title's box, one chipGap clear of it.
    const auto rightStart = frame.titleBox.getRight() + chipGap, rightEnd = width - sideMargin;
    const auto leftStart = sideMargin, leftEnd = frame.titleBox.getX() - chipGap;
    const auto rightRoom = juce::jmax (0, rightEnd - rightStart), leftRoom = juce::jmax (0, leftEnd - leftStart);

    const auto run = [&widths] (size_t from, size_t to)   // a row of chips [from, to) with their gaps
    {
        int total = 0;

        for (auto i = from; i < to; ++i)
            total += widths[i] + (i > from ? chipGap : 0);

        return total;
    };

    // The first k chips go left of the title and the rest right of it, k as small as fits, so that
    // they read in order; where no split fits, all shrink alike and are tried again.
    for (int attempt = 0; attempt < 8; ++attempt)
    {
        for (size_t k = 0; k <= widths.size(); ++k)
        {
            if (run (0, k) > leftRoom || run (k, widths.size()) > rightRoom)
                continue;

            // The left run ends flush at leftEnd, beside the title's gap; at i == k, x jumps to
            // rightStart.
            auto x = leftEnd - run (0, k);

            for (size_t i = 0; i < widths.size(); ++i)
            {
                if (i == k)
                    x = rightStart;

                result[i] = { x, chipTop, widths[i], chipHeight };
                x += widths[i] + chipGap;
            }

            return result;
        }

        // No split fits, so every width is scaled by room over wanted, less a pixel. Five 40 px
        // chips want 212 px. With 80 px each side, room is 157 and each chip becomes 40 * 157 /
        // 212 - 1 = 28. After eight tries the result is empty rectangles.
        const auto wanted = run (0, widths.size());
        const auto room = juce::jmax (0, leftRoom + rightRoom - chipGap);

        for (auto& w : widths)
            w = wanted > 0 ? juce::jmax (0, w * room / wanted - 1) : 0;
    }

    return {};   // no room at all: the chips are not shown
}
}
