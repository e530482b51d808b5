#pragma once

#include "style/KnobGeometry.h"

/** The room a LabeledSlider needs: its dial above, its name pill below. Pure sizes, shared by the
    knob and by the panels' layouts, which give every knob at least smallestWidth x smallestHeight. */
namespace KnobLayout
{
/** The pill is 20 px high while the dial above it keeps roomyDialHeight; in a shorter knob it gives
    the dial its height, down to smallestNameHeight, where its 11 px text still fits. */
constexpr int fullNameHeight = 20, smallestNameHeight = 13;

/** A dial this tall shows a face of KnobGeometry::smallestFaceDiameter at the usual proportions. */
constexpr int roomyDialHeight = 54;

constexpr int smallestWidth = KnobGeometry::smallestDialSide;
constexpr int smallestHeight = KnobGeometry::smallestDialSide + smallestNameHeight;

/** The pill is two thirds of the knob's width, but takes up to fullNameWidth of a narrow knob,
    where two thirds would leave a name like "Frequency" no room. */
constexpr int fullNameWidth = 56;

/** The pill's width in a knob this wide. */
constexpr int nameWidthFor (int knobWidth) noexcept
{
    const auto twoThirds = (int) (0.66 * (double) knobWidth);
    const auto width = twoThirds > fullNameWidth ? twoThirds : fullNameWidth;
    return width < knobWidth ? width : knobWidth;
}

/** The pill's height in a knob this tall. */
constexpr int nameHeightFor (int knobHeight) noexcept
{
    const auto height = knobHeight - roomyDialHeight;
    return height < smallestNameHeight ? smallestNameHeight : (height > fullNameHeight ? fullNameHeight : height);
}
} // namespace KnobLayout
