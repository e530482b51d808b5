#pragma once

#include <array>
#include <cstdint>
#include <cstring>

/** The band-limited tables every wave is built into, and the choice of one of them for a note.

    A wave is kept as a ladder of tables, each holding the wave's harmonics 1 to `harmonics[b]` and
    nothing above: one table for every count from 1 to 16, then counts about 15 % apart up to 367,
    the richest the wave keeps (the octave ladder's counts among them). A table is `size[b]`
    entries long, each entry a value and the wave's exact slope there; eight entries per harmonic
    and never fewer than 256, up to 2048, so the cubic read between entries leaves its images far
    below the note. The ladder is the same at every sample rate: one set of tables serves every
    processor that shares a wave folder.

    Which table a note plays depends on the sample rate (BandChoice): the richest whose harmonics
    all stay below the Nyquist frequency across the note's frequency bin, and never more than the
    octave ladder the synthesiser has always played (367 harmonics below 80 Hz, 183 below 160 Hz,
    and so on up to the fundamental alone from 5120 Hz). Frequencies fall into bins a sixteenth of
    an octave wide, read off the bits of the float, so choosing a table costs a few integer
    operations and vectorises.

    Free of JUCE, so the kernels build and are tested on their own. */
namespace BandLadder
{
/** Harmonics kept by each table, richest first. */
constexpr std::array<int, 42> harmonics {
    367, 320, 279, 243, 212, 183, 160, 140, 122, 107, 94, 91, 80, 70, 61, 54, 47, 45, 40, 35, 31,
    27, 24, 22, 20, 18, 16, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1
};

constexpr int numBands = (int) harmonics.size();
constexpr int richestHarmonics = harmonics[0];

/** Entries of table b: eight per harmonic, rounded up to a power of two, from 256 up to 2048. The
    few harmonics of the small tables are loud (a saw's eighth is a quarter of its half), so their
    images need more entries per harmonic to fall as far below the note. */
constexpr int sizeFor (int numHarmonics)
{
    int size = 256;

    while (size < 8 * numHarmonics && size < 2048)
        size *= 2;

    return size;
}

/** Where each table starts, in entries: each is followed by a guard entry equal to its first, so a
    read of entries i and i + 1 never wraps, and padded to a multiple of eight entries. */
struct Layout
{
    std::array<int, numBands> size {};
    std::array<int, numBands> offset {};
    std::array<float, numBands> positionScale {};   // the read's scale for each table (below)
    int totalEntries = 0;
};

/** The bits of a phase (a 32-bit fraction of one cycle) a read keeps: 24, which a float holds
    exactly, so a table's position is the phase's top bits times the table's size / 2^24, with no
    rounding. */
constexpr int phaseShift = 8;
constexpr float positionScale (int size)  { return (float) size / 16777216.0f; }

constexpr Layout layout = []
{
    Layout l;

    for (int b = 0; b < numBands; ++b)
    {
        l.size[(size_t) b] = sizeFor (harmonics[(size_t) b]);
        l.offset[(size_t) b] = l.totalEntries;
        l.positionScale[(size_t) b] = positionScale (l.size[(size_t) b]);
        l.totalEntries += (l.size[(size_t) b] + 1 + 7) / 8 * 8;
    }

    return l;
}();

// The bins: bin 0 below 10 Hz, then sixteen per octave up to 10240 Hz, then one from 10240 Hz on
// (frequencies that are not numbers included).
constexpr int binsPerOctave = 16;
constexpr int binShift = 23 - 4;                      // a float's mantissa bits less the bin bits
constexpr std::uint32_t lowestBinBits = 0x41200000u;  // 10.0f
constexpr int numBins = 10 * binsPerOctave + 2;
constexpr int topBin = numBins - 1;

/** The bin of a frequency in hertz, from its bits: the same integer operations as the vector form. */
inline int binOf (float hertz) noexcept
{
    std::uint32_t bits;
    std::memcpy (&bits, &hertz, sizeof (bits));
    const auto fromLowest = (std::int32_t) (bits & 0x7fffffffu) - (std::int32_t) lowestBinBits;
    const int bin = (fromLowest >> binShift) + 1;
    return bin < 0 ? 0 : (bin > topBin ? topBin : bin);
}

/** The lowest frequency of bin (1 to topBin), exactly. */
inline float binStart (int bin) noexcept
{
    const std::uint32_t bits = lowestBinBits + ((std::uint32_t) (bin - 1) << binShift);
    float hertz;
    std::memcpy (&hertz, &bits, sizeof (hertz));
    return hertz;
}

/** The harmonics the octave ladder keeps at a frequency: 367 below 80 Hz, halving (less one) each
    octave, the fundamental alone from 5120 Hz. */
inline int octaveLadderHarmonics (float hertz) noexcept
{
    constexpr int kept[] = { 367, 183, 91, 45, 22, 10, 4, 1 };
    int octave = 0;

    for (float edge = 80.0f; octave < 7 && ! (hertz < edge); edge *= 2.0f)
        ++octave;

    return kept[octave];
}

/** The richest table that keeps no more than numHarmonics (at least the fundamental's). */
inline int bandKeepingAtMost (int numHarmonics) noexcept
{
    for (int b = 0; b < numBands; ++b)
        if (harmonics[(size_t) b] <= numHarmonics)
            return b;

    return numBands - 1;
}

/** The table each frequency bin plays at one sample rate. Computed off the audio thread
    (forRate), then read freely. */
class BandChoice
{
public:
    /** The choice at 44.1 kHz until a rate is given. */
    BandChoice() noexcept  { prepare (44100.0); }

    explicit BandChoice (double sampleRate) noexcept  { prepare (sampleRate); }

    void prepare (double sampleRate) noexcept
    {
        rate = sampleRate;
        const double nyquist = sampleRate > 0.0 ? sampleRate * 0.5 : 22050.0;

        for (int bin = 0; bin < numBins; ++bin)
        {
            int wanted;

            if (bin == 0)
                wanted = nyquist >= 10.0 * richestHarmonics ? richestHarmonics : (int) (nyquist / 10.0);
            else if (bin == topBin)
                wanted = 1;   // the fundamental alone, wherever it lands
            else
            {
                // Every harmonic below the Nyquist frequency up to the bin's top, within the octave
                // ladder (whose edges are bin edges).
                const double fits = nyquist / (double) binStart (bin + 1);
                const int belowNyquist = fits >= richestHarmonics ? richestHarmonics : (int) fits;
                const int ladder = octaveLadderHarmonics (binStart (bin));
                wanted = belowNyquist < ladder ? belowNyquist : ladder;
            }

            bandOfBin[(size_t) bin] = (std::uint8_t) bandKeepingAtMost (wanted < 1 ? 1 : wanted);
        }
    }

    int bandFor (int bin) const noexcept  { return bandOfBin[(size_t) bin]; }
    int bandForFrequency (float hertz) const noexcept  { return bandOfBin[(size_t) binOf (hertz)]; }
    double sampleRate() const noexcept  { return rate; }

    /** A shared choice for a rate, computed on first request and kept for the process's life (a
        process meets few rates). Not for the audio thread: the first request computes. */
    static const BandChoice& forRate (double sampleRate);

    /** forRate (44100), looked up once: what an oscillator chooses by before it is given a rate. */
    static const BandChoice& atDefaultRate();

private:
    std::array<std::uint8_t, numBins> bandOfBin {};
    double rate = 0.0;
};
} // namespace BandLadder
