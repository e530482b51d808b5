#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class WaveLibrary;

/** Fills an oscillator's wave chooser from the processor's wave library: one submenu per
    subfolder, titled with the subfolder's name, holding its waves, then "Custom" last. Item k + 1
    is the library's wave k, which is the wave-type parameter's choice k, because the parameter's
    choice list comes from the same library: the chooser and the sound can never disagree, even if
    the folder has changed on disk since. Message thread; touches no files. */
namespace WaveChooserMenu
{
void fill (juce::ComboBox& chooser, const WaveLibrary& library);

/** The submenu title of a subfolder: its name without the last dot and what follows it. */
juce::String submenuTitleFor (const juce::File& subfolder);
} // namespace WaveChooserMenu
