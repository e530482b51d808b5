#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

/** Paints a component with JUCE's software renderer and writes the PNG (and, if asked, the
    component tree). Both files appear together or not at all. */
namespace SnapshotWriter
{
    juce::Image paint (juce::Component& root);

    juce::Result write (juce::Component& root, const juce::File& png, const std::optional<juce::File>& tree);
}
