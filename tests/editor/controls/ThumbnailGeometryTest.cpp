#include "editor/controls/ThumbnailGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <utility>
#include <vector>

namespace
{
using ThumbnailGeometry::Span;

// Plot from y = 10 (value 1) to y = 110 (value -1): value v sits at 60 - 50 v.
constexpr float top = 10.0f, bottom = 110.0f;

std::vector<Span> spansOf (const std::vector<float>& samples, int width)
{
    std::vector<Span> spans;
    ThumbnailGeometry::lineSpans (samples.data(), (int) samples.size(), width, top, bottom, spans);
    return spans;
}

TEST (ThumbnailGeometry, FewSamplesGiveAnUnbrokenLineThroughEachSample)
{
    // Four samples over eight columns: sample i at x = 2i, straight lines between them.
    const auto spans = spansOf ({ 0.0f, 1.0f, -1.0f, 0.5f }, 8);
    ASSERT_EQ (spans.size(), 8u);

    for (size_t c = 0; c < spans.size(); ++c)
    {
        EXPECT_LE (spans[c].top, spans[c].bottom) << c;

        // Neighbouring columns share the point on their common edge: no gap in the line.
        if (c > 0)
        {
            EXPECT_TRUE (spans[c].top <= spans[c - 1].bottom && spans[c - 1].top <= spans[c].bottom) << c;
        }
    }

    // Column c spans x = c .. c + 1: column 0 rises from 0 to halfway to the crest, columns 1 and
    // 2 reach the crest at their shared edge, 3 and 4 the trough, and the last sample is held.
    const std::vector<std::pair<float, float>> expected { { 35.0f, 60.0f }, { 10.0f, 35.0f }, { 10.0f, 60.0f }, { 60.0f, 110.0f },
                                                          { 72.5f, 110.0f }, { 35.0f, 72.5f }, { 35.0f, 35.0f }, { 35.0f, 35.0f } };

    for (size_t c = 0; c < expected.size(); ++c)
    {
        EXPECT_FLOAT_EQ (spans[c].top, expected[c].first) << c;
        EXPECT_FLOAT_EQ (spans[c].bottom, expected[c].second) << c;
    }
}

TEST (ThumbnailGeometry, ManySamplesKeepEveryPeak)
{
    // 8192 samples on 200 columns: single-sample spikes still reach the plot's edges.
    std::vector<float> samples (8192, 0.0f);
    samples[5001] = 1.0f;
    samples[7000] = -1.0f;
    const auto spans = spansOf (samples, 200);

    EXPECT_FLOAT_EQ (spans[5001 * 200 / 8192].top, top);
    EXPECT_FLOAT_EQ (spans[7000 * 200 / 8192].bottom, bottom);
    EXPECT_FLOAT_EQ (spans[20].top, 60.0f);
    EXPECT_FLOAT_EQ (spans[20].bottom, 60.0f);
}

TEST (ThumbnailGeometry, WildSamplesStayInsideThePlotAndNothingToDrawGivesNoSpans)
{
    const auto inf = std::numeric_limits<float>::infinity();
    const auto spans = spansOf ({ 1.0e30f, std::numeric_limits<float>::quiet_NaN(), -inf, 0.5f, inf }, 50);

    for (const auto& s : spans)
    {
        EXPECT_TRUE (std::isfinite (s.top) && std::isfinite (s.bottom));
        EXPECT_GE (s.top, top);
        EXPECT_LE (s.bottom, bottom);
    }

    EXPECT_TRUE (spansOf ({}, 50).empty());
    EXPECT_TRUE (spansOf ({ 0.5f }, 0).empty());
}

TEST (ThumbnailGeometry, ColumnsChangeOnlyTheRowsTheLineAndTheFadeEdgeCross)
{
    // A 120-row picture whose line has a half width of 1. Above firstRow every column draws plain
    // background and from endRow down plain fade: the rows a new line leaves alone.
    struct Case
    {
        const char* what;
        std::vector<Span> spans;
        int firstRow, endRow;
    };

    const Case cases[] = {
        { "a flat line", std::vector<Span> (8, Span { 60.0f, 60.0f }), 59, 61 },
        { "one column's spike", { { 60, 60 }, { 60, 60 }, { 10, 60 }, { 60, 60 }, { 60, 60 } }, 9, 61 },
        { "a wave between 40 and 80", { { 40, 50 }, { 50, 70 }, { 70, 80 }, { 60, 70 } }, 39, 81 },
        { "a line past both edges", { { -5.0f, 30.0f }, { 30.0f, 130.0f } }, 0, 120 },
        { "nothing to draw", {}, 120, 120 },
    };

    for (const auto& c : cases)
    {
        ThumbnailGeometry::Columns columns;
        ThumbnailGeometry::layOutColumns (c.spans, 8, 120, 1.0f, columns);
        EXPECT_EQ (columns.firstRow, c.firstRow) << c.what;
        EXPECT_EQ (columns.endRow, c.endRow) << c.what;
        ASSERT_EQ (columns.fadeStarts.size(), 8u) << c.what;

        for (size_t x = 0; x < 8; ++x)
        {
            EXPECT_GE (columns.fadeStarts[x], columns.firstRow) << c.what << " column " << x;
            EXPECT_LE (columns.fadeStarts[x], columns.endRow) << c.what << " column " << x;

            if (! c.spans.empty())
            {
                EXPECT_GE (std::max (0.0f, std::floor (columns.lineTops[x])), (float) columns.firstRow) << c.what << " column " << x;
                EXPECT_LE (std::min (120.0f, std::ceil (columns.lineBottoms[x])), (float) columns.endRow) << c.what << " column " << x;
            }
        }
    }
}

TEST (ThumbnailGeometry, TheFrameCoversWholePixelsAndPartOfTheLastOneAtEachEnd)
{
    struct Case
    {
        int size;
        float thickness;
        std::vector<float> cover;
    };

    const Case cases[] = {
        { 10, 2.5f, { 1, 1, 0.5f, 0, 0, 0, 0, 0.5f, 1, 1 } },
        { 10, 3.75f, { 1, 1, 1, 0.75f, 0, 0, 0.75f, 1, 1, 1 } },   // at 150 % zoom
        { 4, 2.5f, { 1, 1, 1, 1 } },                                // both ends meet
        { 6, 0.0f, { 0, 0, 0, 0, 0, 0 } },
    };

    for (const auto& c : cases)
        for (int i = 0; i < c.size; ++i)
            EXPECT_FLOAT_EQ (ThumbnailGeometry::frameCover (i, c.size, c.thickness), c.cover[(size_t) i])
                << c.size << " pixels, " << c.thickness << " thick, pixel " << i;
}
} // namespace
