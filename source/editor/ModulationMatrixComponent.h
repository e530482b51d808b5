#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "core/PluginProcessor.h"
#include "editor/ModulationSourceDrag.h"
#include "style/ComponentUtils.h"

#include <array>
#include <map>
#include <memory>
#include <vector>

/** The modulation matrix panel: source and target menus, "Connect", and a table with one row per
    connection (source, target, depth from -100 % to +100 %, "X" to remove it). Depths go straight
    into the synthesiser's store; the rows themselves are kept by the processor, so a reopened editor
    shows every connection, and every amount that modulates, as it was left.

    Each row's cells are bound to the connection they show, not to a row number: when rows above are
    removed, the cells below are re-bound as they move up.

    The frame's title row holds five chips, one per MPE dimension, that are dragged onto knobs to
    route them (the table and the strip below keep their places). Message thread. */
class ModulationMatrixComponent : public juce::Component,
                                  public juce::TableListBoxModel,
                                  public ComponentUtils,
                                  private juce::ChangeListener,
                                  private juce::AsyncUpdater
{
public:
    struct Connection
    {
        int source = 0;
        juce::String targetName, targetID;

        ModulationRoutes::Route route() const  { return { source, targetID }; }
    };

    enum ColumnIds { sourceColumn = 1, targetColumn, depthColumn, deleteColumn };

    ModulationMatrixComponent (OstrelSynthAudioProcessor&, juce::AudioProcessorValueTreeState&);
    ~ModulationMatrixComponent() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    int getNumRows() override;
    void paintRowBackground (juce::Graphics&, int rowNumber, int width, int height, bool rowIsSelected) override;
    void paintCell (juce::Graphics&, int rowNumber, int columnId, int width, int height, bool rowIsSelected) override;
    juce::Component* refreshComponentForCell (int rowNumber, int columnId, bool isRowSelected, juce::Component* existing) override;

    /** Where the table, the two menus and the button go in a panel of this size, and the columns'
        widths (pure, for the layout and its tests). The columns fill the table less the width of
        its vertical scroll bar, so that they fit whether rows overflow or not; "X" keeps its own
        width and the others share the rest. The menus and the button are never less than
        smallestControlHeight high. */
    struct Layout
    {
        juce::Rectangle<int> table, sources, targets, connect;
        int sourceWidth = 0, targetWidth = 0, depthWidth = 0, deleteWidth = 0;
    };

    static constexpr int deleteColumnWidth = 24, smallestControlHeight = 16;

    static Layout layoutFor (int width, int height, int scrollBarWidth);

    /** The colour of a row's background, or transparent where the row is not filled. */
    static juce::Colour rowColour (int rowNumber, bool selected, const juce::LookAndFeel&);

    /** Which submenus of the target menu a parameter's name belongs in. */
    static juce::StringArray targetGroupsFor (const juce::String& parameterName);

    const std::vector<Connection>& getConnections() const noexcept  { return connections; }
    juce::TableListBox& getTable() noexcept                         { return table; }
    juce::ComboBox& getSourcesBox() noexcept                        { return sourcesBox; }
    juce::ComboBox& getTargetsBox() noexcept                        { return targetsBox; }
    juce::TextButton& getConnectButton() noexcept                   { return connectButton; }

    /** The targets in menu order: (display name, parameter ID). */
    const std::vector<std::pair<juce::String, juce::String>>& getTargets() const noexcept  { return targets; }

    /** Makes the rows follow the processor's connections now, rather than at the next message. */
    void refreshNow();

    static constexpr int numMpeChips = 5;
    ModulationSourceDrag::Chip& getMpeChip (int index)  { return *mpeChips[(size_t) index]; }

    /** The chips' places in a panel this wide: with their full names where all fit, else short. */
    static std::array<juce::Rectangle<int>, numMpeChips> mpeChipBounds (int width);

private:
    class RowLabel;
    class DepthSlider;
    class DeleteButton;

    void connectSelected();
    void removeConnection (const ModulationRoutes::Route&);
    void readConnections();
    Connection connectionFor (const ModulationRoutes::Route&) const;

    void changeListenerCallback (juce::ChangeBroadcaster*) override;
    void handleAsyncUpdate() override;

    juce::TableListBox table;
    OstrelSynthAudioProcessor& processor;
    juce::AudioProcessorValueTreeState& apvts;
    std::vector<std::pair<juce::String, juce::String>> targets;
    std::map<ModulationStore::Source, juce::String> sourceNames;
    juce::ComboBox sourcesBox, targetsBox;
    juce::TextButton connectButton { "Connect" };
    std::vector<Connection> connections;
    int numConnections = 0;
    std::array<std::unique_ptr<ModulationSourceDrag::Chip>, numMpeChips> mpeChips;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModulationMatrixComponent)
};
