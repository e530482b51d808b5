/*
 * Paints a fixed four-item popup menu (a highlighted item, a ticked one, a separator and an
 * inactive one) through the look and feel's own menu drawing, stacking the items by their ideal
 * heights. getIdealHeight sums those same heights so the gallery can cut the component to fit.
 */
#include "MenuPreview.h"

MenuPreview::MenuPreview()
{
    items = { { "Convert to Seconds", false, false, true, true },
              { "Convert to Frequency", false, true, false, true },
              { {}, true, false, false, true },
              { "Unavailable", false, false, false, false } };
}

int MenuPreview::getIdealHeight()
{
    auto& lf = getLookAndFeel();
    // The 4 px offset that paint starts from, plus 4 px below the last item.
    int h = 8;

    for (const auto& item : items)
    {
        int w = 0, ih = 0;
        lf.getIdealPopupMenuItemSize (item.text, item.separator, -1, w, ih);
        h += ih;
    }

    return h;
}

void MenuPreview::paint (juce::Graphics& g)
{
    auto& lf = getLookAndFeel();
    lf.drawPopupMenuBackgroundWithOptions (g, getWidth(), getHeight(), juce::PopupMenu::Options());

    int y = 4;

    for (const auto& item : items)
    {
        int w = 0, ih = 0;
        lf.getIdealPopupMenuItemSize (item.text, item.separator, -1, w, ih);
        const juce::Rectangle<int> area (0, y, getWidth(), ih);

        // An item that would run past the bottom edge is left out rather than clipped.
        if (area.getBottom() > getHeight())
            break;

        lf.drawPopupMenuItem (g, area, item.separator, item.active, item.highlighted, item.ticked, false,
                              item.text, {}, nullptr, nullptr);
        y += ih;
    }
}
