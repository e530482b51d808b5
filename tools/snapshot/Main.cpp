// ostrel-snapshot: paints OstrelSynth's components into a PNG image without opening a window.
#include "GalleryComponent.h"
#include "SnapshotOptions.h"
#include "SnapshotWriter.h"
#include "core/Constants.h"
#include "core/PluginProcessor.h"
#include "editor/PluginEditor.h"
#include "core/StateReader.h"
#include "presets/PresetLibrary.h"
#include "presets/PresetLookup.h"
#include "editor/panels/TabbedFilterComponent.h"
#include "editor/panels/TabbedLFOComponent.h"
#include "style/CustomLookAndFeel.h"

#include <iostream>

namespace
{
juce::Result fail (const juce::String& message) { return juce::Result::fail (message); }

juce::Result applyState (OstrelSynthAudioProcessor& processor, const juce::File& file)
{
    juce::MemoryBlock data;

    // The existsAsFile check makes a folder or a missing path fail with the same message as an
    // unreadable file.
    if (! file.existsAsFile() || ! file.loadFileAsData (data))
        return fail ("cannot read state file " + file.getFullPathName());

    // The root tag is checked before the processor sees the data, because setStateInformation
    // returns nothing that could report a foreign file; the tag is compared without regard to
    // case.
    const auto xml = StateReader::xmlFromBinary (data.getData(), (int) data.getSize());

    if (xml == nullptr || ! xml->getTagName().equalsIgnoreCase (CONST::STATE_TYPE))
        return fail ("state file " + file.getFullPathName() + " is not an OstrelSynth state");

    processor.setStateInformation (data.getData(), (int) data.getSize());
    return juce::Result::ok();
}

juce::Result run (const SnapshotOptions& options)
{
    // An empty --component means the editor.
    const auto name = options.component.isEmpty() ? juce::String ("editor") : options.component;

    if (name != "gallery" && name != "editor" && name != "browser" && name != "lfo" && name != "filter")
        return fail ("unknown component " + name + " (gallery, editor, browser, lfo or filter)");

    // Both paths are checked before anything is built, so a bad path fails before any processor or
    // look and feel exists.
    if (options.waveFolder.has_value() && ! options.waveFolder->isDirectory())
        return fail ("waveform folder " + options.waveFolder->getFullPathName() + " does not exist");

    if (options.stateFile.has_value() && ! options.stateFile->existsAsFile())
        return fail ("cannot read state file " + options.stateFile->getFullPathName());

    // The editor installs its own look as the default; until it does, this one gives every
    // font the embedded typeface, so snapshots never depend on the machine's fonts.
    CustomLookAndFeel defaultLook;
    // Cleared again at the end of run, after the components drawn with it have been destroyed.
    juce::LookAndFeel::setDefaultLookAndFeel (&defaultLook);

    std::unique_ptr<OstrelSynthAudioProcessor> processor;
    std::unique_ptr<juce::Component> root;

    // The gallery needs no processor; every other page is built from one.
    if (name != "gallery")
    {
        processor = options.waveFolder.has_value() ? std::make_unique<OstrelSynthAudioProcessor> (*options.waveFolder)
                                                   : std::make_unique<OstrelSynthAudioProcessor>();

        // The state is loaded first and the preset second, so a preset given together with --state
        // is applied over that state.
        if (options.stateFile.has_value())
            if (auto r = applyState (*processor, *options.stateFile); r.failed())
                return r;

        if (options.preset.has_value())
            if (auto r = PresetLookup::load (*processor, *options.preset, PresetLibrary::defaultUserFolder()); r.failed())
                return r;

        // One LFOComponentParams per tab, for indices 0 to 3.
        if (name == "lfo")
            root = std::make_unique<TabbedLFOComponent> (processor->apvts, *processor, std::array<LFOComponentParams, 4> {
                LFOComponentParams::forIndex (0), LFOComponentParams::forIndex (1),
                LFOComponentParams::forIndex (2), LFOComponentParams::forIndex (3) });
        else if (name == "filter")
            root = std::make_unique<TabbedFilterComponent> (processor->apvts);
        else
            root.reset (processor->createEditor());

        // Of these three branches, only createEditor can come back empty.
        if (root == nullptr)
            return fail ("the processor made no editor");
    }
    else
    {
        root = std::make_unique<GalleryComponent>();
    }

    // The editor gets the keyboard and zoom settings before its layout size; any other root simply
    // takes the requested size.
    if (auto* editor = dynamic_cast<OstrelSynthAudioProcessorEditor*> (root.get()))
    {
        // What the user's preferences say does not count: the options say what to paint.
        editor->applyKeyboardShown (options.keyboard);
        editor->applyZoom (options.zoom);
        editor->setLayoutSize (options.width, options.height);
    }
    else
    {
        root->setSize (options.width, options.height);
    }

    // No window shows the root, so it is marked visible here; the tree's visibility flags start
    // from the root's own flag.
    root->setVisible (true);

    // The browser page is the editor with its preset browser opened once it has been sized.
    if (name == "browser")
        if (auto* editor = dynamic_cast<OstrelSynthAudioProcessorEditor*> (root.get()))
            editor->setBrowserOpen (true);

    // Writes the PNG and, when asked, the tree file; the result of this call becomes run's result.
    const auto result = SnapshotWriter::write (*root, options.output, options.treeFile);

    // Teardown runs in order: first the components, then the processor they refer to, then the
    // default look and feel they were drawn with.
    root.reset();
    processor.reset();
    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
    return result;
}
} // namespace

int main (int argc, char** argv)
{
    // argv[0], the program name, is skipped because the parser does not expect it.
    juce::StringArray args;
    for (int i = 1; i < argc; ++i)
        args.add (juce::String::fromUTF8 (argv[i]));

    const auto parsed = parseSnapshotOptions (args);

    if (const auto* error = std::get_if<SnapshotUsageError> (&parsed))
    {
        std::cerr << "ostrel-snapshot: " << error->message << std::endl;
        // Exit codes: 2 for a usage error and 1 for a failed run; --help exits with 0 before
        // JUCE's GUI side is started.
        return 2;
    }

    const auto& options = std::get<SnapshotOptions> (parsed);

    if (options.showHelp)
    {
        std::cout << snapshotHelpText();
        return 0;
    }

    // Components and fonts need JUCE's GUI side set up; it stays up for the whole of run and shuts
    // down when main returns.
    juce::ScopedJuceInitialiser_GUI juce;
    const auto result = run (options);

    if (result.failed())
    {
        std::cerr << "ostrel-snapshot: " << result.getErrorMessage() << std::endl;
        return 1;
    }

    return 0;
}
