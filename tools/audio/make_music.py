#!/usr/bin/python3
"""QUILLMERE music generator: composes, renders and encodes both loops.

    Celestial_Wanderer.mp3  title theme, 80 BPM, A minor, 20 bars = 60.0 s
                            intro / A / A' / B / A'' (calm, mysterious)
    Clash_of_Titans.mp3     battle theme, 140 BPM, D minor, 32 bars = 54.857 s
                            intro / A / B / bridge / A' (driving)
    Crypt_Door.mp3          first level, 92 BPM, E minor, 16 bars (harp and flute, light drums)
    Narrow_Ways.mp3         second level, 108 BPM, G minor, 16 bars (staccato strings, toms)
    Ring_Of_Graves.mp3      third level, 124 BPM, C minor, 16 bars (choir, taiko, brass)

Both are stereo, 44100 Hz. The last bar's release and reverb tail are folded
back onto bar 1 and all mastering is circular, so the loop has no seam. The
MP3s are CBR 192 kbit/s MPEG-1 Layer III with the LAME info header (encoder
delay/padding) so gapless decoders can loop them sample-exactly.

Run:  /usr/bin/python3 tools/audio/make_music.py [OUT_DIR] [--wav-dir DIR]
      (default OUT_DIR is Assets/Music next to tools/). Needs lame on PATH.
      Fixed seeds: the output is identical on every run.
"""
import os
import subprocess
import sys
import tempfile

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import dsp  # noqa: E402
import instruments as ins  # noqa: E402
from dsp import SR  # noqa: E402

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), '..', '..'))


# ==========================================================================
# Celestial Wanderer
# ==========================================================================
def celestial_wanderer():
    bars = 20
    s = ins.Song(bpm=80, bars=bars, seed=20240611, tail=9.0)

    # chords: bar -> list of (beat, beats, bass, pad notes)
    AM9 = (45, [57, 60, 64, 67, 71])
    FMAJ9 = (41, [53, 57, 60, 64, 67])
    C_G = (43, [55, 59, 60, 64])
    ESUS = (40, [52, 57, 59, 64])
    EMAJ = (40, [52, 56, 59, 64])
    DM9 = (38, [53, 57, 60, 64])
    CMAJ7 = (36, [55, 59, 60, 64])
    G6 = (43, [55, 59, 62, 64])
    BBMAJ7 = (34, [53, 57, 62, 64])
    F_A = (45, [53, 57, 60, 64])
    E7SUS = (40, [52, 57, 59, 62])
    E7 = (40, [52, 56, 59, 62])
    E7B9 = (40, [56, 59, 62, 65])

    def whole(c):
        return [(0, 4, c)]

    def split(a, b):
        return [(0, 2, a), (2, 2, b)]

    chords = {
        1: whole(AM9), 2: whole(FMAJ9), 3: whole(C_G), 4: split(ESUS, EMAJ),
        5: whole(AM9), 6: whole(FMAJ9), 7: whole(DM9), 8: split(ESUS, EMAJ),
        9: whole(AM9), 10: whole(FMAJ9), 11: whole(CMAJ7), 12: whole(G6),
        13: whole(BBMAJ7), 14: whole(F_A), 15: whole(DM9), 16: split(E7SUS, E7),
        17: whole(AM9), 18: whole(FMAJ9), 19: whole(DM9), 20: split(E7SUS, E7B9),
    }

    # --- pads: always there, a bit brighter as the piece opens up
    for bar, lst in chords.items():
        bright = 0.25 if bar <= 4 else (0.4 if bar < 13 else 0.55)
        for beat, dur, (bass, notes) in lst:
            for m in notes:
                s.note(ins.pad, s.pos(bar, beat), dur + 0.3, m, vel=0.5, gain=0.185,
                       send=0.7, bright=bright, attack=0.9, release=2.0, humanize=0)

    # --- bass
    for bar, lst in chords.items():
        for beat, dur, (bass, notes) in lst:
            if bar <= 4:
                s.note(ins.bass_soft, s.pos(bar, beat), dur, bass, vel=0.6, gain=0.3, send=0.1)
            elif 13 <= bar <= 16 and dur == 4:
                # B section walks: root, then fifth
                s.note(ins.bass_soft, s.pos(bar, 0), 2, bass, vel=0.9, gain=0.32, send=0.1)
                s.note(ins.bass_soft, s.pos(bar, 2), 1.5, bass + 7, vel=0.8, gain=0.32, send=0.1)
                s.note(ins.bass_soft, s.pos(bar, 3.5), 0.5, bass + 12, vel=0.6, gain=0.32, send=0.1)
            else:
                s.note(ins.bass_soft, s.pos(bar, beat), dur - 0.1, bass, vel=0.9, gain=0.32, send=0.1)
                if dur == 4 and bar not in (20,):
                    s.note(ins.bass_soft, s.pos(bar, 3.5), 0.4, bass + 12, vel=0.5, gain=0.27, send=0.1)

    # --- harp arpeggios
    for bar, lst in chords.items():
        if 13 <= bar <= 16:
            # slower, lower broken chords under the choir
            for beat, dur, (bass, notes) in lst:
                tones = [bass + 12] + notes[:3]
                for i in range(int(dur)):
                    s.note(ins.harp, s.pos(bar, beat + i), 1, tones[i % len(tones)], vel=0.7,
                           gain=0.6, pan=-0.35, send=0.5, decay=2.2)
            continue
        fast = bar >= 17 and bar <= 19
        for beat, dur, (bass, notes) in lst:
            tones = sorted(set(notes)) + [notes[0] + 12, notes[1] + 12]
            if fast:
                tones = tones + [t + 12 for t in notes[2:4]]
                pattern = list(range(len(tones))) + list(range(len(tones) - 2, 0, -1))
                step = 0.5 if dur == 2 else 0.25
            else:
                pattern = [0, 1, 2, 3, 4, 3, 2, 1]
                step = 0.5
            count = int(round(dur / step))
            for i in range(count):
                m = tones[pattern[i % len(pattern)] % len(tones)]
                vel = (0.85 if i % 4 == 0 else 0.6) * (0.7 if bar <= 4 else 1.0)
                s.note(ins.harp, s.pos(bar, beat + i * step), step, m + 12, vel=vel,
                       gain=0.45, pan=0.3 * np.sin(i * 0.7), send=0.45, echo=0.0,
                       decay=1.5, tail=2.5)

    # --- flute melody
    mel = {
        5: [(0, 1, 69), (1, 1, 76), (2, 1.5, 74), (3.5, 0.5, 72)],
        6: [(0, 1.5, 72), (1.5, 0.5, 71), (2, 2, 69)],
        7: [(0, 1, 74), (1, 1, 77), (2, 1.5, 76), (3.5, 0.5, 74)],
        8: [(0, 2, 71), (2, 1, 69), (3, 1, 68)],
        9: [(0, 1, 69), (1, 1, 76), (2, 1, 79), (3, 1, 76)],
        10: [(0, 1.5, 76), (1.5, 0.5, 74), (2, 1, 72), (3, 1, 74)],
        11: [(0, 2, 79), (2, 1, 76), (3, 1, 72)],
        12: [(0, 3, 74), (3, 1, 71)],
        13: [(0, 3, 76), (3, 1, 74)],
        14: [(0, 2, 72), (2, 1, 69), (3, 1, 72)],
        15: [(0, 2, 77), (2, 1, 76), (3, 1, 74)],
        16: [(0, 1.5, 76), (1.5, 0.5, 74), (2, 1, 71), (3, 1, 68)],
        17: [(0, 1, 81), (1, 1, 88), (2, 1.5, 86), (3.5, 0.5, 84)],
        18: [(0, 1.5, 84), (1.5, 0.5, 83), (2, 2, 81)],
        19: [(0, 1, 74), (1, 1, 77), (2, 1.5, 76), (3.5, 0.5, 74)],
        20: [(0, 1, 71), (1, 1, 72), (2, 2, 71)],
    }
    for bar, notes in mel.items():
        for beat, dur, m in notes:
            vel = 0.85 if beat == 0 else 0.75
            if bar >= 17 and bar <= 18:
                m_ = m - 12  # flute stays in its sweet range, bells carry the octave
                s.note(ins.flute, s.pos(bar, beat), dur * 0.95, m_, vel=vel, gain=0.5,
                       pan=0.1, send=0.35, echo=0.25)
                s.note(ins.bell, s.pos(bar, beat), dur, m, vel=0.6, gain=0.22, pan=-0.2,
                       send=0.5, decay=1.6)
            else:
                s.note(ins.flute, s.pos(bar, beat), dur * 0.95, m, vel=vel, gain=0.5,
                       pan=0.1, send=0.35, echo=0.25)

    # --- bells: sparse motif in the intro, answers in A', counter line in B
    bells = {
        1: [(2, 2, 88)], 2: [(2, 2, 84)], 3: [(2, 1, 83), (3, 1, 79)], 4: [(2, 2, 80)],
        9: [(2.5, 0.5, 88), (3, 1, 84)], 10: [(2.5, 0.5, 84), (3, 1, 88)],
        11: [(2.5, 0.5, 91), (3, 1, 88)], 12: [(1, 1, 86), (2, 2, 83)],
        13: [(0, 2, 93), (2, 2, 91)], 14: [(0, 2, 88), (2, 2, 84)],
        15: [(0, 2, 89), (2, 2, 88)], 16: [(0, 2, 86), (2, 2, 83)],
        19: [(2.5, 0.5, 86), (3, 1, 89)], 20: [(2, 2, 92)],
    }
    for bar, notes in bells.items():
        for beat, dur, m in notes:
            s.note(ins.bell, s.pos(bar, beat), dur, m, vel=0.5, gain=0.2,
                   pan=-0.4 if m % 2 else 0.4, send=0.6, echo=0.3, decay=2.0)

    # --- choir "oo" under the B section and the return
    for bar in list(range(13, 17)) + [17, 18]:
        for beat, dur, (bass, notes) in chords[bar]:
            for m in notes[:4]:
                s.note(ins.choir, s.pos(bar, beat), dur + 0.2, m + 12 if m < 60 else m,
                       vel=0.6, gain=0.22, send=0.8, vowel='u' if bar < 17 else 'o',
                       attack=0.6, release=1.6, humanize=0)

    # --- percussion
    for bar in range(5, 21):
        if bar <= 8:
            s.hit(ins.frame_drum, s.pos(bar, 0), vel=0.7, gain=0.45, send=0.3)
        elif bar <= 12 or 17 <= bar <= 19:
            for b, v in [(0, 0.9), (1.5, 0.5), (2, 0.7), (3.5, 0.4)]:
                s.hit(ins.frame_drum, s.pos(bar, b), vel=v, gain=0.45, send=0.3)
            for i in range(8):
                v = 0.55 if i % 2 else 0.35
                s.hit(ins.shaker, s.pos(bar, i * 0.5), vel=v, gain=0.4, pan=0.35, send=0.2)
        elif bar <= 16:
            for b, v in [(0, 0.8), (2.5, 0.5)]:
                s.hit(ins.frame_drum, s.pos(bar, b), vel=v, gain=0.45, send=0.3)
            s.hit(ins.rim, s.pos(bar, 3), vel=0.4, gain=0.6, pan=-0.3, send=0.4)
            for i in range(4):
                s.hit(ins.shaker, s.pos(bar, i + 0.5), vel=0.4, gain=0.36, pan=0.35, send=0.2)
        else:  # bar 20: just a soft downbeat, then air for the loop
            s.hit(ins.frame_drum, s.pos(bar, 0), vel=0.6, gain=0.45, send=0.3)
    # wind chimes marking the section changes
    for bar in (1, 9, 13, 17):
        for i, m in enumerate([93, 88, 96, 91, 98]):
            s.put(ins.chime(float(dsp.midi_hz(m)), s.rng, 0.25), s.pos(bar, 0) + i * 0.17,
                  gain=0.3, pan=-0.6 + 0.3 * i, send=0.7)

    mix = s.render(rt60=3.4, ir_len=4.5, echo_beats=0.75, echo_fb=0.38, verb_gain=1.0,
                   predelay=0.03, damp_hi=0.4)

    # air: a breathing wind bed, made periodic over the loop so it joins cleanly
    n = len(mix)
    rng = np.random.default_rng(77)
    wind = np.stack([rng.standard_normal(n), rng.standard_normal(n)], axis=1)
    wind = dsp.fft_filter(wind, lambda f: dsp.bp_resp(250, 1400, 1)(f) * dsp.peak_resp(700, 2, 6)(f),
                          pad=False)
    t = np.arange(n) / n
    swell = 0.55 + 0.45 * np.sin(2 * np.pi * (5 * t) + 0.3) * np.sin(2 * np.pi * 2 * t + 1.0)
    wind *= swell[:, None]
    mix += wind / dsp.rms(wind) * dsp.rms(mix) * 0.06
    return mix, s


# ==========================================================================
# Clash of Titans
# ==========================================================================
def harmony_below(m, chord_pcs):
    """Second brass voice: the nearest chord tone at least a minor third under m."""
    x = m - 3
    while x % 12 not in chord_pcs:
        x -= 1
    return x


def clash_of_titans():
    bars = 32
    s = ins.Song(bpm=140, bars=bars, seed=19820707, tail=6.0)

    # chord: (root pitch class, minor?)
    CH = {'Dm': (2, True), 'Bb': (10, False), 'C': (0, False), 'Gm': (7, True),
          'A': (9, False), 'Am': (9, True), 'F': (5, False), 'Eb': (3, False)}
    prog = (['Dm', 'Dm', 'Bb', 'C'] +
            ['Dm', 'Bb', 'C', 'Dm', 'Dm', 'Bb', 'Gm', 'A'] +
            ['Bb', 'C', 'Am', 'Dm', 'Gm', 'C', 'F', 'A'] +
            ['Bb', 'Gm', 'Eb', 'A'] +
            ['Dm', 'Bb', 'C', 'Dm', 'Dm', 'Bb', 'Gm', 'A'])
    assert len(prog) == bars

    def section(bar):
        if bar <= 4:
            return 'intro'
        if bar <= 12:
            return 'A'
        if bar <= 20:
            return 'B'
        if bar <= 24:
            return 'bridge'
        return 'A2'

    def bass_root(pc):
        return 33 + ((pc - 9) % 12)  # A1 .. G#2

    def ost_root(pc):
        return 50 + ((pc - 2) % 12)  # D3 .. C#4

    def triad(pc, minor, base=55):
        r = base + ((pc - base) % 12)
        return [r, r + (3 if minor else 4), r + 7]

    # --- string ostinato, 16ths, the engine of the piece
    for bar in range(1, bars + 1):
        pc, minor = CH[prog[bar - 1]]
        r = ost_root(pc)
        th = 3 if minor else 4
        pat = [0, 0, 12, 0, 7, 0, 12, 0, 0, 0, 12, 0, th, 0, 7, 0]
        sec = section(bar)
        if sec == 'bridge':
            pat = [0, 0, 0, 0, 12, 0, 0, 0, 0, 0, 0, 0, 12, 0, 7, 0]
        for i, off in enumerate(pat):
            acc = 1.0 if i % 4 == 0 else (0.75 if i % 2 == 0 else 0.6)
            if sec == 'intro':
                acc *= 0.55 + 0.12 * (bar - 1) + 0.02 * i / 4
            if sec == 'bridge':
                acc *= 0.7
            s.note(ins.strings_stac, s.pos(bar, i * 0.25), 0.18, r + off, vel=acc,
                   gain=0.52, pan=-0.35, send=0.2, humanize=0.002)
            # an octave-up second desk from A onward
            if sec in ('A', 'B', 'A2'):
                s.note(ins.strings_stac, s.pos(bar, i * 0.25), 0.16, r + off + 12, vel=acc * 0.7,
                       gain=0.28, pan=0.4, send=0.2, humanize=0.002)

    # --- bass
    for bar in range(1, bars + 1):
        pc, minor = CH[prog[bar - 1]]
        r = bass_root(pc)
        sec = section(bar)
        if sec == 'intro':
            if bar <= 2:
                s.note(ins.bass_drive, s.pos(bar, 0), 3.8, r, vel=0.7, gain=0.25)
            else:
                for i in range(8):
                    s.note(ins.bass_drive, s.pos(bar, i * 0.5), 0.4, r, vel=0.8, gain=0.25)
        elif sec == 'bridge':
            s.note(ins.bass_drive, s.pos(bar, 0), 1.8, r, vel=0.9, gain=0.28)
            s.note(ins.bass_drive, s.pos(bar, 2), 0.9, r, vel=0.8, gain=0.28)
            s.note(ins.bass_drive, s.pos(bar, 3), 0.9, r + 12 if bar == 24 else r, vel=0.8, gain=0.28)
        else:
            line = [0, 0, 12, 0, 0, 0, 7, 12] if bar % 2 == 0 else [0, 0, 0, 12, 0, 0, 0, 7]
            for i, off in enumerate(line):
                vel = 1.0 if i % 2 == 0 else 0.8
                s.note(ins.bass_drive, s.pos(bar, i * 0.5), 0.42, r + off, vel=vel, gain=0.26)

    # --- brass lead
    A_MEL = {
        0: [(0, 1.5, 74), (1.5, 0.5, 76), (2, 1, 77), (3, 1, 81)],
        1: [(0, 1.5, 77), (1.5, 0.5, 76), (2, 2, 74)],
        2: [(0, 1, 76), (1, 1, 79), (2, 1.5, 76), (3.5, 0.5, 72)],
        3: [(0, 3, 74), (3, 0.5, 72), (3.5, 0.5, 74)],
        4: [(0, 1.5, 69), (1.5, 0.5, 74), (2, 1, 77), (3, 1, 76)],
        5: [(0, 1.5, 74), (1.5, 0.5, 77), (2, 1, 79), (3, 1, 77)],
        6: [(0, 1.5, 79), (1.5, 0.5, 77), (2, 1, 74), (3, 1, 70)],
        7: [(0, 2, 73), (2, 1, 76), (3, 1, 69)],
    }
    B_MEL = {
        0: [(0, 2, 77), (2, 2, 74)],
        1: [(0, 2, 76), (2, 1, 79), (3, 1, 76)],
        2: [(0, 2, 76), (2, 2, 72)],
        3: [(0, 1, 74), (1, 1, 77), (2, 2, 81)],
        4: [(0, 2, 82), (2, 1, 81), (3, 1, 79)],
        5: [(0, 2, 79), (2, 1, 76), (3, 1, 72)],
        6: [(0, 2, 77), (2, 1, 81), (3, 1, 79)],
        7: [(0, 2, 76), (2, 2, 73)],
    }
    for bar in range(5, 13):
        for beat, dur, m in A_MEL[bar - 5]:
            s.note(ins.brass, s.pos(bar, beat), dur * 0.92, m, vel=0.9, gain=0.8, pan=0.05,
                   send=0.3)
    for bar in range(13, 21):
        for beat, dur, m in B_MEL[bar - 13]:
            # horns: a softer, rounder colour for the answer section
            s.note(ins.brass, s.pos(bar, beat), dur * 0.95, m, vel=0.8, gain=0.75, pan=-0.1,
                   send=0.4, bright=0.7, attack=0.06)
            s.note(ins.strings_stac, s.pos(bar, beat), dur * 0.9, m + 12, vel=0.5,
                   gain=0.2, pan=0.45, send=0.5, release=0.3)
    for bar in range(25, 33):
        pc, minor = CH[prog[bar - 1]]
        pcs = {pc % 12, (pc + (3 if minor else 4)) % 12, (pc + 7) % 12}
        for beat, dur, m in A_MEL[bar - 25]:
            s.note(ins.brass, s.pos(bar, beat), dur * 0.92, m, vel=1.0, gain=0.75, pan=0.15,
                   send=0.3)
            s.note(ins.brass, s.pos(bar, beat), dur * 0.92, harmony_below(m, pcs), vel=0.85, gain=0.55,
                   pan=-0.25, send=0.3, bright=0.8)
            s.note(ins.bell, s.pos(bar, beat), dur, m + 12, vel=0.5, gain=0.08, pan=0.3,
                   send=0.4, decay=0.8)

    # --- bridge: low brass motif, choir above
    LOW = {
        21: [(0, 1.5, 50), (1.5, 0.5, 53), (2, 2, 58)],
        22: [(0, 1.5, 55), (1.5, 0.5, 58), (2, 2, 62)],
        23: [(0, 1.5, 58), (1.5, 0.5, 55), (2, 2, 51)],
        24: [(0, 2, 57), (2, 1, 61), (3, 1, 64)],
    }
    for bar, notes in LOW.items():
        for beat, dur, m in notes:
            s.note(ins.brass, s.pos(bar, beat), dur * 0.95, m, vel=1.0, gain=0.8, pan=-0.05,
                   send=0.4, bright=0.6, attack=0.05)

    # --- choir: B section and bridge, plus stabs of "ah" in A'
    for bar in range(13, 25):
        pc, minor = CH[prog[bar - 1]]
        for m in triad(pc, minor, 60):
            s.note(ins.choir, s.pos(bar, 0), 3.9, m, vel=0.8 if bar > 20 else 0.6,
                   gain=0.28, send=0.6, vowel='a', attack=0.3, release=0.8, humanize=0)
        if bar > 20:
            r = triad(pc, minor, 48)[0]
            s.note(ins.choir, s.pos(bar, 0), 3.9, r, vel=0.7, gain=0.28, send=0.6,
                   vowel='o', attack=0.3, release=0.8, humanize=0)

    # --- brass chord stabs in A / A' and a low pad everywhere
    for bar in range(1, bars + 1):
        pc, minor = CH[prog[bar - 1]]
        sec = section(bar)
        chord = triad(pc, minor, 55)
        if sec in ('A', 'A2'):
            hits = [(0, 0.5), (2.5, 0.5)] if sec == 'A2' else [(0, 0.6)]
            for beat, dur in hits:
                for m in chord:
                    s.note(ins.brass, s.pos(bar, beat), dur, m - 12 if m > 60 else m, vel=0.9,
                           gain=0.25, pan=-0.3, send=0.25, bright=0.9, voices=2)
        for m in triad(pc, minor, 50):
            s.note(ins.pad, s.pos(bar, 0), 3.9, m, vel=0.4, gain=0.17, send=0.4, bright=0.2,
                   attack=0.3, release=0.6, humanize=0)

    # --- drums
    for bar in range(1, bars + 1):
        sec = section(bar)
        if sec == 'intro':
            for b, v in [(0, 1.0), (1.5, 0.6), (2, 0.85), (3, 0.6), (3.5, 0.7)]:
                s.hit(ins.taiko, s.pos(bar, b), vel=v, gain=0.6, send=0.35)
            if bar == 1:
                s.hit(ins.crash, s.pos(bar, 0), vel=0.8, gain=0.65, send=0.3, pan=0.3)
            if bar >= 3:
                for i in range(8):
                    s.hit(ins.hat, s.pos(bar, i * 0.5), vel=0.5 if i % 2 else 0.35,
                          gain=0.6, pan=0.3)
            if bar == 4:
                for i in range(8):
                    s.hit(ins.snare, s.pos(bar, 2 + i * 0.25), vel=0.35 + 0.08 * i,
                          gain=0.8, send=0.2)
            continue
        if sec == 'bridge':
            s.hit(ins.kick, s.pos(bar, 0), vel=1.0, gain=0.48)
            s.hit(ins.taiko, s.pos(bar, 0), vel=1.0, gain=0.55, send=0.4)
            s.hit(ins.taiko, s.pos(bar, 2), vel=0.8, gain=0.55, send=0.4, freq=55)
            s.hit(ins.taiko, s.pos(bar, 3.5), vel=0.6, gain=0.5, send=0.4, freq=70)
            if bar < 24:
                s.hit(ins.snare, s.pos(bar, 2), vel=0.9, gain=0.9, send=0.35)
                for i in range(4):
                    s.hit(ins.hat, s.pos(bar, i + 0.5), vel=0.35, gain=0.55, pan=0.3)
            else:  # roll into the return
                for i in range(24):
                    b = i * (4.0 / 24)
                    s.hit(ins.snare, s.pos(bar, b), vel=0.25 + 0.7 * i / 23, gain=0.8,
                          send=0.25, humanize=0.001)
            continue
        # A, B, A'
        kicks = [0, 1.5, 2, 3.5] if sec != 'B' else [0, 0.75, 2, 2.5]
        for b in kicks:
            s.hit(ins.kick, s.pos(bar, b), vel=1.0 if b in (0, 2) else 0.8, gain=0.48)
        for b in (1, 3):
            s.hit(ins.snare, s.pos(bar, b), vel=0.95, gain=0.9, send=0.25)
        hat_step = 0.25 if sec == 'B' else 0.5
        for i in range(int(4 / hat_step)):
            b = i * hat_step
            if b == 3.5 and bar % 2 == 0 and sec != 'B':
                s.hit(ins.hat, s.pos(bar, b), vel=0.5, gain=0.6, pan=0.3, open_=True)
                continue
            v = 0.55 if (b * 2) % 2 == 1 else 0.4
            if hat_step == 0.25 and (b * 4) % 2 == 1:
                v = 0.25
            s.hit(ins.hat, s.pos(bar, b), vel=v, gain=0.6, pan=0.3)
        if bar in (5, 9, 13, 17, 25, 29):
            s.hit(ins.crash, s.pos(bar, 0), vel=0.9, gain=0.65, send=0.3, pan=-0.3)
        # tom fills at phrase ends
        if bar in (12, 16, 20, 28, 32):
            fills = [(2, 196), (2.25, 196), (2.5, 147), (2.75, 147), (3, 110), (3.25, 110),
                     (3.5, 82), (3.75, 82)]
            for b, f in fills:
                s.hit(ins.tom, s.pos(bar, b), vel=0.85, gain=0.6, send=0.25, freq=f,
                      pan=(f - 140) / 200.0)
        if sec == 'B':
            s.hit(ins.taiko, s.pos(bar, 0), vel=0.7, gain=0.4, send=0.4)

    mix = s.render(rt60=1.9, ir_len=2.8, verb_gain=1.0, predelay=0.015, damp_hi=0.5)
    return mix, s


# ==========================================================================
# The levels before the hall: one shape, three colours
# ==========================================================================
def level_loop(bpm, seed, progression, lead, rhythm, choir_bars=(), brass_bars=()):
    """A 16-bar loop over `progression` (one (bass, chord) per bar): pads and bass under it,
    arpeggios in the lead instrument, a melody drawn from the chord tones with the song's own
    seed, and drums by `rhythm` ('soft', 'toms' or 'taiko')."""
    bars = len(progression)
    s = ins.Song(bpm=bpm, bars=bars, seed=seed, tail=6.0)
    rng = np.random.default_rng(seed)
    for bar, (bass, notes) in enumerate(progression, start=1):
        for m in notes:
            s.note(ins.pad, s.pos(bar, 0), 4.3, m, vel=0.45, gain=0.16, send=0.7, bright=0.35,
                   attack=0.6, release=1.5, humanize=0)
        s.note(ins.bass_soft, s.pos(bar, 0), 1.8, bass, vel=0.9, gain=0.32, send=0.1)
        s.note(ins.bass_soft, s.pos(bar, 2), 1.4, bass + (7 if bar % 2 else 12), vel=0.75, gain=0.3, send=0.1)
        s.note(ins.bass_soft, s.pos(bar, 3.5), 0.45, bass + 12, vel=0.55, gain=0.26, send=0.1)
        tones = sorted(notes) + [notes[0] + 12]
        for i in range(8):
            m = tones[[0, 2, 1, 3, 2, 4, 3, 1][i] % len(tones)] + 12
            if lead == 'harp':
                s.note(ins.harp, s.pos(bar, i * 0.5), 0.5, m, vel=0.8 if i % 4 == 0 else 0.55, gain=0.42,
                       pan=0.3 * np.sin(i * 0.8), send=0.45, decay=1.4, tail=2.0)
            else:
                s.note(ins.strings_stac, s.pos(bar, i * 0.5), 0.4, m - 12, vel=0.8 if i % 2 == 0 else 0.55,
                       gain=0.34, pan=-0.25 if i % 2 else 0.25, send=0.3)
        # the melody: a walk over the chord's tones, resting on the bar's last beat every other bar
        if bar > 2:
            beat = 0.0
            choices = [m + 12 for m in notes] + [notes[0] + 24]
            while beat < (3.0 if bar % 2 == 0 else 4.0):
                dur = float(rng.choice([0.5, 1.0, 1.0, 1.5]))
                dur = min(dur, 4.0 - beat)
                m = int(choices[int(rng.integers(len(choices)))])
                instrument = ins.flute if lead == 'harp' else ins.brass if bar in brass_bars else ins.flute
                s.note(instrument, s.pos(bar, beat), dur * 0.92, m, vel=0.8 if beat == 0 else 0.7,
                       gain=0.42 if instrument is ins.flute else 0.2, pan=0.1, send=0.35, echo=0.2)
                beat += dur
        if bar in choir_bars:
            for m in notes[:3]:
                s.note(ins.choir, s.pos(bar, 0), 4.2, m + 12 if m < 60 else m, vel=0.55, gain=0.2,
                       send=0.8, vowel='o', attack=0.5, release=1.4, humanize=0)
        # drums
        if rhythm == 'soft':
            for b, v in [(0, 0.8), (1.5, 0.45), (2, 0.65), (3.5, 0.4)]:
                s.hit(ins.frame_drum, s.pos(bar, b), vel=v, gain=0.42, send=0.3)
            for i in range(8):
                s.hit(ins.shaker, s.pos(bar, i * 0.5), vel=0.5 if i % 2 else 0.3, gain=0.34, pan=0.35, send=0.2)
        elif rhythm == 'toms':
            s.hit(ins.kick, s.pos(bar, 0), vel=0.9, gain=0.5, send=0.1)
            s.hit(ins.kick, s.pos(bar, 2.5), vel=0.7, gain=0.45, send=0.1)
            s.hit(ins.snare, s.pos(bar, 1), vel=0.6, gain=0.35, send=0.25)
            s.hit(ins.snare, s.pos(bar, 3), vel=0.7, gain=0.35, send=0.25)
            for i in range(8):
                s.hit(ins.hat, s.pos(bar, i * 0.5), vel=0.5 if i % 2 else 0.3, gain=0.3, pan=0.3, send=0.1)
            if bar % 4 == 0:
                for i, f in enumerate((180, 150, 120, 95)):
                    s.hit(ins.tom, s.pos(bar, 3 + i * 0.25), vel=0.7, gain=0.4, send=0.2, freq=f)
        else:
            for b, v in [(0, 1.0), (1.5, 0.6), (2, 0.8), (3, 0.6), (3.5, 0.7)]:
                s.hit(ins.taiko, s.pos(bar, b), vel=v, gain=0.45, send=0.35)
            for i in range(8):
                s.hit(ins.hat, s.pos(bar, i * 0.5), vel=0.45 if i % 2 else 0.25, gain=0.28, pan=-0.3, send=0.1)
    mix = s.render(rt60=2.4, ir_len=3.2, echo_beats=0.75, echo_fb=0.3, verb_gain=0.9,
                   predelay=0.02, damp_hi=0.45)
    return mix, s


def crypt_door():
    EM = (40, [52, 55, 59, 62])
    CMAJ = (36, [52, 55, 60, 64])
    AM = (45, [57, 60, 64, 67])
    BSUS = (47, [54, 59, 62, 66])
    D = (38, [54, 57, 62, 66])
    G = (43, [55, 59, 62, 67])
    prog = [EM, CMAJ, AM, BSUS, EM, CMAJ, D, BSUS, G, D, CMAJ, BSUS, EM, AM, CMAJ, BSUS]
    return level_loop(92, 3101, prog, 'harp', 'soft')


def narrow_ways():
    GM = (43, [55, 58, 62, 65])
    EB = (39, [55, 58, 63, 67])
    CM = (36, [55, 60, 63, 67])
    D7 = (38, [54, 57, 60, 62])
    BB = (46, [53, 58, 62, 65])
    F = (41, [53, 57, 60, 65])
    prog = [GM, EB, CM, D7, GM, EB, BB, F, CM, GM, EB, D7, GM, CM, EB, D7]
    return level_loop(108, 3202, prog, 'strings', 'toms', brass_bars=(9, 10, 11, 12))


def ring_of_graves():
    CM = (36, [55, 60, 63, 67])
    AB = (44, [56, 60, 63, 68])
    FM = (41, [56, 60, 65, 68])
    G7 = (43, [55, 59, 62, 65])
    EB = (39, [55, 58, 63, 67])
    BB = (46, [53, 58, 62, 65])
    prog = [CM, AB, FM, G7, CM, AB, EB, BB, FM, CM, AB, G7, CM, FM, AB, G7]
    return level_loop(124, 3303, prog, 'strings', 'taiko', choir_bars=tuple(range(9, 17)),
                      brass_bars=(5, 6, 7, 8, 13, 14, 15, 16))


# ==========================================================================
def master_loop(mix, target_rms_db=-12.0, ceiling_db=-1.0):
    """Circular EQ + loudness for a looping buffer."""
    # clean the sub-bass rumble and give a little air; circular so it loops
    def eq(f):
        return (dsp.hp_resp(32, 2)(f) * dsp.peak_resp(70, 0.8, -1.5)(f)
                * dsp.peak_resp(3500, 0.6, 3.0)(f) * dsp.peak_resp(10000, 0.7, 1.5)(f))
    mix = dsp.fft_filter(mix, eq, pad=False)
    return dsp.master(mix, target_rms_db=target_rms_db, ceiling_db=ceiling_db, circular=True,
                      drive=1.15, release=0.12)


def encode_mp3(wav_path, mp3_path):
    # CBR 192k, joint stereo, fixed quality; no ID3 tags, so output depends on the
    # audio only. The LAME/Info header is kept: it carries delay/padding for gapless
    # playback.
    subprocess.run(['lame', '--quiet', '--noreplaygain', '-b', '192', '--cbr', '-q', '2',
                    '-m', 'j', wav_path, mp3_path], check=True)


PIECES = {
    'Celestial_Wanderer': celestial_wanderer,
    'Clash_of_Titans': clash_of_titans,
    'Crypt_Door': crypt_door,
    'Narrow_Ways': narrow_ways,
    'Ring_Of_Graves': ring_of_graves,
}


def main():
    args = sys.argv[1:]
    wav_dir = None
    if '--wav-dir' in args:
        i = args.index('--wav-dir')
        wav_dir = args[i + 1]
        del args[i:i + 2]
    out_dir = args[0] if args else os.path.join(ROOT, 'Assets', 'Music')
    only = args[1:]
    os.makedirs(out_dir, exist_ok=True)
    with tempfile.TemporaryDirectory() as tmp:
        for name, fn in PIECES.items():
            if only and name not in only:
                continue
            mix, song = fn()
            if os.environ.get('QM_BALANCE'):
                for k, v in song.balance().items():
                    print('    %-14s %6.1f dB' % (k, v))
            y = master_loop(mix)
            wav = os.path.join(wav_dir or tmp, name + '.wav')
            if wav_dir:
                os.makedirs(wav_dir, exist_ok=True)
            dsp.write_wav(wav, y)
            mp3 = os.path.join(out_dir, name + '.mp3')
            encode_mp3(wav, mp3)
            print('%-20s %.3f s  %d samples  peak %.2f dBFS  rms %.2f dBFS' % (
                name + '.mp3', len(y) / SR, len(y), dsp.db(dsp.peak(y)), dsp.db(dsp.rms(y))))


if __name__ == '__main__':
    main()
