/*
 * Gathers the synthesiser's unit counts, a few shared numbers, and the string IDs and display
 * names that its parameters and saved state use. It also holds forUnit, which turns a unit-1
 * string into another unit's. Each ID is paired with its name on one line: the ID runs the unit
 * kind, its digit and the setting together in capitals, and the name spells the same thing out in
 * words. The envelope, LFO and filter sets are written out for every unit, while the strings for
 * oscillators 2 to 4 come only from forUnit.
 */
#pragma once

#include <juce_core/juce_core.h>

/** Parameter IDs and display names. Unit n's strings are unit 1's with every "1" replaced by the
    digit n (see CONST::forUnit). Each translation unit holds its own copy of these strings. */
namespace CONST
{
// How many of each unit the synthesiser has. Envelope 1 shapes the amplitude; envelopes 2 to 4 are
// modulation sources.
constexpr int numOscillators = 4;
// Matches the four written envelope sets: forUnit ("ENV1SUSTAIN", 4) gives "ENV4SUSTAIN", the same
// string as ENV4_SUSTAIN_ID, so either spelling reaches the same parameter.
constexpr int numEnvelopes = 4;
// Matches the four written LFO sets; any count whose strings come from forUnit must stay at most
// 9, the highest unit it accepts.
constexpr int numLfos = 4;
// Two filters, each with a written-out set of four strings below.
constexpr int numFilters = 2;

/** The highest 14-bit MIDI value: MPE dimensions are that value's fraction. */
constexpr int max14BitValue = 16383;

/** A full turn in radians, as a float: the top of the LFO phase range. */
constexpr float twoPi = 6.2831855f;

/** The root element of a saved state. */
static const juce::String STATE_TYPE = "Parameters";

// Envelopes 1 to 4
static const juce::String ENV1_ATTACK_ID  = "ENV1ATTACK",  ENV1_ATTACK_NAME  = "Envelope 1 Attack";
static const juce::String ENV1_DECAY_ID   = "ENV1DECAY",   ENV1_DECAY_NAME   = "Envelope 1 Decay";
static const juce::String ENV1_SUSTAIN_ID = "ENV1SUSTAIN", ENV1_SUSTAIN_NAME = "Envelope 1 Sustain";
static const juce::String ENV1_RELEASE_ID = "ENV1RELEASE", ENV1_RELEASE_NAME = "Envelope 1 Release";
// Envelope 2's strings are unit 1's with the digit swapped, exactly as forUnit would make them.
static const juce::String ENV2_ATTACK_ID  = "ENV2ATTACK",  ENV2_ATTACK_NAME  = "Envelope 2 Attack";
static const juce::String ENV2_DECAY_ID   = "ENV2DECAY",   ENV2_DECAY_NAME   = "Envelope 2 Decay";
static const juce::String ENV2_SUSTAIN_ID = "ENV2SUSTAIN", ENV2_SUSTAIN_NAME = "Envelope 2 Sustain";
static const juce::String ENV2_RELEASE_ID = "ENV2RELEASE", ENV2_RELEASE_NAME = "Envelope 2 Release";
static const juce::String ENV3_ATTACK_ID  = "ENV3ATTACK",  ENV3_ATTACK_NAME  = "Envelope 3 Attack";
static const juce::String ENV3_DECAY_ID   = "ENV3DECAY",   ENV3_DECAY_NAME   = "Envelope 3 Decay";
static const juce::String ENV3_SUSTAIN_ID = "ENV3SUSTAIN", ENV3_SUSTAIN_NAME = "Envelope 3 Sustain";
static const juce::String ENV3_RELEASE_ID = "ENV3RELEASE", ENV3_RELEASE_NAME = "Envelope 3 Release";
// Envelope 4's set is the last, matching numEnvelopes.
static const juce::String ENV4_ATTACK_ID  = "ENV4ATTACK",  ENV4_ATTACK_NAME  = "Envelope 4 Attack";
static const juce::String ENV4_DECAY_ID   = "ENV4DECAY",   ENV4_DECAY_NAME   = "Envelope 4 Decay";
static const juce::String ENV4_SUSTAIN_ID = "ENV4SUSTAIN", ENV4_SUSTAIN_NAME = "Envelope 4 Sustain";
static const juce::String ENV4_RELEASE_ID = "ENV4RELEASE", ENV4_RELEASE_NAME = "Envelope 4 Release";

// Oscillator 1 (oscillators 2 to 4 are derived)
static const juce::String OSC1_TYPE_ID           = "OSC1TYPE",         OSC1_TYPE_NAME           = "Oscillator 1 Type";
// Oscillator 3's detune ID is forUnit (OSC1_DETUNE_ID, 3), which gives "OSC3DETUNE", shown to the
// user as "Oscillator 3 Detune".
static const juce::String OSC1_DETUNE_ID         = "OSC1DETUNE",       OSC1_DETUNE_NAME         = "Oscillator 1 Detune";
static const juce::String OSC1_SEMI_ID           = "OSC1SEMI",         OSC1_SEMI_NAME           = "Oscillator 1 Semi";
static const juce::String OSC1_GAIN_ID           = "OSC1GAIN",         OSC1_GAIN_NAME           = "Oscillator 1 Gain";
static const juce::String OSC1_PAN_ID            = "OSC1PAN",          OSC1_PAN_NAME            = "Oscillator 1 Pan";
// The unison strings hold the unit digit only once, so forUnit changes only that digit; any
// further 1 in one of these strings would change along with it.
static const juce::String OSC1_UNISON_VOICES_ID  = "OSC1UNISONVOICES", OSC1_UNISON_VOICES_NAME  = "Oscillator 1 Unison Voices";
static const juce::String OSC1_UNISON_DETUNE_ID  = "OSC1UNISONDETUNE", OSC1_UNISON_DETUNE_NAME  = "Oscillator 1 Unison Detune";
static const juce::String OSC1_UNISON_SPREAD_ID  = "OSC1UNISONSPREAD", OSC1_UNISON_SPREAD_NAME  = "Oscillator 1 Unison Spread";
static const juce::String OSC1_BYPASS_ID         = "OSC1BYPASS",       OSC1_BYPASS_NAME         = "Oscillator 1 Bypass";

// LFOs 1 to 4
static const juce::String LFO1_PHASE_ID    = "LFO1PHASE",    LFO1_PHASE_NAME    = "LFO 1 Phase";
static const juce::String LFO1_WAVE_ID     = "LFO1WAVE",     LFO1_WAVE_NAME     = "LFO 1 Waveform";
static const juce::String LFO1_POLARITY_ID = "LFO1POLARITY", LFO1_POLARITY_NAME = "LFO 1 Polarity";
static const juce::String LFO1_FREQ_ID     = "LFO1FREQ",     LFO1_FREQ_NAME     = "LFO 1 Frequency";
static const juce::String LFO1_DEPTH_ID    = "LFO1DEPTH",    LFO1_DEPTH_NAME    = "LFO 1 Depth";
// LFO 2's strings equal forUnit of LFO 1's: forUnit (LFO1_DEPTH_ID, 2) is "LFO2DEPTH".
static const juce::String LFO2_PHASE_ID    = "LFO2PHASE",    LFO2_PHASE_NAME    = "LFO 2 Phase";
static const juce::String LFO2_WAVE_ID     = "LFO2WAVE",     LFO2_WAVE_NAME     = "LFO 2 Waveform";
static const juce::String LFO2_POLARITY_ID = "LFO2POLARITY", LFO2_POLARITY_NAME = "LFO 2 Polarity";
static const juce::String LFO2_FREQ_ID     = "LFO2FREQ",     LFO2_FREQ_NAME     = "LFO 2 Frequency";
static const juce::String LFO2_DEPTH_ID    = "LFO2DEPTH",    LFO2_DEPTH_NAME    = "LFO 2 Depth";
static const juce::String LFO3_PHASE_ID    = "LFO3PHASE",    LFO3_PHASE_NAME    = "LFO 3 Phase";
static const juce::String LFO3_WAVE_ID     = "LFO3WAVE",     LFO3_WAVE_NAME     = "LFO 3 Waveform";
static const juce::String LFO3_POLARITY_ID = "LFO3POLARITY", LFO3_POLARITY_NAME = "LFO 3 Polarity";
static const juce::String LFO3_FREQ_ID     = "LFO3FREQ",     LFO3_FREQ_NAME     = "LFO 3 Frequency";
static const juce::String LFO3_DEPTH_ID    = "LFO3DEPTH",    LFO3_DEPTH_NAME    = "LFO 3 Depth";
// LFO 4's set is the last, matching numLfos.
static const juce::String LFO4_PHASE_ID    = "LFO4PHASE",    LFO4_PHASE_NAME    = "LFO 4 Phase";
static const juce::String LFO4_WAVE_ID     = "LFO4WAVE",     LFO4_WAVE_NAME     = "LFO 4 Waveform";
static const juce::String LFO4_POLARITY_ID = "LFO4POLARITY", LFO4_POLARITY_NAME = "LFO 4 Polarity";
static const juce::String LFO4_FREQ_ID     = "LFO4FREQ",     LFO4_FREQ_NAME     = "LFO 4 Frequency";
static const juce::String LFO4_DEPTH_ID    = "LFO4DEPTH",    LFO4_DEPTH_NAME    = "LFO 4 Depth";

// Filters 1 and 2
static const juce::String FILTER1_BYPASS_ID = "FILTER1BYPASS",    FILTER1_BYPASS_NAME = "Filter 1 Bypass";
static const juce::String FILTER1_CUTOFF_ID = "FILTER1CUTOFF",    FILTER1_CUTOFF_NAME = "Filter 1 Cutoff";
// The constant is called RES, but its ID and name spell Resonance out in full, and the host sees
// only those strings.
static const juce::String FILTER1_RES_ID    = "FILTER1RESONANCE", FILTER1_RES_NAME    = "Filter 1 Resonance";
static const juce::String FILTER1_DRIVE_ID  = "FILTER1DRIVE",     FILTER1_DRIVE_NAME  = "Filter 1 Drive";
// Filter 2's set repeats filter 1's with the digit 2, giving the same strings forUnit would.
static const juce::String FILTER2_BYPASS_ID = "FILTER2BYPASS",    FILTER2_BYPASS_NAME = "Filter 2 Bypass";
static const juce::String FILTER2_CUTOFF_ID = "FILTER2CUTOFF",    FILTER2_CUTOFF_NAME = "Filter 2 Cutoff";
static const juce::String FILTER2_RES_ID    = "FILTER2RESONANCE", FILTER2_RES_NAME    = "Filter 2 Resonance";
static const juce::String FILTER2_DRIVE_ID  = "FILTER2DRIVE",     FILTER2_DRIVE_NAME  = "Filter 2 Drive";

// This ID and name hold no digit, so forUnit returns them unchanged for any unit: MPE is one
// switch for the whole synthesiser.
static const juce::String MPEON_ID = "MPEON", MPEON_NAME = "MPE Enabled";

/** Unit n's ID or name from unit 1's: every "1" becomes the digit n. */
inline juce::String forUnit (const juce::String& unitOneString, int unit)
{
    // Only units 1 to 9 map to a single digit character; the assertion checks this in debug builds
    // only.
    jassert (unit >= 1 && unit <= 9);
    // Every '1' is replaced, not just the unit digit: forUnit ("Envelope 1 Attack", 3) gives
    // "Envelope 3 Attack", and unit 1 returns the string unchanged.
    return unitOneString.replaceCharacter ('1', (juce::juce_wchar) ('0' + unit));
}
} // namespace CONST
