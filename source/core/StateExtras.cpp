/*
 * Saves the modulation routes, the drawn cycle and its drawing as children of a state's root, and
 * reads them back. Every number goes through floatToText and textToFloat. A route with bad values
 * is skipped on its own. A bad cycle or drawing is dropped whole and comes back empty or default.
 * readFrom joins the three readers, and isExtraElement recognises the same three tags.
 */
#include "core/StateExtras.h"
#include "core/DrawnWave.h"

#include <charconv>
#include <cmath>

namespace
{
const juce::String routesTag ("MODROUTES"), routeTag ("ROUTE"), cycleTag ("CUSTOMCYCLE"),
                   drawingTag ("DRAWING"), pointTag ("POINT"), segmentTag ("SEGMENT");

/** The longest text a number of a kept cycle can take ("-1.17549435e-38" and a separator). */
constexpr int maxCharsPerSample = 16;

// False when the attribute is absent or is not a finite number taking up the whole text; value is
// then left as it was.
bool readFloatAttribute (const juce::XmlElement& e, const char* name, float& value)
{
    return e.hasAttribute (name) && StateExtras::textToFloat (e.getStringAttribute (name), value);
}

std::vector<ModulationRoutes::RouteAmount> readRoutes (const juce::XmlElement* element)
{
    std::vector<ModulationRoutes::RouteAmount> routes;

    // More children than maxRoutes keeps no route at all; every child counts, not only ROUTE ones.
    if (element == nullptr || element->getNumChildElements() > StateExtras::maxRoutes)
        return routes;

    for (auto* child : element->getChildWithTagNameIterator (routeTag))
    {
        const auto source = ModulationRoutes::sourceFromName (child->getStringAttribute ("source"));
        const auto target = child->getStringAttribute ("target");
        float amount = 0.0f;

        // A bad route is skipped and the rest kept: unknown source, empty target, unreadable
        // amount, or an amount outside -1…1.
        if (source < 0 || target.isEmpty() || ! readFloatAttribute (*child, "amount", amount) || std::abs (amount) > 1.0f)
            continue;

        routes.push_back ({ { source, target }, amount });
    }

    return routes;
}

std::vector<float> readCycle (const juce::XmlElement* element)
{
    if (element == nullptr)
        return {};

    const auto text = element->getStringAttribute ("samples");

    // Checked before any parsing: text longer than maxCycleLength samples at 16 characters each
    // cannot be a kept cycle.
    if (text.length() > DrawnWave::maxCycleLength * maxCharsPerSample)
        return {};

    std::vector<float> cycle;
    const auto utf8 = text.toStdString();
    const char* p = utf8.data();
    const char* end = p + utf8.size();

    // Samples are separated by single spaces; two spaces in a row give an empty token, which
    // textToFloat rejects, discarding the cycle.
    while (p < end)
    {
        const char* tokenEnd = std::find (p, end, ' ');
        float value = 0.0f;

        if (! StateExtras::textToFloat (juce::String::fromUTF8 (p, (int) (tokenEnd - p)), value)
            || (int) cycle.size() >= DrawnWave::maxCycleLength)
            return {};

        cycle.push_back (value);
        // "0.5 -1" yields "0.5", then p moves past the space and "-1" is read up to end.
        p = tokenEnd == end ? end : tokenEnd + 1;

        // "0.5 " leaves p at end right after a separator, so the cycle is rejected rather than
        // read as one sample.
        if (tokenEnd != end && p == end)
            return {};   // a trailing separator
    }

    return DrawnWave::isAcceptableCycle (cycle) ? cycle : std::vector<float>();
}

WaveDrawing readDrawing (const juce::XmlElement* element)
{
    // Allows up to maxPoints points plus one fewer segments, with one spare; more children is
    // rejected before reading.
    if (element == nullptr || element->getNumChildElements() > 2 * WaveDrawing::maxPoints + 1)
        return {};

    WaveDrawing drawing;
    // Cleared so the drawing holds only the saved segments, not a default drawing's offsets.
    drawing.handleOffsets.clear();

    // Children with other tags are ignored; points and segments are each kept in document order.
    for (auto* child : element->getChildIterator())
    {
        juce::Point<float> p;

        if (child->hasTagName (pointTag))
        {
            if (! readFloatAttribute (*child, "x", p.x) || ! readFloatAttribute (*child, "y", p.y))
                return {};

            drawing.points.push_back (p);
        }
        else if (child->hasTagName (segmentTag))
        {
            if (! readFloatAttribute (*child, "dx", p.x) || ! readFloatAttribute (*child, "dy", p.y))
                return {};

            drawing.handleOffsets.push_back (p);
        }
    }

    // Whether the counts and coordinates fit together is left to isValid; an invalid drawing
    // becomes the default one.
    return drawing.isValid() ? drawing : WaveDrawing();
}
} // namespace

// Without a precision, to_chars writes the shortest text that reads back to the same float, so
// 0.1f becomes "0.1".
juce::String StateExtras::floatToText (float value)
{
    char text[32];
    const auto result = std::to_chars (text, text + sizeof (text), value);
    return juce::String (text, (size_t) (result.ptr - text));
}

bool StateExtras::textToFloat (const juce::String& text, float& value)
{
    const auto utf8 = text.toStdString();

    if (utf8.empty() || utf8.size() > 64)
        return false;

    const auto* begin = utf8.data();
    const auto* end = begin + utf8.size();
    float parsed = 0.0f;
    // The general format takes fixed and scientific forms, but not leading whitespace or a leading
    // '+'.
    const auto result = std::from_chars (begin, end, parsed, std::chars_format::general);

    // Rejects trailing characters, out-of-range values and the infinities and NaN that from_chars
    // also parses.
    if (result.ec != std::errc() || result.ptr != end || ! std::isfinite (parsed))
        return false;

    value = parsed;
    return true;
}

void StateExtras::appendTo (juce::XmlElement& root) const
{
    // MODROUTES and DRAWING are always written, even empty; CUSTOMCYCLE only when there is a
    // cycle, and a missing one reads back as empty.
    auto* routesElement = root.createNewChildElement (routesTag);

    for (const auto& entry : routes)
    {
        auto* route = routesElement->createNewChildElement (routeTag);
        route->setAttribute ("source", ModulationRoutes::sourceName (entry.route.source));
        route->setAttribute ("target", entry.route.targetID);
        route->setAttribute ("amount", floatToText (entry.amount));
    }

    if (! cycle.empty())
    {
        juce::String samples;
        // A size hint of 12 bytes per sample; longer numbers just grow the string.
        samples.preallocateBytes (cycle.size() * 12);

        for (size_t i = 0; i < cycle.size(); ++i)
        {
            if (i > 0)
                samples << ' ';

            samples << floatToText (cycle[i]);
        }

        root.createNewChildElement (cycleTag)->setAttribute ("samples", samples);
    }

    auto* drawingElement = root.createNewChildElement (drawingTag);

    for (const auto& p : drawing.points)
    {
        auto* point = drawingElement->createNewChildElement (pointTag);
        point->setAttribute ("x", floatToText (p.x));
        point->setAttribute ("y", floatToText (p.y));
    }

    for (const auto& offset : drawing.handleOffsets)
    {
        auto* segment = drawingElement->createNewChildElement (segmentTag);
        segment->setAttribute ("dx", floatToText (offset.x));
        segment->setAttribute ("dy", floatToText (offset.y));
    }
}

StateExtras StateExtras::readFrom (const juce::XmlElement& root)
{
    StateExtras extras;
    extras.routes = readRoutes (root.getChildByName (routesTag));
    extras.cycle = readCycle (root.getChildByName (cycleTag));
    extras.drawing = readDrawing (root.getChildByName (drawingTag));
    return extras;
}

// True for the three tags this file writes, which tells them apart from the root's other children.
bool StateExtras::isExtraElement (const juce::XmlElement& e)
{
    return e.hasTagName (routesTag) || e.hasTagName (cycleTag) || e.hasTagName (drawingTag);
}
