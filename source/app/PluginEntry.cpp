#include "app/StandaloneAudioReport.h"
#include "core/PluginProcessor.h"

// Every format's wrapper creates the processor here. The standalone app also quietens libjack
// before JUCE looks for a JACK server, and says once which audio system it chose.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    if (juce::PluginHostType::getPluginLoadedAs() == juce::AudioProcessor::wrapperType_Standalone)
    {
        StandaloneAudioReport::quietenJack();
        StandaloneAudioReport::announceOnce();
    }

    return new OstrelSynthAudioProcessor();
}
