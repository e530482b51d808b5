#include "app/StandaloneAudioReport.h"

// The standalone wrapper's window and device holder, included as JUCE's own standalone app
// includes them, to reach the device manager the app plays through.
#include <juce_audio_devices/juce_audio_devices.h>
#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_audio_utils/juce_audio_utils.h>
#include <juce_gui_extra/juce_gui_extra.h>
#include <memory>
#include <juce_audio_plugin_client/Standalone/juce_StandaloneFilterWindow.h>

#include <dlfcn.h>
#include <iostream>

namespace StandaloneAudioReport
{
namespace
{
void ignoreJackMessage (const char*) {}

/** Waits on the message thread for the app's device manager to settle, then prints one line. */
class Announcer : private juce::Timer
{
public:
    Announcer() { startTimer (250); }

private:
    void timerCallback() override
    {
        auto* holder = juce::StandalonePluginHolder::getInstance();
        ++ticks;

        if (holder == nullptr)
        {
            if (ticks > 80)   // no window after 20 s: nothing to report
                finish();
            return;
        }

        auto& devices = holder->deviceManager;

        if (auto* device = devices.getCurrentAudioDevice())
        {
            std::cout << "OstrelSynth: playing through " << devices.getCurrentAudioDeviceType() << ", "
                      << device->getName() << " at " << device->getCurrentSampleRate() << " Hz" << std::endl;
            finish();
        }
        else if (ticks == 4 && openFirstWorkingSystem (devices))
        {
            return;   // reported at the next tick
        }
        else if (ticks > 12)   // the device manager opens its device within a few hundred ms
        {
            std::cout << "OstrelSynth: no audio device could be opened (choose one in Options > Audio/MIDI Settings)" << std::endl;
            finish();
        }
    }

    /** The wrapper opens only the first audio system's default device (ALSA here). When that gives
        nothing, as on a machine whose audio goes through a JACK server, the next system with a
        device is tried, in the device layer's own order. */
    static bool openFirstWorkingSystem (juce::AudioDeviceManager& devices)
    {
        for (auto* type : devices.getAvailableDeviceTypes())
        {
            type->scanForDevices();

            if (type->getDeviceNames (false).isEmpty())
                continue;

            devices.setCurrentAudioDeviceType (type->getTypeName(), true);

            if (devices.getCurrentAudioDevice() != nullptr)
                return true;
        }

        return false;
    }

    void finish()
    {
        stopTimer();
        juce::MessageManager::callAsync ([this] { delete this; });
    }

    int ticks = 0;
};
} // namespace

void quietenJack()
{
    // The same library JUCE loads for JACK; its error and info functions are process-wide.
    // The handle stays open for the life of the process, as JUCE's own does.
    if (auto* jack = ::dlopen ("libjack.so.0", RTLD_LAZY))
    {
        using SetFunction = void (*) (void (*) (const char*));

        for (const auto* name : { "jack_set_error_function", "jack_set_info_function" })
            if (auto set = reinterpret_cast<SetFunction> (::dlsym (jack, name)))
                set (ignoreJackMessage);
    }
}

void announceOnce()
{
    new Announcer();   // deletes itself once it has spoken
}
} // namespace StandaloneAudioReport
