#include "editor/ModulationMatrixComponent.h"
#include "core/EditHistory.h"

#include "style/TavikColours.h"

#include <cmath>

//==============================================================================
/** A row's source or target name; re-labelled when its row shows another connection. */
class ModulationMatrixComponent::RowLabel : public juce::Label
{
public:
    void show (const juce::String& text)  { setText (text, juce::dontSendNotification); }
};

/** A row's depth, -100 % to +100 %, stored as a fraction in the store of the connection it is bound to. */
class ModulationMatrixComponent::DepthSlider : public juce::Slider
{
public:
    DepthSlider (ModulationRoutes& r, EditHistory& h) : routes (r), history (h)
    {
        setSliderStyle (juce::Slider::LinearHorizontal);
        setRange (-100.0, 100.0, 0.0);
        setDoubleClickReturnValue (true, 0.0);
        setTextValueSuffix ("%");
        setNumDecimalPlacesToDisplay (2);
        setTextBoxStyle (juce::Slider::TextBoxLeft, false, 80, 40);
        // A drag (or a wheel move) is one step of the history; a typed value is one of its own.
        onDragStart = [this] { history.beginEdit ("Modulation depth change", EditHistory::EditKind::extras); };
        onDragEnd = [this] { history.endEdit(); };
        onValueChange = [this]
        {
            EditHistory::ScopedEdit edit (history, "Modulation depth change", EditHistory::EditKind::extras);
            routes.setAmount (route, (float) (getValue() / 100.0));
        };
    }

    void resized() override
    {
        // The value takes at most half a narrow cell, so that the track stays long enough to drag.
        setTextBoxStyle (juce::Slider::TextBoxLeft, false, juce::jmin (80, getWidth() / 2), getHeight());
        juce::Slider::resized();
    }

    void bind (const ModulationRoutes::Route& r)
    {
        route = r;
        setValue (routes.getAmount (route) * 100.0, juce::dontSendNotification);
    }

    const ModulationRoutes::Route& getRoute() const noexcept  { return route; }

private:
    ModulationRoutes& routes;
    EditHistory& history;
    ModulationRoutes::Route route;
};

/** A row's "X": removes the connection it is bound to. */
class ModulationMatrixComponent::DeleteButton : public juce::TextButton
{
public:
    explicit DeleteButton (ModulationMatrixComponent& m) : juce::TextButton ("X"), matrix (m)
    {
        onClick = [this] { matrix.removeConnection (route); };
    }

    void bind (const ModulationRoutes::Route& r)  { route = r; }
    const ModulationRoutes::Route& getRoute() const noexcept  { return route; }

private:
    ModulationMatrixComponent& matrix;
    ModulationRoutes::Route route;
};

//==============================================================================
ModulationMatrixComponent::ModulationMatrixComponent (OstrelSynthAudioProcessor& p, juce::AudioProcessorValueTreeState& tree)
    : processor (p), apvts (tree)
{
    setOpaque (true);   // its paint covers it
    table.setModel (this);

    auto& header = table.getHeader();
    const auto columnFlags = juce::TableHeaderComponent::visible | juce::TableHeaderComponent::sortable;

    // The widths come from layoutFor, which makes them fit: a minimum width here would only push
    // the last column out of the table in a small window.
    for (auto [id, title] : { std::pair { (int) sourceColumn, "Source" }, { (int) targetColumn, "Target" },
                              { (int) depthColumn, "Depth" }, { (int) deleteColumn, "X" } })
        header.addColumn (title, id, 40, 1, -1, columnFlags);

    addAndMakeVisible (table);
    table.getViewport()->setScrollBarsShown (true, false);   // the columns always fit the width

    const auto& names = ModulationStore::getSourceNames();

    for (int s = 0; s < ModulationStore::numSources; ++s)
        sourceNames[(ModulationStore::Source) s] = names[s];

    // Sources: LFOs, MPE dimensions and envelopes, each in its own submenu; item ID = source + 1.
    juce::PopupMenu lfoMenu, mpeMenu, envelopeMenu;

    for (const auto& [source, name] : sourceNames)
    {
        auto& menu = source <= ModulationStore::lfo4 ? lfoMenu : source <= ModulationStore::mpeLift ? mpeMenu : envelopeMenu;
        menu.addItem ((int) source + 1, name);
    }

    addAndMakeVisible (sourcesBox);
    sourcesBox.setTextWhenNothingSelected ("Sources");
    sourcesBox.getRootMenu()->addSubMenu ("LFOs", lfoMenu);
    sourcesBox.getRootMenu()->addSubMenu ("MPE", mpeMenu);
    sourcesBox.getRootMenu()->addSubMenu ("Envelopes", envelopeMenu);

    addAndMakeVisible (targetsBox);
    targetsBox.setTextWhenNothingSelected ("Target");

    for (auto* target : processor.synth.getModulation().getTargets())
        targets.emplace_back (target->getName (1024), target->getParameterID());

    std::sort (targets.begin(), targets.end());

    // Targets by group; item ID = position in targets + 1, so a choice never depends on menu order.
    const juce::StringArray groups { "Envelopes", "Filters", "LFOs", "Oscillators" };
    std::vector<juce::PopupMenu> groupMenus ((size_t) groups.size());

    for (size_t i = 0; i < targets.size(); ++i)
        for (const auto& group : targetGroupsFor (targets[i].first))
            groupMenus[(size_t) groups.indexOf (group)].addItem ((int) i + 1, targets[i].first);

    for (int g = 0; g < groups.size(); ++g)
        targetsBox.getRootMenu()->addSubMenu (groups[g], groupMenus[(size_t) g]);

    addAndMakeVisible (connectButton);
    connectButton.onClick = [this] { connectSelected(); };

    // Each part answers to its member name, for tools that look the window over.
    for (auto [part, name] : std::initializer_list<std::pair<juce::Component*, const char*>> {
             { &table, "table" }, { &sourcesBox, "sourcesBox" }, { &targetsBox, "targetsBox" }, { &connectButton, "connectButton" } })
        part->setComponentID (name);

    for (int i = 0; i < numMpeChips; ++i)
    {
        mpeChips[(size_t) i] = std::make_unique<ModulationSourceDrag::Chip> (ModulationStore::mpeTimbre + i);
        mpeChips[(size_t) i]->setComponentID ("mpeChip" + juce::String (i + 1));
        addAndMakeVisible (*mpeChips[(size_t) i]);
    }

    processor.soundRestored.addChangeListener (this);
    readConnections();
    table.updateContent();
}

ModulationMatrixComponent::~ModulationMatrixComponent()
{
    processor.soundRestored.removeChangeListener (this);
    cancelPendingUpdate();
    table.setModel (nullptr);   // the table outlives the rest of this component, so it must stop asking
}

juce::StringArray ModulationMatrixComponent::targetGroupsFor (const juce::String& name)
{
    juce::StringArray result;

    for (auto [word, group] : { std::pair { "Envelope", "Envelopes" }, { "Filter", "Filters" },
                                { "LFO", "LFOs" }, { "Oscillator", "Oscillators" } })
        if (name.containsWholeWord (word))
            result.add (group);

    return result;
}

//==============================================================================
ModulationMatrixComponent::Connection ModulationMatrixComponent::connectionFor (const ModulationRoutes::Route& route) const
{
    auto* parameter = apvts.getParameter (route.targetID);
    return { route.source, parameter != nullptr ? parameter->getName (1024) : route.targetID, route.targetID };
}

void ModulationMatrixComponent::readConnections()
{
    connections.clear();

    for (const auto& route : processor.modulationRoutes.getRows())
        connections.push_back (connectionFor (route));

    numConnections = (int) connections.size();
}

void ModulationMatrixComponent::refreshNow()
{
    cancelPendingUpdate();
    handleAsyncUpdate();
}

void ModulationMatrixComponent::handleAsyncUpdate()
{
    readConnections();
    table.updateContent();
    table.repaint();
}

void ModulationMatrixComponent::changeListenerCallback (juce::ChangeBroadcaster*)
{
    refreshNow();
}

void ModulationMatrixComponent::connectSelected()
{
    const auto source = sourcesBox.getSelectedId() - 1;
    const auto target = targetsBox.getSelectedId() - 1;

    if (source < 0 || ! juce::isPositiveAndBelow (target, (int) targets.size()))
        return;

    EditHistory::ScopedEdit edit (processor.getEditHistory(), "Route added", EditHistory::EditKind::extras);

    if (processor.modulationRoutes.connect ({ source, targets[(size_t) target].second }))
        refreshNow();
}

void ModulationMatrixComponent::removeConnection (const ModulationRoutes::Route& route)
{
    // The store hears of it at once; the table is rebuilt once this click has finished, since the
    // button being clicked may be one the table deletes.
    {
        EditHistory::ScopedEdit edit (processor.getEditHistory(), "Route removed", EditHistory::EditKind::extras);
        processor.modulationRoutes.disconnect (route);
    }

    readConnections();
    triggerAsyncUpdate();
}

//==============================================================================
int ModulationMatrixComponent::getNumRows()
{
    return numConnections;
}

juce::Colour ModulationMatrixComponent::rowColour (int rowNumber, bool selected, const juce::LookAndFeel& lf)
{
    if (selected)
        return juce::Colours::lightblue;

    if (rowNumber % 2 != 0)
        return lf.findColour (juce::ListBox::backgroundColourId).interpolatedWith (lf.findColour (juce::ListBox::textColourId), 0.03f);

    return juce::Colours::transparentBlack;
}

void ModulationMatrixComponent::paintRowBackground (juce::Graphics& g, int rowNumber, int, int, bool rowIsSelected)
{
    const auto colour = rowColour (rowNumber, rowIsSelected, getLookAndFeel());

    if (! colour.isTransparent())
        g.fillAll (colour);
}

void ModulationMatrixComponent::paintCell (juce::Graphics& g, int, int, int width, int height, bool)
{
    g.setColour (getLookAndFeel().findColour (juce::ListBox::backgroundColourId));
    g.fillRect (width - 1, 0, 1, height);
}

juce::Component* ModulationMatrixComponent::refreshComponentForCell (int rowNumber, int columnId, bool, juce::Component* existing)
{
    if (columnId < sourceColumn || columnId > deleteColumn || ! juce::isPositiveAndBelow (rowNumber, (int) connections.size()))
    {
        delete existing;
        return nullptr;
    }

    // Cells are re-bound to whatever connection their row shows now: after a deletion above, the
    // rows below move up and their cells must follow.
    const auto& connection = connections[(size_t) rowNumber];

    if (columnId == sourceColumn || columnId == targetColumn)
    {
        auto* label = dynamic_cast<RowLabel*> (existing);

        if (label == nullptr)
        {
            delete existing;
            label = new RowLabel();
        }

        label->show (columnId == sourceColumn ? sourceNames[(ModulationStore::Source) connection.source] : connection.targetName);
        return label;
    }

    if (columnId == depthColumn)
    {
        auto* slider = dynamic_cast<DepthSlider*> (existing);

        if (slider == nullptr)
        {
            delete existing;
            slider = new DepthSlider (processor.modulationRoutes, processor.getEditHistory());
        }

        slider->bind (connection.route());
        return slider;
    }

    auto* button = dynamic_cast<DeleteButton*> (existing);

    if (button == nullptr)
    {
        delete existing;
        button = new DeleteButton (*this);
    }

    button->bind (connection.route());
    return button;
}

//==============================================================================
ModulationMatrixComponent::Layout ModulationMatrixComponent::layoutFor (int w, int h, int scrollBarWidth)
{
    Layout layout;
    const auto T = juce::jmax (0, w - 30);
    const auto H = juce::jmax (0, h - 40);

    // The strip below the table: 15 % of the height, or a control's height and its 5 px margins.
    const auto stripHeight = juce::jmin (H, juce::jmax (H - (int) (0.85 * H), smallestControlHeight + 10));
    const auto tableHeight = H - stripHeight;
    layout.table = { 15, 20, T, tableHeight };

    const auto columnsWidth = juce::jmax (0, T - juce::jmax (0, scrollBarWidth));
    layout.deleteWidth = juce::jmin (deleteColumnWidth, columnsWidth);
    const auto unit = (float) (columnsWidth - layout.deleteWidth) / 15.0f;
    layout.sourceWidth = layout.targetWidth = (int) (4.0f * unit);
    layout.depthWidth = (int) (7.0f * unit);

    auto strip = juce::Rectangle<int> (15, 20 + tableHeight, T, H - tableHeight).reduced (5);
    const auto piece = (int) ((float) T / 3.0f);
    layout.sources = strip.removeFromLeft (piece).reduced (5, 0);
    layout.targets = strip.removeFromLeft (piece).reduced (5, 0);
    layout.connect = strip.reduced (5, 0);
    return layout;
}

void ModulationMatrixComponent::resized()
{
    const auto layout = layoutFor (getWidth(), getHeight(), table.getViewport()->getScrollBarThickness());

    // Columns first: the header tells the rows of new widths only at its next message, while rows
    // laid out by the table's new bounds read the widths at once.
    auto& header = table.getHeader();
    header.setColumnWidth (sourceColumn, layout.sourceWidth);
    header.setColumnWidth (targetColumn, layout.targetWidth);
    header.setColumnWidth (depthColumn, layout.depthWidth);
    header.setColumnWidth (deleteColumn, layout.deleteWidth);
    table.setBounds (layout.table);

    sourcesBox.setBounds (layout.sources);
    targetsBox.setBounds (layout.targets);
    connectButton.setBounds (layout.connect);

    const auto chips = mpeChipBounds (getWidth());

    for (size_t i = 0; i < chips.size(); ++i)
    {
        mpeChips[i]->setBounds (chips[i]);
        mpeChips[i]->setVisible (! chips[i].isEmpty());
    }
}

std::array<juce::Rectangle<int>, ModulationMatrixComponent::numMpeChips> ModulationMatrixComponent::mpeChipBounds (int width)
{
    // The title's width as the frame measures it. The chips take the longest names that all fit.
    const auto titleWidth = (int) std::ceil (juce::Font().getStringWidthFloat ("Mod Matrix"));
    std::array<juce::Rectangle<int>, numMpeChips> bounds {};

    for (int tier = 0; tier < 3; ++tier)
    {
        std::array<int, numMpeChips> widths {};

        for (int i = 0; i < numMpeChips; ++i)
            widths[(size_t) i] = ModulationSourceDrag::Chip::widthFor (ModulationSourceDrag::Chip::namesFor (ModulationStore::mpeTimbre + i)[tier]);

        bounds = ModulationSourceDrag::chipBounds (width, titleWidth, widths);
        bool fits = true;

        for (int i = 0; i < numMpeChips; ++i)
            fits = fits && bounds[(size_t) i].getWidth() >= widths[(size_t) i];

        if (fits)
            break;
    }

    return bounds;
}

void ModulationMatrixComponent::paint (juce::Graphics& g)
{
    g.fillAll (TavikColours::pistachio);
    drawOutlineAndLabel (g, getLocalBounds(), "Mod Matrix");
    g.setColour (TavikColours::charcoal);
    g.drawRect (getLocalBounds(), 1);
}
