/*
 * Walks a component tree depth first and flattens it into a JSON array with one object per
 * component: its ID, its demangled class name, its bounds mapped into the root's coordinates, its
 * effective visibility and, for buttons, labels and combo boxes, the text it shows. describe
 * builds the array by recursing through add, and toJson serialises what describe returns.
 */
#include "ComponentTree.h"

#include <cxxabi.h>
#include <typeinfo>

namespace
{
juce::String className (const juce::Component& c)
{
    // typeid on a reference gives the dynamic type, so a subclass reports its own class name and
    // not juce::Component.
    const char* mangled = typeid (c).name();
    int status = 0;
    // __cxa_demangle returns malloc'd text, which the unique_ptr frees with std::free; if status
    // is non-zero, the mangled name is kept instead.
    std::unique_ptr<char, void (*) (void*)> demangled (abi::__cxa_demangle (mangled, nullptr, nullptr, &status), std::free);
    return status == 0 && demangled != nullptr ? juce::String (demangled.get()) : juce::String (mangled);
}

std::optional<juce::String> shownText (const juce::Component& c)
{
    if (auto* b = dynamic_cast<const juce::Button*> (&c))
        return b->getButtonText();
    if (auto* l = dynamic_cast<const juce::Label*> (&c))
        return l->getText();
    if (auto* box = dynamic_cast<const juce::ComboBox*> (&c))
        return box->getText();
    return std::nullopt;
}

void add (juce::Array<juce::var>& out, juce::Component& root, juce::Component& c, bool parentVisible)
{
    // A component counts as visible only when it and every ancestor up to the root are visible, so
    // a hidden panel's children report false even when their own flag is set.
    const bool visible = parentVisible && c.isVisible();
    // The root sits at its own origin; every other component is mapped into the root's space, e.g.
    // a child at 10,10 inside a panel at 100,50 reports x 110, y 60.
    const auto area = &c == &root ? c.getLocalBounds() : root.getLocalArea (&c, c.getLocalBounds());

    auto* o = new juce::DynamicObject();
    o->setProperty ("id", c.getComponentID());
    o->setProperty ("class", className (c));
    o->setProperty ("x", area.getX());
    o->setProperty ("y", area.getY());
    o->setProperty ("width", area.getWidth());
    o->setProperty ("height", area.getHeight());
    o->setProperty ("visible", visible);

    if (auto text = shownText (c))
        o->setProperty ("text", *text);

    // The parent is appended before its children are visited, which gives pre-order, and the var
    // keeps the DynamicObject alive by reference count.
    out.add (juce::var (o));

    for (auto* child : c.getChildren())
        add (out, root, *child, visible);
}
} // namespace

namespace ComponentTree
{
juce::var describe (juce::Component& root)
{
    juce::Array<juce::var> out;
    add (out, root, root, true);
    return out;
}

juce::String toJson (juce::Component& root)
{
    // Passing false keeps JUCE's multi-line layout, and the trailing newline ends the file with a
    // line break.
    return juce::JSON::toString (describe (root), false) + "\n";
}
}
