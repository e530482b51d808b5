// ostrel_ui_map: where every control of the editor lies at a given window size, as JSON.
//
// The end-to-end test drives the standalone app with real pointer and keyboard events. To know
// where to click it asks this tool, which builds the product's own editor (same code, same look,
// same fonts, same waveform folder) at the size the app's window has and describes its component
// tree: bounds in the editor's coordinates, texts, slider ranges and drag sensitivity, the items of
// every combo box and the heights the look gives to pop-up menu items. It runs on the test's own
// display so that the editor sees the same screen as the app.
//
// Usage: ostrel_ui_map WIDTH HEIGHT [--zoom PERCENT] [--browser]
//   WIDTH x HEIGHT is the editor's size as the screen has it (zoom included); --zoom sets the
//   interface zoom (default 100, whatever the user's settings file says); --browser describes the
//   window with the preset browser open.
#include "core/PluginProcessor.h"
#include "editor/PluginEditor.h"
#include "editor/controls/SettingsMenu.h"

#include <cxxabi.h>
#include <cstring>
#include <iostream>
#include <typeinfo>

namespace
{
juce::String className (const juce::Component& c)
{
    int status = 0;
    std::unique_ptr<char, void (*) (void*)> demangled (abi::__cxa_demangle (typeid (c).name(), nullptr, nullptr, &status), std::free);
    return status == 0 && demangled != nullptr ? juce::String (demangled.get()) : juce::String (typeid (c).name());
}

juce::var menuItems (const juce::PopupMenu& menu, juce::LookAndFeel& look, const juce::PopupMenu::Options& options)
{
    juce::Array<juce::var> items;

    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        int width = 0, height = 0;

        // A section header is JUCE's own custom item, half as tall again as an item of no set height.
        if (item.isSectionHeader)
        {
            look.getIdealPopupMenuItemSizeWithOptions (item.text, false, -1, width, height, options);
            height += height / 2;
        }
        else
        {
            look.getIdealPopupMenuItemSizeWithOptions (item.text, item.isSeparator, options.getStandardItemHeight(), width, height, options);
        }

        auto* o = new juce::DynamicObject();
        o->setProperty ("text", item.text);
        o->setProperty ("itemId", item.itemID);
        o->setProperty ("separator", item.isSeparator);
        o->setProperty ("header", item.isSectionHeader);
        o->setProperty ("height", height);

        if (item.subMenu != nullptr)
            o->setProperty ("submenu", menuItems (*item.subMenu, look, options));

        items.add (juce::var (o));
    }

    return items;
}

juce::var describeMenu (const juce::PopupMenu& menu, juce::LookAndFeel& look, const juce::PopupMenu::Options& options)
{
    auto* o = new juce::DynamicObject();
    o->setProperty ("border", look.getPopupMenuBorderSizeWithOptions (options));
    o->setProperty ("items", menuItems (menu, look, options));
    return juce::var (o);
}

void describeSlider (juce::DynamicObject& o, juce::Slider& s)
{
    o.setProperty ("value", s.getValue());
    o.setProperty ("minimum", s.getMinimum());
    o.setProperty ("maximum", s.getMaximum());
    o.setProperty ("interval", s.getInterval());
    o.setProperty ("proportion", s.valueToProportionOfLength (s.getValue()));
    o.setProperty ("dragSensitivity", s.getMouseDragSensitivity());
    o.setProperty ("velocityMode", s.getVelocityBasedMode());
    o.setProperty ("style", (int) s.getSliderStyle());
}

void describeComboBox (juce::DynamicObject& o, juce::ComboBox& box)
{
    o.setProperty ("selectedId", box.getSelectedId());

    for (auto* child : box.getChildren())
    {
        if (auto* label = dynamic_cast<juce::Label*> (child))
        {
            auto& look = box.getLookAndFeel();
            const auto options = look.getOptionsForComboBoxPopupMenu (box, *label);
            o.setProperty ("menu", describeMenu (*box.getRootMenu(), look, options));
            break;
        }
    }
}

void add (juce::Array<juce::var>& out, juce::Component& root, juce::Component& c, int parent, bool parentVisible)
{
    const bool visible = parentVisible && c.isVisible();
    const auto area = &c == &root ? c.getLocalBounds() : root.getLocalArea (&c, c.getLocalBounds());
    const int index = out.size();

    auto* o = new juce::DynamicObject();
    o->setProperty ("index", index);
    o->setProperty ("parent", parent);
    o->setProperty ("class", className (c));
    o->setProperty ("name", c.getName());
    o->setProperty ("id", c.getComponentID());
    o->setProperty ("x", area.getX());
    o->setProperty ("y", area.getY());
    o->setProperty ("width", area.getWidth());
    o->setProperty ("height", area.getHeight());
    o->setProperty ("visible", visible);

    if (auto* b = dynamic_cast<juce::Button*> (&c))
    {
        o->setProperty ("text", b->getButtonText());
        o->setProperty ("toggle", b->getToggleState());
    }
    else if (auto* l = dynamic_cast<juce::Label*> (&c))
    {
        o->setProperty ("text", l->getText());
    }
    else if (auto* box = dynamic_cast<juce::ComboBox*> (&c))
    {
        o->setProperty ("text", box->getText());
        describeComboBox (*o, *box);
    }
    else if (auto* s = dynamic_cast<juce::Slider*> (&c))
    {
        describeSlider (*o, *s);
    }
    else if (auto* table = dynamic_cast<juce::TableListBox*> (&c))
    {
        auto& header = table->getHeader();
        juce::Array<juce::var> columns;

        for (int i = 0; i < header.getNumColumns (true); ++i)
            columns.add (header.getColumnPosition (i).getX());

        o->setProperty ("rowHeight", table->getRowHeight());
        o->setProperty ("headerHeight", header.getHeight());
        o->setProperty ("columns", columns);
    }

    if (auto* tip = dynamic_cast<juce::TooltipClient*> (&c))
        o->setProperty ("tooltip", tip->getTooltip());

    out.add (juce::var (o));

    for (auto* child : c.getChildren())
        add (out, root, *child, index, visible);
}

/** The menu of the standalone window's "Options" button, as its wrapper builds it. */
juce::var optionsMenu()
{
    juce::PopupMenu m;
    m.addItem (1, "Audio/MIDI Settings...");
    m.addSeparator();
    m.addItem (2, "Save current state...");
    m.addItem (3, "Load a saved state...");
    m.addSeparator();
    m.addItem (4, "Reset to default state");
    return describeMenu (m, juce::LookAndFeel::getDefaultLookAndFeel(), juce::PopupMenu::Options());
}
} // namespace

int main (int argc, char** argv)
{
    int zoom = 100;
    bool browser = false;
    bool usable = argc >= 3 && std::atoi (argv[1]) > 0 && std::atoi (argv[2]) > 0;

    for (int i = 3; usable && i < argc; ++i)
    {
        if (std::strcmp (argv[i], "--browser") == 0)
            browser = true;
        else if (std::strcmp (argv[i], "--zoom") == 0 && i + 1 < argc && std::atoi (argv[i + 1]) > 0)
            zoom = std::atoi (argv[++i]);
        else
            usable = false;
    }

    if (! usable)
    {
        std::cerr << "usage: ostrel_ui_map WIDTH HEIGHT [--zoom PERCENT] [--browser]" << std::endl;
        return 2;
    }

    juce::ScopedJuceInitialiser_GUI juce;
    int status = 0;
    {
        OstrelSynthAudioProcessor processor;
        std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditorIfNeeded());

        if (editor == nullptr)
        {
            std::cerr << "ostrel_ui_map: the processor made no editor" << std::endl;
            status = 1;
        }
        else
        {
            // The app shows its keyboard strip by default (the tests start it with a fresh home).
            auto* window = dynamic_cast<OstrelSynthAudioProcessorEditor*> (editor.get());

            if (window != nullptr)
            {
                window->applyKeyboardShown (true);
                window->applyZoom (zoom);
            }

            editor->setSize (std::atoi (argv[1]), std::atoi (argv[2]));
            editor->setVisible (true);

            if (window != nullptr && browser)
                window->setBrowserOpen (true);

            juce::Array<juce::var> components;
            add (components, *editor, *editor, -1, true);

            auto* map = new juce::DynamicObject();
            map->setProperty ("width", editor->getWidth());
            map->setProperty ("height", editor->getHeight());
            map->setProperty ("components", components);
            map->setProperty ("optionsMenu", optionsMenu());

            if (window != nullptr)
            {
                // The settings menu as the window shows it, from its button and in its look.
                map->setProperty ("zoom", window->getZoom());
                auto& look = window->settingsButton.getLookAndFeel();
                const auto options = juce::PopupMenu::Options().withTargetComponent (&window->settingsButton);
                map->setProperty ("settingsMenu", describeMenu (SettingsMenu::build (processor.getMpeSettings(), window->getZoom()), look, options));
            }
            std::cout << juce::JSON::toString (juce::var (map), true) << std::endl;

            editor.reset();
        }
    }
    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
    return status;
}
