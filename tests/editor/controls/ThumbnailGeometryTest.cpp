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
} // namespace
