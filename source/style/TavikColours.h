#pragma once

#include <juce_graphics/juce_graphics.h>

/** The product's palette: every colour the editor draws with is one of these, either through the
    colour table of CustomLookAndFeel or named directly by a component's own painting code.

    Constant-initialised, so they are ready before any component exists and are the same in every
    source file. */
namespace TavikColours
{
    inline const juce::Colour darkLiver     { 0xFF3D3847u };
    inline const juce::Colour charcoal      { 0xFF354558u };
    inline const juce::Colour midnightGreen { 0xFF2A5161u };
    inline const juce::Colour feldgrau      { 0xFF3D625Bu };
    inline const juce::Colour amazon        { 0xFF507255u };
    inline const juce::Colour mayGreen      { 0xFF488B49u };
    inline const juce::Colour budGreen      { 0xFF6EB257u };
    inline const juce::Colour pistachio     { 0xFF9AC95Du };
    inline const juce::Colour juneBud       { 0xFFC5E063u };
    inline const juce::Colour alabaster     { 0xFFDFE3D1u };
    /** Kept transparent: nothing draws with it, and a transparent colour cannot show by accident. */
    inline const juce::Colour bittersweet   { 0x00FF715Bu };
    inline const juce::Colour vermillion    { 0xFFD84F29u };
    inline const juce::Colour flame         { 0xFFEB6534u };
    inline const juce::Colour mellowApricot { 0xFFFDBD77u };
    inline const juce::Colour ivory         { 0xFFFBFFEDu };
    inline const juce::Colour aeroBlue      { 0xFFB3FFE6u };
    inline const juce::Colour babyBlue      { 0xFFF0FAFCu };
    inline const juce::Colour skyBlue       { 0xFF84D9E4u };
    inline const juce::Colour seaBlue       { 0xFF29A9BAu };
    inline const juce::Colour darkPurple    { 0xFF322643u };
    inline const juce::Colour deepRed       { 0xFFD82E29u };
    inline const juce::Colour softApricot   { 0xFFFFF7EEu };
    inline const juce::Colour polishedPine  { 0xFF72A98Fu };
}
