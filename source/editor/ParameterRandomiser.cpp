#include "editor/ParameterRandomiser.h"

namespace ParameterRandomiser
{
void randomiseAll (juce::AudioProcessorValueTreeState& tree, juce::Random& random)
{
    for (auto* p : tree.processor.getParameters())
    {
        auto* parameter = dynamic_cast<juce::RangedAudioParameter*> (p);

        if (parameter == nullptr)
            continue;

        // Through the parameter's range, so that a skewed range is sampled evenly over the
        // control's travel, and integer, switch and choice parameters land on legal values.
        const auto& range = parameter->getNormalisableRange();
        const auto value = range.convertFrom0to1 (random.nextFloat());

        parameter->beginChangeGesture();
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
        parameter->endChangeGesture();
    }
}

void randomiseAll (juce::AudioProcessorValueTreeState& tree)
{
    juce::Random random;
    random.setSeedRandomly();
    randomiseAll (tree, random);
}
} // namespace ParameterRandomiser
