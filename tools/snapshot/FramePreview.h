#pragma once

#include "style/ComponentUtils.h"

/** A plain panel background framed by ComponentUtils with a given title: how every panel of the
    editor looks before its controls are placed. */
class FramePreview : public juce::Component,
                     private ComponentUtils
{
public:
    explicit FramePreview (juce::String title);
    void paint (juce::Graphics&) override;

private:
    juce::String title;
};
