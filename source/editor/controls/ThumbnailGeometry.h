#pragma once

#include <vector>

/** Where the output picture's line lies in each pixel column: the plot's samples reduced to one
    vertical span per column, so the picture is drawn as two filled outlines rather than a stroked
    path (a stroke costs several times as much, 30 times a second). Pure functions; any thread. */
namespace ThumbnailGeometry
{
/** The y extent of the line in one pixel column, `top` <= `bottom` (y grows downwards). */
struct Span
{
    float top = 0.0f, bottom = 0.0f;
};

/** One span per pixel column of a plot `width` pixels wide whose values from -1 to 1 map to
    `plotBottom` .. `plotTop`. Sample i sits at x = i * width / numSamples, the line between samples
    is straight, and after the last sample it holds its value. A column spans the line's lowest and
    highest point over its width, so no peak is lost however many samples share a column and the
    line stays unbroken however few there are. Non-finite or wild samples are drawn at the plot's
    middle or its edge. `spans` is resized to `width` (kept empty when there is nothing to draw). */
void lineSpans (const float* samples, int numSamples, int width, float plotTop, float plotBottom,
                std::vector<Span>& spans);

/** What each pixel column of a picture `height` rows tall draws: the fade from `fadeStarts[c]`
    down, and the line, anti-aliased, from `lineTops[c]` to `lineBottoms[c]`. Every row above
    `firstRow` is plain background in every column and every row from `endRow` down plain fade, so
    a new line changes only the rows between those of the old picture and the new. */
struct Columns
{
    std::vector<int> fadeStarts;
    std::vector<float> lineTops, lineBottoms;
    int firstRow = 0, endRow = 0;
};

/** Lays out `spans.size()` columns (`width` of them, the background alone when `spans` is empty):
    a column's line reaches halfway to each neighbour's extreme and `halfLine` beyond, so a
    one-sample spike is as wide as a stroked line would draw it. Reuses `columns`' storage. */
void layOutColumns (const std::vector<Span>& spans, int width, int height, float halfLine, Columns& columns);

/** How much of pixel `index` (0 to size - 1, along one side) a frame `thickness` pixels wide at
    both ends of that side covers, 0 to 1. A pixel's cover by the whole frame is
    rows + columns * (1 - rows), with one cover across the rows and one across the columns: the
    frame's sides run between its top and bottom. */
float frameCover (int index, int size, float thickness) noexcept;
} // namespace ThumbnailGeometry
