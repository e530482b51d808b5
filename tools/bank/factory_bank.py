"""The factory bank, described by what each preset changes from a fresh instance.

Settings are real values as `ostrel-render --list-parameters` prints them (wave types by their
display name); routes are (source, target, depth) as the modulation matrix shows them. Levels are
not set here: make_factory_presets.py trims every preset's oscillators to the bank's loudness.

Remember when reading the routes: on a plain keyboard pressure is 0 and timbre and slide rest at
about half, so a timbre route of depth d already moves its target by d / 2; with an MPE controller
pressure also sets each note's level.
"""

AUTHOR = "OstrelSynth Factory"


def osc(n, wave, gain=0.0, semi=0, fine=0, pan=0.0, voices=1, detune=0.0, spread=0.0):
    s = {f"OSC{n}BYPASS": 1, f"OSC{n}TYPE": wave, f"OSC{n}GAIN": gain, f"OSC{n}SEMI": semi, f"OSC{n}DETUNE": fine,
         f"OSC{n}PAN": pan, f"OSC{n}UNISONVOICES": voices, f"OSC{n}UNISONDETUNE": detune, f"OSC{n}UNISONSPREAD": spread}
    return s


def env(n, attack, decay, sustain, release):
    return {f"ENV{n}ATTACK": attack, f"ENV{n}DECAY": decay, f"ENV{n}SUSTAIN": sustain, f"ENV{n}RELEASE": release}


def lfo(n, wave, freq, depth=1.0, bipolar=True, phase=0.0):
    return {f"LFO{n}WAVE": wave, f"LFO{n}FREQ": freq, f"LFO{n}DEPTH": depth, f"LFO{n}POLARITY": 1 if bipolar else 0,
            f"LFO{n}PHASE": phase}


def filt(cutoff, resonance=0.2, drive=1.0):
    return {"FILTER1BYPASS": 1, "FILTER1CUTOFF": cutoff, "FILTER1RESONANCE": resonance, "FILTER1DRIVE": drive}


def softer_velocity(oscillators, depth=0.2):
    """Routes that lower the oscillators' gain as the strike rises: the level still follows velocity,
    over a narrower range, so a hard chord does not peak far above the same sound played gently."""
    return [("MPE Strike", f"OSC{n}GAIN", -depth) for n in oscillators]


NO_FILTER = {"FILTER1BYPASS": 0}


def preset(name, category, tags, description, *parts, mods=(), custom=None):
    settings = {}
    for part in parts:
        settings.update(part)
    return dict(name=name, category=category, tags=tags, description=description, settings=settings,
                mods=list(mods), custom=custom)


# A drawn cycle for the presets that play "Custom": a ramp up with a step and a rounded fall, as a
# musician would sketch it on the drawing surface (1024 points, -1 to 1).
def drawn_cycle():
    import math
    out = []
    for i in range(1024):
        p = i / 1024
        if p < 0.45:
            v = -0.8 + 1.6 * p / 0.45
        elif p < 0.55:
            v = 0.35
        else:
            v = 0.35 - 1.15 * math.sin(0.5 * math.pi * (p - 0.55) / 0.45)
        out.append(v)
    mean = sum(out) / len(out)
    return [v - mean for v in out]


PRESETS = [
    preset("Init", "Init", "init, basic",
           "A plain saw through no filter: a starting point; pressure sets the level.",
           osc(1, "Saw", 4.5), NO_FILTER),

    # ---- Pad ----
    preset("Warm Pad", "Pad", "warm, slow, wide",
           "Four detuned soft saws under a slow filter; pressure opens the filter, slide brings in the octave triangle.",
           osc(1, "Soft Saw", 5, voices=4, detune=0.25, spread=0.8), osc(2, "Triangle", -1, semi=12),
           filt(900, 0.25), env(1, 0.8, 0.6, 0.8, 1.6), lfo(1, "sine", 0.25, 0.5),
           mods=[("MPE Pressure", "FILTER1CUTOFF", 0.35), ("MPE Timbre", "OSC2GAIN", 0.3), ("LFO1", "OSC1PAN", 0.2)]),
    preset("Round Bass", "Bass", "bass, round, mono-ish",
           "A sine and a square an octave down through a closing filter; pressure opens the filter further.",
           osc(1, "Sine", 4.5), osc(2, "Square", -1, semi=-12), filt(400, 0.3, 2.0),
           env(1, 0.003, 0.3, 0.7, 0.12), env(2, 0.001, 0.25, 0.1, 0.1),
           mods=[("Mod Envelope 1", "FILTER1CUTOFF", 0.3), ("MPE Pressure", "FILTER1CUTOFF", 0.2)]),
    preset("Glass Pluck", "Pluck", "pluck, bright, short",
           "A bright FM tone that decays fast; slide opens the filter, pressure rings the resonance.",
           osc(1, "FM Ratio3 Index2", 6.5), filt(1200, 0.35), env(1, 0.001, 0.8, 0.3, 0.35),
           env(2, 0.001, 0.3, 0.0, 0.2),
           mods=[("Mod Envelope 1", "FILTER1CUTOFF", 0.4), ("MPE Timbre", "FILTER1CUTOFF", 0.25),
                 ("MPE Pressure", "FILTER1RESONANCE", 0.4)]),
    preset("Pressure Lead", "Expressive", "lead, mpe, pressure, vibrato",
           "A square lead with a saw a few cents above; pressure opens the filter and slide adds vibrato.",
           osc(1, "Square", 6), osc(2, "Saw", 0, fine=5), filt(800, 0.3, 2.0), env(1, 0.01, 0.2, 0.9, 0.25),
           lfo(1, "sine", 5.5, 0.0),
           mods=[("MPE Pressure", "FILTER1CUTOFF", 0.45), ("MPE Timbre", "LFO1DEPTH", 0.6), ("LFO1", "OSC1DETUNE", 0.08), ("LFO1", "OSC2DETUNE", 0.08)]),

    # ---- Bass ----
    preset("Sub Sine Bass", "Bass", "bass, sub, clean",
           "A clean sine with a quiet triangle an octave up; pressure brings the triangle forward, slide brightens it.",
           osc(1, "Sine", 0), osc(2, "Triangle", -10, semi=12), filt(1500, 0.1), env(1, 0.004, 0.2, 0.9, 0.1),
           mods=[("MPE Pressure", "OSC2GAIN", 0.35), ("MPE Timbre", "FILTER1CUTOFF", 0.3)]),
    preset("Growl Bass", "Bass", "bass, saw, driven, aggressive",
           "Two saws a few cents apart driven hard into a resonant filter swept by an envelope; pressure adds drive, slide adds resonance.",
           osc(1, "Saw", 0), osc(2, "Saw", -6, fine=7), filt(300, 0.3, 6.0),
           env(1, 0.002, 0.3, 0.8, 0.1), env(2, 0.001, 0.35, 0.15, 0.1),
           mods=[("Mod Envelope 1", "FILTER1CUTOFF", 0.35), ("MPE Pressure", "FILTER1DRIVE", 0.4),
                 ("MPE Timbre", "FILTER1RESONANCE", 0.4)] + softer_velocity([1, 2], 0.35)),
    preset("Pulse Bass", "Bass", "bass, pulse, punchy",
           "A pulse over a sine an octave down, with a quick filter blip; pressure opens the filter, slide widens the pulse's detune.",
           osc(1, "Pulse 33", 0), osc(2, "Sine", -6, semi=-12), filt(600, 0.3), env(1, 0.002, 0.25, 0.75, 0.08),
           env(2, 0.001, 0.12, 0.0, 0.08),
           mods=[("Mod Envelope 1", "FILTER1CUTOFF", 0.3), ("MPE Pressure", "FILTER1CUTOFF", 0.3),
                 ("MPE Timbre", "OSC2DETUNE", 0.2)] + softer_velocity([1, 2])),
    preset("FM Bass", "Bass", "bass, fm, metallic",
           "A hard FM tone with a softer FM layer; pressure opens the filter, slide fades in the harsher layer.",
           osc(1, "FM Ratio1 Index3", 0), osc(2, "FM Ratio2 Index4", -14), filt(900, 0.2, 2.0),
           env(1, 0.002, 0.4, 0.6, 0.1), env(2, 0.001, 0.2, 0.2, 0.1),
           mods=[("Mod Envelope 1", "FILTER1CUTOFF", 0.25), ("MPE Pressure", "FILTER1CUTOFF", 0.3),
                 ("MPE Timbre", "OSC2GAIN", 0.4)]),
    preset("Wobble Bass", "Bass", "bass, wobble, lfo",
           "A saw and a square through a resonant filter wobbled by an LFO; slide sets the wobble's speed, pressure its depth.",
           osc(1, "Saw", 0), osc(2, "Square", -6, semi=-12), filt(350, 0.6, 2.0), env(1, 0.003, 0.3, 0.9, 0.1),
           lfo(1, "sine", 3.0, 0.6),
           mods=[("LFO1", "FILTER1CUTOFF", 0.3), ("MPE Timbre", "LFO1FREQ", 0.3), ("MPE Pressure", "LFO1DEPTH", 0.4)]),
    preset("Reese Bass", "Bass", "bass, detuned, wide, dark",
           "A pair of detuned saws beating slowly under a low, hard-driven filter; pressure widens the beating, slide opens the filter.",
           osc(1, "Saw", 0, voices=2, detune=0.12, spread=0.6), filt(400, 0.1, 8.0),
           env(1, 0.005, 0.3, 0.9, 0.15),
           mods=[("MPE Pressure", "OSC1UNISONDETUNE", 0.2), ("MPE Timbre", "FILTER1CUTOFF", 0.35)] + softer_velocity([1], 0.35)),
    preset("Rubber Bass", "Bass", "bass, rubbery, resonant",
           "A triangle with a cubed sine under a resonant, quickly closing filter; slide lengthens the snap, pressure opens it.",
           osc(1, "Triangle", 0), osc(2, "Sine Cubed", -4, semi=-12), filt(380, 0.7, 1.5),
           env(1, 0.002, 0.35, 0.7, 0.1), env(2, 0.001, 0.15, 0.0, 0.1),
           mods=[("Mod Envelope 1", "FILTER1CUTOFF", 0.45), ("MPE Timbre", "ENV2DECAY", 0.3),
                 ("MPE Pressure", "FILTER1CUTOFF", 0.2)]),
    preset("Hollow Bass", "Bass", "bass, hollow, odd",
           "Odd harmonics an octave apart, round and hollow like a clarinet's low register; slide opens the filter.",
           osc(1, "Odd Harmonics", 0), osc(2, "Square 3 Harmonics", -6, semi=-12), filt(700, 0.2),
           env(1, 0.003, 0.2, 0.85, 0.1),
           mods=[("MPE Timbre", "FILTER1CUTOFF", 0.35), ("MPE Pressure", "OSC1GAIN", 0.1)]),

    # ---- Lead ----
    preset("Saw Lead", "Lead", "lead, saw, bright",
           "Three saws a little apart with a square an octave up; pressure opens the filter, slide brings in the square.",
           osc(1, "Saw", 0, voices=3, detune=0.12, spread=0.5), osc(2, "Square", -14, semi=12), filt(2200, 0.3),
           env(1, 0.005, 0.2, 0.85, 0.2),
           mods=[("MPE Pressure", "FILTER1CUTOFF", 0.2), ("MPE Timbre", "OSC2GAIN", 0.35)]),
    preset("Square Lead", "Lead", "lead, square, vibrato",
           "A square and a wide pulse a few cents apart; pressure opens the filter, slide adds vibrato.",
           osc(1, "Square", 0), osc(2, "Pulse 40", -3, fine=7), filt(1800, 0.25), env(1, 0.005, 0.2, 0.9, 0.15),
           lfo(1, "sine", 5.5, 0.0),
           mods=[("MPE Pressure", "FILTER1CUTOFF", 0.3), ("MPE Timbre", "LFO1DEPTH", 0.7), ("LFO1", "OSC1DETUNE", 0.06),
                 ("LFO1", "OSC2DETUNE", 0.06)]),
    preset("Comb Lead", "Lead", "lead, nasal, resonant",
           "A bright comb spectrum over eight saw harmonics and a saw; pressure rings the resonance, slide opens the filter.",
           osc(1, "Bright Comb", -5), osc(2, "Saw 8 Harmonics", 0, fine=-5), osc(3, "Saw", -6, fine=4), filt(2500, 0.35, 2.0),
           env(1, 0.004, 0.25, 0.8, 0.2),
           mods=[("MPE Pressure", "FILTER1RESONANCE", 0.4), ("MPE Timbre", "FILTER1CUTOFF", 0.3)] + softer_velocity([1, 2, 3], 0.25)),
    preset("Vowel Lead", "Lead", "lead, vowel, talking",
           "An 'a' vowel that slide turns into an 'o'; pressure opens the filter.",
           osc(1, "Vowel A", 0), osc(2, "Vowel O", -30), filt(2500, 0.2), env(1, 0.01, 0.2, 0.9, 0.2),
           mods=[("MPE Timbre", "OSC1GAIN", -0.35), ("MPE Timbre", "OSC2GAIN", 0.6), ("MPE Pressure", "FILTER1CUTOFF", 0.3)]),
    preset("Soft Sine Lead", "Lead", "lead, soft, flute-like",
           "A sine with a breath of triangle an octave up and a gentle vibrato; pressure brings the triangle in, slide deepens the vibrato.",
           osc(1, "Sine", 0), osc(2, "Triangle", -16, semi=12), filt(3000, 0.1), env(1, 0.03, 0.2, 0.9, 0.25),
           lfo(1, "sine", 5.0, 0.3),
           mods=[("LFO1", "OSC1DETUNE", 0.05), ("MPE Pressure", "OSC2GAIN", 0.35), ("MPE Timbre", "LFO1DEPTH", 0.5)]),
    preset("Fifth Lead", "Lead", "lead, fifths, power",
           "Saws a fifth apart, like a power chord on one key; pressure opens the filter, slide drifts the fifth's tuning.",
           osc(1, "Saw", 0), osc(2, "Saw", -3, semi=7), filt(1900, 0.3, 2.0),
           env(1, 0.005, 0.2, 0.85, 0.2),
           mods=[("MPE Pressure", "FILTER1CUTOFF", 0.25), ("MPE Timbre", "OSC2DETUNE", 0.15)]),
    preset("Hollow Lead", "Lead", "lead, hollow, driven",
           "Hollow fifths and odd harmonics through a driven filter; pressure adds drive, slide opens the filter.",
           osc(1, "Hollow Fifths", 0), osc(2, "Odd Harmonics", -4, semi=12), filt(1500, 0.5, 2.0),
           env(1, 0.005, 0.2, 0.85, 0.2),
           mods=[("MPE Pressure", "FILTER1DRIVE", 0.4), ("MPE Timbre", "FILTER1CUTOFF", 0.3)]),
    preset("Scream Lead", "Lead", "lead, aggressive, resonant",
           "A saw and a feedback FM saw screaming through a driven resonant filter; pressure opens it, slide sharpens the resonance.",
           osc(1, "Saw", 0, voices=2, detune=0.1), osc(2, "FM Feedback Saw", -4), filt(1200, 0.7, 4.0),
           env(1, 0.005, 0.3, 0.8, 0.2),
           mods=[("MPE Pressure", "FILTER1CUTOFF", 0.3), ("MPE Timbre", "FILTER1RESONANCE", 0.3)]),

    # ---- Pad ----
    preset("Glass Pad", "Pad", "pad, glassy, bright, slow",
           "Bell partials over a sine and its octave, drifting in the stereo field; pressure lifts the octave, slide opens the filter.",
           osc(1, "Bell Partials", 0), osc(2, "Sine", -8, semi=12), osc(3, "Sine", -6), filt(3000, 0.2),
           env(1, 0.6, 0.8, 0.8, 1.5), lfo(2, "sine", 0.2, 0.6),
           mods=[("LFO2", "OSC2PAN", 0.4), ("MPE Pressure", "OSC2GAIN", 0.3), ("MPE Timbre", "FILTER1CUTOFF", 0.3)]),
    preset("Vowel Pad", "Pad", "pad, choir, vowel, wide",
           "A wide choir 'ah' that slide turns towards 'o'; pressure opens the filter, a slow LFO breathes in it.",
           osc(1, "Choir Ah", 0, voices=4, detune=0.15, spread=1.0), osc(2, "Vowel O", -24), filt(1600, 0.2),
           env(1, 0.7, 0.6, 0.85, 1.4), lfo(1, "triangle", 0.15, 0.5),
           mods=[("LFO1", "FILTER1CUTOFF", 0.08), ("MPE Pressure", "FILTER1CUTOFF", 0.3), ("MPE Timbre", "OSC2GAIN", 0.5)]),
    preset("Dark Pad", "Pad", "pad, dark, wide, detuned",
           "Six soft saws drifting under a low filter; pressure opens it, slide widens the stereo spread.",
           osc(1, "Soft Saw", 0, voices=6, detune=0.3, spread=0.5), filt(350, 0.2), env(1, 1.0, 0.7, 0.9, 1.8),
           mods=[("MPE Pressure", "FILTER1CUTOFF", 0.4), ("MPE Timbre", "OSC1UNISONSPREAD", 0.8)]),
    preset("Organ Pad", "Pad", "pad, organ, tremolo",
           "Organ drawbars under a flute stop with a slow tremolo; pressure deepens the tremolo, slide opens the filter.",
           osc(1, "Organ 888", 0, voices=2, detune=0.06, spread=0.5), osc(2, "Organ Flute", -6, semi=12), filt(2500, 0.15),
           env(1, 0.4, 0.5, 0.9, 1.2), lfo(1, "sine", 4.5, 0.2),
           mods=[("LFO1", "OSC1GAIN", 0.1), ("MPE Pressure", "LFO1DEPTH", 0.6), ("MPE Timbre", "FILTER1CUTOFF", 0.3)]),
    preset("Shimmer Pad", "Pad", "pad, shimmer, airy",
           "Eight even harmonics under sixteen saw harmonics an octave up, scattered across the stereo field; pressure lifts the shimmer, slide opens the filter.",
           osc(1, "Equal 8 Harmonics", 0, voices=3, detune=0.1, spread=0.8), osc(2, "Saw 16 Harmonics", -10, semi=12),
           filt(4000, 0.1), env(1, 0.9, 0.8, 0.85, 2.0), lfo(1, "random", 3.0, 0.5),
           mods=[("LFO1", "OSC2PAN", 0.3), ("MPE Pressure", "OSC2GAIN", 0.3), ("MPE Timbre", "FILTER1CUTOFF", 0.25)] + softer_velocity([1, 2])),
    preset("Evolving Pad", "Pad", "pad, evolving, slow, motion",
           "Falling harmonics and even harmonics traded by two slow LFOs; pressure opens the filter, slide speeds the movement.",
           osc(1, "Falling 32 Harmonics", 0), osc(2, "Even Harmonics", -3, semi=12), filt(1200, 0.3),
           env(1, 1.2, 0.8, 0.9, 2.0), lfo(1, "sine", 0.12, 0.8), lfo(2, "triangle", 0.07, 0.8),
           mods=[("LFO1", "FILTER1CUTOFF", 0.15), ("LFO2", "OSC2GAIN", 0.2), ("MPE Pressure", "FILTER1CUTOFF", 0.3),
                 ("MPE Timbre", "LFO1FREQ", 0.3)]),
    preset("Fifths Pad", "Pad", "pad, fifths, open",
           "Hollow fifths in four voices over a triangle an octave down; slide opens the filter, pressure brings up the low triangle.",
           osc(1, "Hollow Fifths", 0, voices=4, detune=0.18, spread=0.9), osc(2, "Triangle", -6, semi=-12), filt(900, 0.2),
           env(1, 0.8, 0.6, 0.85, 1.5),
           mods=[("MPE Timbre", "FILTER1CUTOFF", 0.35), ("MPE Pressure", "OSC2GAIN", 0.3)]),
    preset("Drawn Pad", "Pad", "pad, custom, drawn, warm",
           "The drawn cycle in five voices, slowly filtered; pressure opens the filter, slide spreads the voices.",
           osc(1, "Custom", 0, voices=5, detune=0.2, spread=0.4), osc(2, "Custom", 0, fine=-8, voices=3, detune=0.1, spread=0.8),
           filt(1100, 0.25), env(1, 0.7, 0.6, 0.85, 1.5),
           lfo(1, "sine", 0.3, 0.5),
           mods=[("LFO1", "FILTER1CUTOFF", 0.06), ("MPE Pressure", "FILTER1CUTOFF", 0.35), ("MPE Timbre", "OSC1UNISONSPREAD", 0.8)],
           custom="drawn"),

    # ---- Pluck ----
    preset("Saw Pluck", "Pluck", "pluck, saw, classic",
           "A saw plucked by a fast filter envelope; slide lengthens the pluck, pressure opens the filter.",
           osc(1, "Saw", 0), filt(350, 0.4), env(1, 0.001, 1.0, 0.5, 0.3), env(2, 0.001, 0.18, 0.0, 0.2),
           mods=[("Mod Envelope 1", "FILTER1CUTOFF", 0.5), ("MPE Timbre", "ENV2DECAY", 0.3), ("MPE Pressure", "FILTER1CUTOFF", 0.2)]),
    preset("Harp Pluck", "Pluck", "pluck, harp, soft",
           "A triangle with a sine an octave up, ringing like a harp; slide opens the filter.",
           osc(1, "Triangle", 0), osc(2, "Sine", -8, semi=12), filt(1600, 0.1), env(1, 0.002, 1.0, 0.5, 0.8),
           mods=[("MPE Timbre", "FILTER1CUTOFF", 0.35), ("MPE Pressure", "OSC2GAIN", 0.3)] + softer_velocity([1, 2], 0.35)),
    preset("Koto Pluck", "Pluck", "pluck, koto, narrow",
           "A pulse plucked through a resonant filter; pressure rings the resonance, slide opens the filter.",
           osc(1, "Pulse 33", 0), filt(1400, 0.35), env(1, 0.001, 1.0, 0.5, 0.5), env(2, 0.001, 0.12, 0.0, 0.2),
           mods=[("Mod Envelope 1", "FILTER1CUTOFF", 0.2), ("MPE Pressure", "FILTER1RESONANCE", 0.45),
                 ("MPE Timbre", "FILTER1CUTOFF", 0.25)] + softer_velocity([1])),
    preset("Muted Pluck", "Pluck", "pluck, muted, dark, short",
           "A three-harmonic square muted by a low resonant filter; slide opens the filter.",
           osc(1, "Square 3 Harmonics", 0), filt(300, 0.55), env(1, 0.001, 0.6, 0.5, 0.15), env(2, 0.001, 0.08, 0.0, 0.1),
           mods=[("Mod Envelope 1", "FILTER1CUTOFF", 0.35), ("MPE Timbre", "FILTER1CUTOFF", 0.35)]),
    preset("Nylon Pluck", "Pluck", "pluck, nylon, guitar",
           "Eight saw harmonics and a half sine, like a nylon string; slide opens the filter, pressure brings up the body.",
           osc(1, "Saw 8 Harmonics", 0), osc(2, "Half Sine", -4, semi=-12), filt(1800, 0.15), env(1, 0.001, 1.0, 0.5, 0.6),
           env(2, 0.001, 0.3, 0.0, 0.3),
           mods=[("Mod Envelope 1", "FILTER1CUTOFF", 0.15), ("MPE Timbre", "FILTER1CUTOFF", 0.3), ("MPE Pressure", "OSC2GAIN", 0.3)] + softer_velocity([1, 2])),
    preset("Bright Pluck", "Pluck", "pluck, bright, wide, chords",
           "Two FM voices a few cents apart, left and right, with a snappy filter, for chords; slide sharpens the detune, pressure opens the filter.",
           osc(1, "FM Ratio2 Index1", 0, pan=-0.6), osc(2, "FM Ratio2 Index1", 0, fine=8, pan=0.6), filt(2000, 0.25), env(1, 0.001, 1.0, 0.5, 0.35),
           env(2, 0.001, 0.2, 0.0, 0.2),
           mods=[("Mod Envelope 1", "FILTER1CUTOFF", 0.3), ("MPE Timbre", "OSC2DETUNE", 0.1),
                 ("MPE Pressure", "FILTER1CUTOFF", 0.3)] + softer_velocity([1, 2])),

    # ---- Keys ----
    preset("Electric Piano", "Keys", "keys, electric piano, fm",
           "A mild FM tine over a sine body, bright at the strike; pressure opens the filter, slide brings out the tine.",
           osc(1, "FM Ratio1 Index1", 0), osc(2, "Sine", -6), filt(2000, 0.1), env(1, 0.002, 1.0, 0.5, 0.4),
           env(2, 0.001, 0.25, 0.0, 0.2),
           mods=[("Mod Envelope 1", "FILTER1CUTOFF", 0.15), ("MPE Pressure", "FILTER1CUTOFF", 0.2), ("MPE Timbre", "OSC1GAIN", 0.15)] + softer_velocity([1, 2], 0.35)),
    preset("Soft Keys", "Keys", "keys, soft, mellow",
           "A triangle and a half sine, mellow and round; slide opens the filter.",
           osc(1, "Triangle", 0), osc(2, "Half Sine", -4, semi=12), filt(1500, 0.1), env(1, 0.003, 1.0, 0.65, 0.5),
           mods=[("MPE Timbre", "FILTER1CUTOFF", 0.35), ("MPE Pressure", "OSC2GAIN", 0.25)] + softer_velocity([1, 2], 0.3)),
    preset("Drawbar Organ", "Keys", "keys, organ, rotary",
           "Full drawbars with a flute stop an octave up, swirling as a rotary speaker does; slide speeds the swirl, pressure brings up the flute.",
           osc(1, "Organ 888", 0), osc(2, "Organ Flute", -8, semi=12), filt(3500, 0.1), env(1, 0.005, 0.1, 1.0, 0.06),
           lfo(1, "sine", 6.0, 0.6),
           mods=[("LFO1", "OSC1PAN", 0.3), ("LFO1", "OSC2PAN", -0.3), ("MPE Timbre", "LFO1FREQ", 0.2), ("MPE Pressure", "OSC2GAIN", 0.3)] + softer_velocity([1, 2])),
    preset("Clavi", "Keys", "keys, clav, funky",
           "A pulse with a snapping filter, funky and percussive; slide opens the filter, pressure adds resonance.",
           osc(1, "Pulse 33", 0), filt(2200, 0.3), env(1, 0.001, 1.0, 0.5, 0.1), env(2, 0.001, 0.1, 0.0, 0.1),
           mods=[("Mod Envelope 1", "FILTER1CUTOFF", 0.1), ("MPE Timbre", "FILTER1CUTOFF", 0.25), ("MPE Pressure", "FILTER1RESONANCE", 0.4)] + softer_velocity([1], 0.25)),
    preset("Reed Keys", "Keys", "keys, reed, driven",
           "Seven square harmonics and a rectified sine through a driven filter, like a reed piano; pressure adds drive, slide opens the filter.",
           osc(1, "Square 7 Harmonics", 0), osc(2, "Rectified Sine", -6), filt(1400, 0.2, 2.5), env(1, 0.002, 1.0, 0.55, 0.3),
           mods=[("MPE Pressure", "FILTER1DRIVE", 0.4), ("MPE Timbre", "FILTER1CUTOFF", 0.3)]),
    preset("Toy Piano", "Keys", "keys, toy, bright, short",
           "A bright FM ratio of four, short and tinny like a toy piano; slide opens the filter.",
           osc(1, "FM Ratio4 Index1", 0), osc(2, "Sine", -10, semi=12), filt(4000, 0.1), env(1, 0.001, 1.0, 0.25, 0.3),
           mods=[("MPE Timbre", "FILTER1CUTOFF", 0.3), ("MPE Pressure", "OSC2GAIN", 0.3)] + softer_velocity([1, 2], 0.35)),
    preset("Harmonium", "Keys", "keys, reed, organ",
           "Odd harmonics and an 'er' vowel like a harmonium's reeds; pressure opens the filter, slide brings in the vowel.",
           osc(1, "Odd Harmonics", 0), osc(2, "Vowel Er", -10), filt(1200, 0.15), env(1, 0.05, 0.3, 0.9, 0.3),
           mods=[("MPE Pressure", "FILTER1CUTOFF", 0.3), ("MPE Timbre", "OSC2GAIN", 0.4)]),

    # ---- Bell and Mallet ----
    preset("Tubular Bell", "Bell and Mallet", "bell, long, metallic",
           "Bell partials with an inharmonic FM ring that fades slowly; slide brings up the ring.",
           osc(1, "Bell Partials", 0), osc(2, "FM Ratio5 Index3", -12), NO_FILTER, env(1, 0.001, 1.0, 0.0, 2.5),
           mods=[("MPE Timbre", "OSC2GAIN", 0.35), ("MPE Pressure", "OSC1UNISONDETUNE", 0.2)]),
    preset("Marimba", "Bell and Mallet", "mallet, wood, short",
           "A sine and a triangle with a quiet FM knock an octave up, dry and woody; slide opens the filter, pressure brings up the knock.",
           osc(1, "Sine", 0), osc(2, "Triangle", -8), osc(3, "FM Ratio4 Index1", -12, semi=12), filt(2000, 0.1), env(1, 0.002, 1.0, 0.35, 0.3),
           env(2, 0.001, 0.06, 0.0, 0.05),
           mods=[("Mod Envelope 1", "FILTER1CUTOFF", 0.1), ("MPE Timbre", "FILTER1CUTOFF", 0.25), ("MPE Pressure", "OSC3GAIN", 0.2)] + softer_velocity([1, 2, 3], 0.35)),
    preset("Vibraphone", "Bell and Mallet", "mallet, vibes, tremolo",
           "A sine with a faint second partial and a motor tremolo; pressure deepens the tremolo, slide adds the partial.",
           osc(1, "Sine", 0), osc(2, "Sine", -14, semi=24), NO_FILTER, env(1, 0.001, 1.0, 0.0, 1.2), lfo(1, "sine", 5.0, 0.3),
           mods=[("LFO1", "OSC1GAIN", 0.1), ("MPE Pressure", "LFO1DEPTH", 0.6), ("MPE Timbre", "OSC2GAIN", 0.3)]),
    preset("Glass Mallet", "Bell and Mallet", "mallet, glass, bright",
           "A cubed sine with bell partials, glassy and bright; slide opens the filter.",
           osc(1, "Sine Cubed", 0), osc(2, "Bell Partials", -6, semi=12), filt(3500, 0.2), env(1, 0.001, 1.0, 0.35, 0.6),
           mods=[("MPE Timbre", "FILTER1CUTOFF", 0.3), ("MPE Pressure", "OSC2GAIN", 0.25)] + softer_velocity([1, 2], 0.3)),
    preset("Kalimba", "Bell and Mallet", "mallet, kalimba, thumb piano",
           "A triangle with an FM tine, plucked and short like a thumb piano; pressure opens the filter.",
           osc(1, "Triangle", 0), osc(2, "FM Ratio3 Index2", -8, semi=12), filt(2000, 0.2), env(1, 0.001, 1.0, 0.1, 0.35),
           mods=[("MPE Pressure", "FILTER1CUTOFF", 0.3), ("MPE Timbre", "OSC2GAIN", 0.3)] + softer_velocity([1, 2], 0.35)),
    preset("Steel Drum", "Bell and Mallet", "mallet, steel drum, caribbean",
           "A rich FM tone with a ringing filter, like a steel pan; slide opens the filter, pressure rings the resonance.",
           osc(1, "FM Ratio2 Index4", 0), filt(1800, 0.3), env(1, 0.001, 0.6, 0.0, 0.4), env(2, 0.001, 0.15, 0.0, 0.1),
           mods=[("Mod Envelope 1", "FILTER1CUTOFF", 0.2), ("MPE Timbre", "FILTER1CUTOFF", 0.25), ("MPE Pressure", "FILTER1RESONANCE", 0.4)]),
    preset("Celesta", "Bell and Mallet", "bell, celesta, sweet",
           "A sine with four saw harmonics an octave up, sweet and short; slide brings up the octave.",
           osc(1, "Sine", 0), osc(2, "Saw 4 Harmonics", -10, semi=12), filt(5000, 0.1), env(1, 0.001, 1.0, 0.35, 0.7),
           mods=[("MPE Timbre", "OSC2GAIN", 0.35), ("MPE Pressure", "FILTER1CUTOFF", 0.2)] + softer_velocity([1, 2], 0.3)),

    # ---- Ensemble ----
    preset("String Section", "Ensemble", "strings, ensemble, wide",
           "Six saws spread wide with a gentle attack; pressure adds vibrato, slide opens the filter.",
           osc(1, "Saw", 0, voices=6, detune=0.2, spread=1.0), filt(2000, 0.15), env(1, 0.3, 0.5, 0.9, 0.8),
           lfo(1, "sine", 5.0, 0.0),
           mods=[("LFO1", "OSC1DETUNE", 0.06), ("MPE Pressure", "LFO1DEPTH", 0.6), ("MPE Timbre", "FILTER1CUTOFF", 0.3)]),
    preset("Brass Section", "Ensemble", "brass, section, swell",
           "Saws and a wide pulse with the filter's swell of a brass section; pressure opens the filter, slide adds resonance.",
           osc(1, "Saw", 0, voices=3, detune=0.1, spread=0.6), osc(2, "Pulse 45", -4), filt(650, 0.2, 2.0),
           env(1, 0.03, 0.3, 0.85, 0.3), env(2, 0.08, 0.4, 0.5, 0.3),
           mods=[("Mod Envelope 1", "FILTER1CUTOFF", 0.25), ("MPE Pressure", "FILTER1CUTOFF", 0.35), ("MPE Timbre", "FILTER1RESONANCE", 0.3)]),
    preset("Choir Aah", "Ensemble", "choir, voices, aah",
           "A choir 'ah' in four voices with an 'o' beneath; slide turns it towards 'o', pressure opens the filter.",
           osc(1, "Choir Ah", 0, voices=4, detune=0.12, spread=0.8), osc(2, "Vowel O", -24), osc(3, "Vowel A", -6), filt(2500, 0.1),
           env(1, 0.35, 0.5, 0.9, 0.9),
           mods=[("MPE Timbre", "OSC2GAIN", 0.5), ("MPE Timbre", "OSC1GAIN", -0.1), ("MPE Pressure", "FILTER1CUTOFF", 0.25)]),
    preset("Chamber Strings", "Ensemble", "strings, chamber, soft",
           "Three soft saws and a triangle an octave up, a small string group; slide opens the filter.",
           osc(1, "Soft Saw", 0, voices=3, detune=0.1, spread=0.6), osc(2, "Triangle", -8, semi=12), filt(1500, 0.15),
           env(1, 0.15, 0.4, 0.9, 0.6),
           mods=[("MPE Timbre", "FILTER1CUTOFF", 0.3), ("MPE Pressure", "OSC2GAIN", 0.3)]),
    preset("Horn Swell", "Ensemble", "brass, horns, slow",
           "A saw and a three-harmonic square that swell open slowly like horns; pressure opens them further.",
           osc(1, "Saw", 0), osc(2, "Square 3 Harmonics", -3, semi=-12), filt(400, 0.15, 1.5), env(1, 0.1, 0.3, 0.9, 0.4),
           env(2, 0.5, 0.5, 0.6, 0.4),
           mods=[("Mod Envelope 1", "FILTER1CUTOFF", 0.3), ("MPE Pressure", "FILTER1CUTOFF", 0.3), ("MPE Timbre", "OSC2GAIN", 0.3)]),
    preset("Synth Strings", "Ensemble", "strings, synth, vintage",
           "Four pulses spread wide, a vintage string machine; slide widens the detune, pressure opens the filter.",
           osc(1, "Pulse 40", 0, voices=4, detune=0.15, spread=1.0), filt(1800, 0.1), env(1, 0.2, 0.4, 0.9, 0.7),
           mods=[("MPE Timbre", "OSC1UNISONDETUNE", 0.4), ("MPE Pressure", "FILTER1CUTOFF", 0.3)]),
    preset("Voices Ooh", "Ensemble", "choir, voices, ooh, soft",
           "A soft 'oo' choir that slide turns towards 'o'; pressure opens the filter.",
           osc(1, "Vowel U", 0, voices=2, detune=0.1, spread=0.7), osc(2, "Vowel O", -24, voices=2, detune=0.1, spread=0.7),
           filt(2000, 0.1), env(1, 0.4, 0.5, 0.9, 1.0),
           mods=[("MPE Timbre", "OSC2GAIN", 0.55), ("MPE Pressure", "FILTER1CUTOFF", 0.25)]),

    # ---- Texture and FX ----
    preset("Wind Noise", "Texture and FX", "texture, wind, noise",
           "A dense random-phase stack through a resonant filter that wanders like wind; pressure opens it, slide sets the resonance.",
           osc(1, "Random Phase Saw", 0, voices=8, detune=1.0, spread=1.0), filt(900, 0.6), env(1, 0.4, 0.5, 0.9, 1.2),
           lfo(1, "random", 2.0, 0.8),
           mods=[("LFO1", "FILTER1CUTOFF", 0.12), ("MPE Pressure", "FILTER1CUTOFF", 0.3), ("MPE Timbre", "FILTER1RESONANCE", 0.4)]),
    preset("Sci-Fi Sweep", "Texture and FX", "fx, sweep, sci-fi",
           "A feedback FM saw whose pitch falls in a loop; slide sets the loop's speed, pressure opens the filter.",
           osc(1, "FM Feedback Saw", 0), filt(2500, 0.3), env(1, 0.01, 0.3, 0.9, 0.5), lfo(1, "sawDown", 0.8, 1.0),
           mods=[("LFO1", "OSC1SEMI", 0.25), ("MPE Timbre", "LFO1FREQ", 0.3), ("MPE Pressure", "FILTER1CUTOFF", 0.25)]),
    preset("Metal Drone", "Texture and FX", "texture, drone, metallic",
           "A comb spectrum against bell partials half a semitone apart, ringing in a resonant filter; pressure rings it harder.",
           osc(1, "Bright Comb", 0), osc(2, "Bell Partials", -3, fine=-50), filt(1500, 0.8), env(1, 0.5, 0.6, 0.9, 1.5),
           lfo(1, "sine", 0.1, 0.8),
           mods=[("LFO1", "FILTER1CUTOFF", 0.1), ("MPE Pressure", "FILTER1RESONANCE", 0.2), ("MPE Timbre", "FILTER1CUTOFF", 0.3)]),
    preset("Riser", "Texture and FX", "fx, riser, build",
           "Eight saws whose filter and detune rise over two seconds; slide adds resonance, pressure opens it further.",
           osc(1, "Saw", 0, voices=8, detune=0.1, spread=1.0), filt(250, 0.3), env(1, 0.5, 0.5, 0.9, 0.8),
           env(2, 2.0, 1.0, 1.0, 0.5),
           mods=[("Mod Envelope 1", "FILTER1CUTOFF", 0.5), ("Mod Envelope 1", "OSC1UNISONDETUNE", 0.4),
                 ("MPE Timbre", "FILTER1RESONANCE", 0.4), ("MPE Pressure", "FILTER1CUTOFF", 0.2)]),
    preset("Granular Haze", "Texture and FX", "texture, shimmer, random",
           "Even harmonics scattered in pitch and space by fast random steps; slide sets how fast they scatter.",
           osc(1, "Equal 8 Harmonics", 0, voices=2, detune=0.05, spread=0.8), osc(2, "Sine", -6, semi=19), filt(3000, 0.2),
           env(1, 0.3, 0.5, 0.85, 1.2), lfo(1, "random", 8.0, 1.0), lfo(2, "random", 5.0, 1.0),
           mods=[("LFO1", "OSC1PAN", 0.5), ("LFO2", "OSC1DETUNE", 0.1), ("MPE Timbre", "LFO1FREQ", 0.3),
                 ("MPE Pressure", "FILTER1CUTOFF", 0.3)]),
    preset("Dark Drone", "Texture and FX", "texture, drone, dark, vowel",
           "An 'er' vowel and a choir an octave down, driven through a low resonant filter; pressure opens it, slide adds drive.",
           osc(1, "Vowel Er", 0, voices=3, detune=0.2, spread=0.8), osc(2, "Choir Ah", -4, semi=-12), filt(450, 0.5, 3.0),
           env(1, 0.8, 0.6, 0.9, 1.5), lfo(1, "triangle", 0.2, 0.6),
           mods=[("LFO1", "FILTER1CUTOFF", 0.08), ("MPE Pressure", "FILTER1CUTOFF", 0.3), ("MPE Timbre", "FILTER1DRIVE", 0.4)]),
    preset("Drawn Buzz", "Texture and FX", "texture, custom, drawn, buzz",
           "The drawn cycle buzzing against itself a fifth up, with a stepped filter; slide speeds the steps, pressure opens the filter.",
           osc(1, "Custom", 0), osc(2, "Custom", -4, semi=7), filt(1200, 0.4),
           env(1, 0.01, 0.3, 0.85, 0.4), lfo(1, "square", 4.0, 1.0),
           mods=[("LFO1", "FILTER1CUTOFF", 0.06), ("MPE Timbre", "LFO1FREQ", 0.3), ("MPE Pressure", "FILTER1CUTOFF", 0.3)],
           custom="drawn"),

    # ---- Expressive ----
    preset("Breath Flute", "Expressive", "mpe, flute, breath, woodwind",
           "A sine with odd harmonics that pressure breathes in, like blowing harder; slide adds vibrato.",
           osc(1, "Sine", 0), osc(2, "Odd Harmonics", -20), filt(2500, 0.1), env(1, 0.04, 0.2, 0.9, 0.2),
           lfo(1, "sine", 5.2, 0.0),
           mods=[("MPE Pressure", "OSC2GAIN", 0.5), ("MPE Pressure", "FILTER1CUTOFF", 0.15), ("MPE Timbre", "LFO1DEPTH", 0.7),
                 ("LFO1", "OSC1DETUNE", 0.05), ("LFO1", "OSC2DETUNE", 0.05)]),
    preset("Bowed Cello", "Expressive", "mpe, bowed, strings, cello",
           "Two saws bowed by pressure, which opens the filter and adds drive; slide adds vibrato.",
           osc(1, "Saw", 0, voices=2, detune=0.05, spread=0.3), filt(500, 0.25, 1.5), env(1, 0.08, 0.3, 0.9, 0.4),
           lfo(1, "sine", 5.0, 0.0),
           mods=[("MPE Pressure", "FILTER1CUTOFF", 0.45), ("MPE Pressure", "FILTER1DRIVE", 0.2), ("MPE Timbre", "LFO1DEPTH", 0.7),
                 ("LFO1", "OSC1DETUNE", 0.05)]),
    preset("Slide Vowels", "Expressive", "mpe, vowel, talking, morph",
           "Slide moves the voice from 'a' through 'e' to 'i'; pressure opens the filter.",
           osc(1, "Vowel A", 0), osc(2, "Vowel E", -10), osc(3, "Vowel I", -30), filt(3000, 0.15), env(1, 0.02, 0.2, 0.9, 0.3),
           mods=[("MPE Timbre", "OSC1GAIN", -0.4), ("MPE Timbre", "OSC3GAIN", 0.6), ("MPE Pressure", "FILTER1CUTOFF", 0.25)]),
    preset("Pressure Brass", "Expressive", "mpe, brass, driven",
           "A driven saw whose filter and resonance follow pressure, from muted to blaring; slide adds a fifth above.",
           osc(1, "Saw", 0), osc(2, "Saw", -30, semi=7), filt(350, 0.2, 3.0), env(1, 0.02, 0.3, 0.9, 0.25),
           mods=[("MPE Pressure", "FILTER1CUTOFF", 0.5), ("MPE Pressure", "FILTER1RESONANCE", 0.3), ("MPE Timbre", "OSC2GAIN", 0.5)]),
    preset("Timbre Morph", "Expressive", "mpe, morph, slide",
           "Slide morphs a pure sine into a bright saw of sixteen harmonics; pressure opens the filter.",
           osc(1, "Sine", 0), osc(2, "Saw 16 Harmonics", -36), filt(4000, 0.1), env(1, 0.01, 0.2, 0.9, 0.3),
           mods=[("MPE Timbre", "OSC2GAIN", 0.8), ("MPE Timbre", "OSC1GAIN", -0.2), ("MPE Pressure", "FILTER1CUTOFF", 0.2)]),
    preset("Touch Keys", "Expressive", "mpe, keys, fm, pressure",
           "An electric piano with a sine an octave down that pressure turns into a harder FM bark; slide opens the filter.",
           osc(1, "FM Ratio1 Index1", 0), osc(2, "FM Ratio2 Index4", -30), osc(3, "Sine", -6, semi=-12), filt(1600, 0.15), env(1, 0.002, 1.0, 0.65, 0.4),
           mods=[("MPE Pressure", "OSC2GAIN", 0.6), ("MPE Timbre", "FILTER1CUTOFF", 0.3)] + softer_velocity([1, 2, 3], 0.25)),
    preset("Expressive Pad", "Expressive", "mpe, pad, evolving",
           "A pad in which pressure opens the filter and slide moves from soft saws to hollow fifths.",
           osc(1, "Soft Saw", 0, voices=4, detune=0.2, spread=0.8), osc(2, "Hollow Fifths", -30, voices=2, detune=0.1, spread=0.8),
           filt(600, 0.2), env(1, 0.5, 0.5, 0.9, 1.2),
           mods=[("MPE Pressure", "FILTER1CUTOFF", 0.4), ("MPE Timbre", "OSC2GAIN", 0.6), ("MPE Timbre", "OSC1GAIN", -0.15)]),
]
