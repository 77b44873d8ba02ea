#!/usr/bin/python3
"""QUILLMERE sound effects generator.

Makes every effect in Assets/Sounds from scratch (noise, oscillators, simple
modal and formant models), mono 16-bit PCM at 44100 Hz:

    sword_hit.wav    a skeleton's blade biting into the player (flesh + bone)
    player_hit.wav   the player's sword swing: whoosh with a ringing blade
    swoosh.wav       the dash, an airy swoosh
    charmed.wav      sparkling, dreamy charm when a heart hits the player
    bone_plump.wav   a skeleton collapsing into a pile of bones
    punch.wav        the boss's heavy blow
    win.wav          short victory fanfare
    lust_laugh.wav   mocking laugh on the defeat screen (formant synthesis)
    bow_draw.wav     a skeleton archer drawing its bow: creaking wood, a tightening string
    bow_release.wav  the string let go: a low twang and the arrow's hiss leaving
    arrow_wall.wav   an arrow striking stone: a hard tick and a splintering shaft

Run:  /usr/bin/python3 tools/audio/make_sfx.py [OUT_DIR]
      (default OUT_DIR is Assets/Sounds next to tools/). Every sound uses its
      own fixed seed, so the output is identical on every run.
"""
import os
import sys

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import dsp  # noqa: E402
from dsp import SR, nsamp, time_axis  # noqa: E402

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), '..', '..'))


def place(buf, x, at):
    """Mix x into buf starting at time `at` seconds (clipped to the buffer).

    The snippet gets a tiny fade-out so a layer never stops with a step."""
    x = dsp.fade(x, 0.0, min(0.02, len(x) / SR / 4))
    i = nsamp(at)
    if i >= len(buf):
        return
    m = min(len(x), len(buf) - i)
    buf[i:i + m] += x[:m]


def modal(freqs, taus, amps, n, rng, attack=0.0004):
    """Sum of exponentially decaying sines (a struck object's modes)."""
    t = time_axis(n)
    out = np.zeros(n)
    for f, tau, a in zip(freqs, taus, amps):
        ph = rng.uniform(0, 2 * np.pi)
        out += a * np.sin(2 * np.pi * f * t + ph) * np.exp(-t / tau)
    out *= np.clip(t / attack, 0, 1)
    return out


def finish(x, fin=0.002, fout=0.03, ceiling=-0.3, target_rms=None, release=0.05):
    x = dsp.fade(x, fin, fout)
    y = dsp.master(x, target_rms_db=target_rms, ceiling_db=ceiling, release=release)
    return dsp.fade(y, fin, fout)


# --------------------------------------------------------------------------
def sword_hit():
    rng = np.random.default_rng(1101)
    n = nsamp(0.62)
    out = np.zeros(n)
    hit = 0.035
    # the blade arriving: a very short rising hiss
    m = nsamp(hit)
    pre = dsp.bandpass(rng.standard_normal(m), 2500, 9000)
    pre *= np.linspace(0, 1, m) ** 3 * 0.35
    place(out, pre, 0.0)
    # impact crack: broadband burst, fast decay
    m = nsamp(0.05)
    crack = dsp.highpass(rng.standard_normal(m), 900) * dsp.exp_decay(m, 0.0045)
    place(out, crack * 1.1, hit)
    # flesh: a wet, low-mid thwack
    m = nsamp(0.3)
    flesh = dsp.bandpass(rng.standard_normal(m), 160, 1100, 2) * dsp.exp_decay(m, 0.05, 0.002)
    place(out, flesh * 1.4, hit)
    # body thump with a falling pitch
    t = time_axis(m)
    f = 70 + 90 * np.exp(-t / 0.03)
    thump = np.sin(2 * np.pi * np.cumsum(f) / SR) * dsp.exp_decay(m, 0.07, 0.002)
    place(out, thump * 0.9, hit)
    # bone: a few splintering clicks right after the impact
    for k in range(5):
        mm = nsamp(0.03)
        c = rng.uniform(1400, 3800)
        click = dsp.bandpass(rng.standard_normal(mm), c * 0.7, c * 1.4, 2)
        click *= dsp.exp_decay(mm, rng.uniform(0.002, 0.005))
        place(out, click * rng.uniform(0.5, 0.9), hit + 0.004 + k * rng.uniform(0.006, 0.012))
    # the blade itself rings a little after the hit
    m = nsamp(0.55)
    ring = modal([2480, 2497, 3710, 5190, 6830], [0.18, 0.17, 0.12, 0.08, 0.05],
                 [0.12, 0.10, 0.09, 0.06, 0.04], m, rng)
    place(out, ring, hit + 0.002)
    out = dsp.soft_clip(out / dsp.peak(out), 2.2)
    return finish(out, fin=0.002, fout=0.06, target_rms=-13.0)


def whoosh_noise(n, rng, path, width, env, smooth=1.0):
    """Noise through a band-pass whose centre follows path(t) (Hz)."""
    noise = rng.standard_normal(n)

    def gain(t, f):
        fc = path(t)
        bw = width(t)
        x = np.log2(np.maximum(f, 1.0) / fc) / bw
        return np.exp(-0.5 * x * x) ** smooth
    y = dsp.stft_filter(noise, gain, win=1024, hop=128)
    return y * env


def player_hit():
    rng = np.random.default_rng(2202)
    n = nsamp(0.6)
    t = time_axis(n)
    # blade speed: fast rise, slower fall
    speed = np.exp(-0.5 * ((t - 0.11) / np.where(t < 0.11, 0.045, 0.075)) ** 2)

    def path(tt):
        s = np.exp(-0.5 * ((tt - 0.11) / (0.045 if tt < 0.11 else 0.075)) ** 2)
        return 500 + 2600 * s

    def width(tt):
        return 0.55

    wh = whoosh_noise(n, rng, path, width, speed)
    wh /= dsp.peak(wh)
    # a faint tonal edge (blade cutting air) that follows the speed
    f = 300 + 500 * speed
    edge = np.sin(2 * np.pi * np.cumsum(f) / SR) * speed ** 2 * 0.12
    # the metallic shing, swelling in as the blade moves
    m = nsamp(0.5)
    ring = modal([1318, 1331, 2871, 4406, 6048, 7912],
                 [0.24, 0.22, 0.16, 0.11, 0.07, 0.05],
                 [0.20, 0.16, 0.15, 0.10, 0.07, 0.05], m, rng, attack=0.012)
    out = wh + edge
    place(out, ring * 1.2, 0.07)
    # a short breathy "hup" effort underneath
    m = nsamp(0.14)
    tm = time_axis(m)
    src = rng.standard_normal(m) * 0.4 + np.sign(np.sin(2 * np.pi * np.cumsum(150 - 40 * tm / 0.14) / SR))
    grunt = dsp.bandpass(src, 300, 1400, 2)
    grunt = dsp.fft_filter(grunt, dsp.peak_resp(650, 3, 8))
    grunt *= dsp.exp_decay(m, 0.04, 0.01)
    place(out, grunt / dsp.peak(grunt) * 0.25, 0.03)
    return finish(out, fin=0.003, fout=0.08, target_rms=-14.0)


def swoosh():
    rng = np.random.default_rng(3303)
    n = nsamp(0.48)
    t = time_axis(n)
    env = np.exp(-0.5 * ((t - 0.15) / np.where(t < 0.15, 0.06, 0.1)) ** 2)

    def path(tt):
        s = np.exp(-0.5 * ((tt - 0.15) / (0.06 if tt < 0.15 else 0.1)) ** 2)
        return 380 + 1500 * s

    def width(tt):
        return 1.1

    a = whoosh_noise(n, rng, path, width, env)
    # second, thinner layer slightly later for a sense of motion
    env2 = np.exp(-0.5 * ((t - 0.19) / np.where(t < 0.19, 0.05, 0.09)) ** 2)

    def path2(tt):
        s = np.exp(-0.5 * ((tt - 0.19) / (0.05 if tt < 0.19 else 0.09)) ** 2)
        return 1200 + 3500 * s
    b = whoosh_noise(n, rng, path2, lambda tt: 0.8, env2)
    air = dsp.lowpass(rng.standard_normal(n), 300) * env * 0.6
    out = a / dsp.peak(a) + 0.45 * b / dsp.peak(b) + air / dsp.peak(air) * 0.3
    return finish(out, fin=0.004, fout=0.08, target_rms=-14.0)


def bell(freq, n, rng, decay=0.7, index=1.6, ratio=3.5):
    """Small FM bell."""
    t = time_axis(n)
    ienv = index * np.exp(-t / (decay * 0.35))
    mod = np.sin(2 * np.pi * freq * ratio * t + rng.uniform(0, 6.28)) * ienv
    car = np.sin(2 * np.pi * freq * t + mod)
    return car * dsp.exp_decay(n, decay, 0.002)


def charmed():
    rng = np.random.default_rng(4404)
    n = nsamp(1.42)
    out = np.zeros(n)
    t = time_axis(n)
    # soft pad swelling: E major add9, wobbling like a sigh
    pad = np.zeros(n)
    for m_, a in [(64, 0.5), (68, 0.4), (71, 0.35), (78, 0.3), (76, 0.25)]:
        for det in (-0.07, 0.07):
            f = dsp.midi_hz(m_ + det) * (1 + 0.004 * np.sin(2 * np.pi * 5.2 * t + rng.uniform(0, 6)))
            f = f * (1 - 0.03 * np.exp(-t / 0.08))  # slight rise into pitch
            ph = np.cumsum(f) / SR
            pad += a * (np.sin(2 * np.pi * ph) + 0.18 * np.sin(4 * np.pi * ph))
    pad *= dsp.adsr(n, 0.25, 0.3, 0.8, 0.6, hold=0.7)
    out += pad / dsp.peak(pad) * 0.35
    # rising bell arpeggio
    notes = [76, 80, 83, 87, 88, 92, 95, 100]
    for i, m_ in enumerate(notes):
        at = 0.02 + i * 0.055
        b = bell(dsp.midi_hz(m_), nsamp(1.1), rng, decay=0.45 - i * 0.025, index=1.2, ratio=3.0)
        place(out, b * (0.32 - i * 0.015), at)
    # glitter: lots of tiny high blips
    for _ in range(70):
        at = rng.uniform(0.03, 1.0) ** 1.6
        f = rng.uniform(3500, 9500)
        m = nsamp(0.05)
        blip = np.sin(2 * np.pi * f * time_axis(m) + rng.uniform(0, 6)) * dsp.exp_decay(m, 0.012, 0.001)
        place(out, blip * rng.uniform(0.03, 0.09) * (1.1 - at), at)
    # soft shimmer noise riding on top
    sh = dsp.bandpass(rng.standard_normal(n), 5000, 12000) * dsp.adsr(n, 0.1, 0.3, 0.4, 0.5, hold=0.6)
    out += sh / dsp.peak(sh) * 0.05
    # space
    ir = dsp.reverb_ir(1.2, 0.9, rng, stereo=False, predelay=0.01)
    wet = dsp.convolve(out, ir)[:n, 0]
    out = out + wet / dsp.peak(wet) * dsp.peak(out) * 0.45
    out *= dsp.adsr(n, 0.001, 0.1, 1.0, 0.45)
    return finish(out, fin=0.003, fout=0.2, target_rms=-15.0)


def bone_plump():
    rng = np.random.default_rng(5505)
    n = nsamp(1.15)
    out = np.zeros(n)
    # the pile hitting the floor
    m = nsamp(0.35)
    t = time_axis(m)
    f = 48 + 60 * np.exp(-t / 0.04)
    thud = np.sin(2 * np.pi * np.cumsum(f) / SR) * dsp.exp_decay(m, 0.08, 0.002)
    dull = dsp.lowpass(rng.standard_normal(m), 500, 2) * dsp.exp_decay(m, 0.04, 0.001)
    place(out, thud * 0.7 + dull / dsp.peak(dull) * 0.6, 0.0)
    # bones: each one its own little set of dry modes, bouncing a few times
    bones = []
    for b in range(9):
        skull = b == 0
        base = rng.uniform(420, 700) if skull else rng.uniform(900, 2600)
        ratios = np.array([1.0, rng.uniform(1.9, 2.4), rng.uniform(3.3, 4.1)])
        taus = np.array([0.05, 0.03, 0.018]) * (1.6 if skull else rng.uniform(0.6, 1.1))
        amps = np.array([1.0, 0.6, 0.35])
        bones.append((base * ratios, taus, amps, skull))
    for freqs, taus, amps, skull in bones:
        at = rng.uniform(0.0, 0.09)
        gap = rng.uniform(0.09, 0.17)
        level = rng.uniform(0.55, 0.9) * (1.2 if skull else 1.0)
        for bounce in range(int(rng.integers(3, 6))):
            m = nsamp(0.18)
            hit = modal(freqs * rng.uniform(0.97, 1.03), taus, amps, m, rng)
            click = dsp.highpass(rng.standard_normal(nsamp(0.004)), 2000) * 0.5
            hit[:len(click)] += click * dsp.exp_decay(len(click), 0.0008)
            place(out, hit * level, at)
            at += gap
            gap *= rng.uniform(0.5, 0.7)
            level *= rng.uniform(0.45, 0.65)
    # a handful of small rattles settling
    for _ in range(14):
        at = rng.uniform(0.15, 0.8)
        m = nsamp(0.03)
        fc = rng.uniform(1800, 4200)
        r = modal([fc, fc * 2.3], [0.008, 0.005], [1, 0.5], m, rng)
        place(out, r * rng.uniform(0.1, 0.3) * (1.0 - at), at)
    # a dry little room
    ir = dsp.reverb_ir(0.35, 0.3, rng, stereo=False, predelay=0.004)
    wet = dsp.convolve(out, ir)[:n, 0]
    out = out + wet / dsp.peak(wet) * dsp.peak(out) * 0.18
    return finish(out, fin=0.002, fout=0.15, target_rms=-15.0)


def punch():
    rng = np.random.default_rng(6606)
    n = nsamp(0.85)
    t = time_axis(n)
    # sub: big falling sine
    f = 38 + 95 * np.exp(-t / 0.045)
    sub = np.sin(2 * np.pi * np.cumsum(f) / SR) * dsp.exp_decay(n, 0.2, 0.002)
    # body: low noise thump
    body = dsp.lowpass(rng.standard_normal(n), 420, 2) * dsp.exp_decay(n, 0.07, 0.001)
    body /= dsp.peak(body)
    # smack: the contact
    m = nsamp(0.08)
    smack = dsp.bandpass(rng.standard_normal(m), 900, 5000, 2) * dsp.exp_decay(m, 0.011)
    smack /= dsp.peak(smack)
    # low boom tail
    boom = dsp.lowpass(rng.standard_normal(n), 160, 2) * dsp.exp_decay(n, 0.28, 0.02)
    boom /= dsp.peak(boom)
    out = sub * 1.0 + body * 0.55 + boom * 0.35
    place(out, smack * 0.7, 0.0)
    out = dsp.soft_clip(out / dsp.peak(out), 3.0)
    out = out * dsp.adsr(n, 0.001, 0.1, 1.0, 0.3)
    return finish(out, fin=0.003, fout=0.12, target_rms=-12.0)


# --------------------------------------------------------------------------
def brass_note(freq, dur, rng, vel=1.0, tail=0.5):
    """Bright brass-like note: band-limited saw whose brightness follows a swell."""
    n = nsamp(dur + tail)
    t = time_axis(n)
    out = np.zeros(n)
    env = dsp.adsr(n, 0.03, 0.25, 0.75, tail, hold=dur)
    bright = 0.35 + 0.65 * np.exp(-t / 0.25) * np.clip(t / 0.03, 0, 1) + 0.15 * env
    vib = 1 + 0.005 * np.sin(2 * np.pi * 5.5 * t) * np.clip((t - 0.25) / 0.3, 0, 1)
    for det in (-0.004, 0.0, 0.0045):
        f = freq * (1 + det) * vib
        ph = dsp.phase_from_freq(f, n, rng.uniform(0, 1))
        k = np.arange(1, dsp.harmonic_count(freq, 12000, 40) + 1)
        dark = dsp.make_table(1.0 / k ** 1.0 / (1 + (k * freq / 900.0) ** 2))
        brt = dsp.make_table(1.0 / k ** 1.0 / (1 + (k * freq / 3500.0) ** 2))
        out += (dsp.play_table(dark, ph) * (1 - bright) + dsp.play_table(brt, ph) * bright)
    return out * env * vel


def timpani(freq, n, rng, vel=1.0):
    t = time_axis(n)
    f = freq * (1 + 0.06 * np.exp(-t / 0.05))
    tone = np.zeros(n)
    for r, a, tau in [(1.0, 1.0, 0.6), (1.5, 0.5, 0.4), (1.98, 0.3, 0.3), (2.44, 0.15, 0.2)]:
        tone += a * np.sin(2 * np.pi * np.cumsum(f * r) / SR + rng.uniform(0, 6)) * np.exp(-t / tau)
    skin = dsp.lowpass(rng.standard_normal(n), 1200) * dsp.exp_decay(n, 0.03, 0.001)
    return (tone + skin / dsp.peak(skin) * 0.5) * np.clip(t / 0.002, 0, 1) * vel


def win():
    rng = np.random.default_rng(7707)
    n = nsamp(3.9)
    out = np.zeros(n)
    beat = 0.34
    # melody (C major): a quick climbing triplet, a call, an answer, the cadence
    mel = [
        (0.00, 1 / 3, 64), (1 / 3, 1 / 3, 67), (2 / 3, 1 / 3, 72),
        (1.0, 1.0, 76), (2.0, 0.5, 74), (2.5, 0.5, 76),
        (3.0, 1.5, 79), (4.5, 0.5, 81),
        (5.0, 1 / 3, 79), (5 + 1 / 3, 1 / 3, 77), (5 + 2 / 3, 1 / 3, 74),
        (6.0, 3.2, 84),
    ]
    for b, d, m_ in mel:
        note = brass_note(dsp.midi_hz(m_), d * beat * 0.95, rng, vel=1.0)
        place(out, note * 0.5, b * beat)
        # a glockenspiel doubling the line an octave up
        gl = bell(dsp.midi_hz(m_ + 12), nsamp(0.8), rng, decay=0.35, index=0.8, ratio=4.0)
        place(out, gl * 0.16, b * beat)
    # harmony stabs underneath
    chords = [
        (1.0, 1.0, [48, 55, 60, 64]),      # C
        (3.0, 1.5, [53, 57, 60, 65]),      # F
        (4.5, 0.5, [55, 59, 62, 65]),      # G7
        (5.0, 1.0, [55, 59, 62, 65]),
        (6.0, 3.2, [48, 55, 60, 64, 67]),  # C
    ]
    for b, d, ms in chords:
        for m_ in ms:
            note = brass_note(dsp.midi_hz(m_), d * beat * 0.95, rng, vel=0.8)
            place(out, note * 0.22, b * beat)
    # timpani and a cymbal on the final chord
    for b, m_, v in [(1.0, 36, 0.8), (3.0, 41, 0.7), (5.0, 43, 0.7), (5.67, 43, 0.6), (6.0, 36, 1.0)]:
        place(out, timpani(dsp.midi_hz(m_), nsamp(1.5), rng, v) * 0.5, b * beat)
    m = nsamp(2.2)
    cym = dsp.highpass(rng.standard_normal(m), 3500) * dsp.exp_decay(m, 0.6, 0.004)
    place(out, cym / dsp.peak(cym) * 0.12, 6.0 * beat)
    ir = dsp.reverb_ir(1.6, 1.6, rng, stereo=False)
    wet = dsp.convolve(out, ir)[:n, 0]
    out = out + wet / dsp.peak(wet) * dsp.peak(out) * 0.35
    out *= dsp.adsr(n, 0.001, 0.1, 1.0, 0.6)
    return finish(out, fin=0.002, fout=0.25, target_rms=-14.0)


# --------------------------------------------------------------------------
def glottal(f0, n, rng, open_q=0.6, skew=0.7):
    """Rosenberg-style glottal flow derivative for a pitch curve f0 (Hz)."""
    jitter = 1 + 0.004 * dsp.lowpass(rng.standard_normal(n), 30) * 10
    ph = dsp.phase_from_freq(f0 * jitter, n) % 1.0
    tp = open_q * skew
    tn = open_q * (1 - skew)
    g = np.zeros(n)
    a = ph < tp
    g[a] = 0.5 - 0.5 * np.cos(np.pi * ph[a] / tp)
    b = (ph >= tp) & (ph < tp + tn)
    g[b] = np.cos(0.5 * np.pi * (ph[b] - tp) / tn)
    d = np.diff(g, prepend=0.0)
    return d / np.max(np.abs(d)), g


def voice(f0, amp_voiced, amp_breath, formants, rng):
    """Cascade formant synthesiser. formants: list of (freq_array, bw_array)."""
    n = len(f0)
    src, flow = glottal(f0, n, rng)
    breath = dsp.bandpass(rng.standard_normal(n), 400, 7000) * 0.25
    # breath is louder while the glottis is open
    excite = src * amp_voiced + breath * (amp_breath + 0.3 * amp_voiced * flow)
    y = excite
    for f, bw in formants:
        y = dsp.resonator_tv(y, f, bw)
    # lip radiation tilt
    y = np.diff(y, prepend=0.0)
    return y


def lust_laugh():
    rng = np.random.default_rng(8808)
    dur = 2.75
    n = nsamp(dur)
    t = time_axis(n)
    # syllables: (start, length, pitch at start, pitch at end, loudness)
    syl = [
        (0.05, 0.30, 300, 380, 4.00),   # a teasing "hmm?" that rises (the
                                        # closed mouth swallows most of it)
        (0.48, 0.13, 420, 400, 0.80),   # ah-
        (0.66, 0.12, 405, 385, 1.00),   # ha
        (0.83, 0.12, 390, 365, 1.10),   # ha
        (1.00, 0.12, 372, 345, 1.40),   # ha
        (1.17, 0.12, 352, 325, 1.50),   # ha
        (1.36, 0.70, 360, 235, 1.30),   # haaaa, falling away
    ]
    f0 = np.full(n, 300.0)
    av = np.zeros(n)
    ab = np.zeros(n)
    mouth = np.zeros(n)  # 0 = closed (m), 1 = open (a)
    for i, (s, L, p0, p1, v) in enumerate(syl):
        i0 = nsamp(s)
        m = nsamp(L)
        tt = np.arange(m) / m
        f0[i0:i0 + m] = p0 * (p1 / p0) ** tt
        if i + 1 < len(syl):  # glide toward the next syllable in the gap
            j0 = i0 + m
            j1 = nsamp(syl[i + 1][0])
            if j1 > j0:
                f0[j0:j1] = np.linspace(p1, syl[i + 1][2], j1 - j0)
        else:
            f0[i0 + m:] = p1
        # voiced envelope: quick rise, sustain, fall
        e = np.sin(np.pi * np.clip(tt / 0.25, 0, 1) / 2) * np.clip((1 - tt) / 0.35, 0, 1) ** 0.7
        if i == len(syl) - 1:
            e = np.sin(np.pi * np.clip(tt / 0.1, 0, 1) / 2) * (1 - tt) ** 1.3
        av[i0:i0 + m] += e * v
        if i == 0:
            mouth[i0:i0 + m] = 0.0
        else:
            # the "h": breath just before and at the start of each syllable
            h = nsamp(0.06)
            hs = max(i0 - h // 2, 0)
            ab[hs:hs + h] += np.hanning(h) * 0.8 * v
            mouth[i0 - h // 2:i0 + m] = 1.0
    tb = nsamp(1.9)
    ab[tb:] += 0.3 * np.sin(np.pi * np.linspace(0.0, 1.0, n - tb)) ** 2  # trailing breath
    mouth = dsp.lowpass(mouth, 25)
    # slight vibrato on the long tones
    f0 = f0 * (1 + 0.012 * np.sin(2 * np.pi * 5.8 * t) * (av > 0.3))
    f0 = dsp.lowpass(f0, 40)
    # formant tracks: closed-mouth hum vs. open "a"
    F = [(270, 850, 60, 90), (1000, 1250, 150, 100), (2500, 2850, 200, 160),
         (3500, 3800, 250, 250), (4600, 4950, 300, 300)]
    formants = []
    wobble = 1 + 0.02 * np.sin(2 * np.pi * 3.1 * t)
    for fm, fa, bm, ba in F:
        formants.append(((fm + (fa - fm) * mouth) * wobble, bm + (ba - bm) * mouth))
    y = voice(f0, av, ab, formants, rng)
    y = dsp.highpass(y, 120)
    # a darker, lower shadow voice under the laugh makes it sinister
    y2 = voice(f0 * 0.5, av * 0.9, ab * 0.3, formants, rng)
    y2 = dsp.highpass(y2, 80)
    y = y / dsp.peak(y) + 0.3 * y2 / dsp.peak(y2)
    ir = dsp.reverb_ir(1.4, 1.2, rng, stereo=False, predelay=0.02)
    wet = dsp.convolve(y, ir)[:n, 0]
    y = y + wet / dsp.peak(wet) * dsp.peak(y) * 0.2
    y = dsp.soft_clip(y / dsp.peak(y), 1.5)
    return finish(y, fin=0.005, fout=0.3, target_rms=-15.0)


# --------------------------------------------------------------------------
def bow_draw():
    rng = np.random.default_rng(4404)
    n = nsamp(0.5)
    out = np.zeros(n)
    t = time_axis(n)
    # the limbs creak: a train of tiny clicks, each a short resonant tick, closer as the bow bends
    at = 0.02
    k = 0
    while at < 0.42:
        m = nsamp(0.012)
        c = 900 + 500 * at + rng.uniform(-80, 80)
        tick = dsp.bandpass(rng.standard_normal(m), c * 0.8, c * 1.3, 2) * dsp.exp_decay(m, 0.003)
        place(out, tick * rng.uniform(0.35, 0.7) * (0.5 + at), at)
        at += 0.03 - 0.04 * at + rng.uniform(0, 0.006)
        k += 1
    # the string tightening: a faint rising whine under the creak
    f = 160 + 120 * (t / t[-1]) ** 1.5
    whine = np.sin(2 * np.pi * np.cumsum(f) / SR) * 0.08 * np.clip(t / 0.3, 0, 1)
    # fingers on the string and fletching: soft filtered breath of noise
    rub = dsp.bandpass(rng.standard_normal(n), 1800, 6000) * 0.12 * np.exp(-0.5 * ((t - 0.12) / 0.06) ** 2)
    out = out + whine + rub
    return finish(out / dsp.peak(out), fin=0.004, fout=0.06, target_rms=-20.0)


def bow_release():
    rng = np.random.default_rng(5505)
    n = nsamp(0.42)
    out = np.zeros(n)
    # the string: a plucked low tone that falls a little and dies fast
    m = nsamp(0.3)
    t = time_axis(m)
    f = 118 + 40 * np.exp(-t / 0.02)
    tw = np.sin(2 * np.pi * np.cumsum(f) / SR)
    tw += 0.5 * np.sin(2 * np.pi * np.cumsum(2.01 * f) / SR) + 0.25 * np.sin(2 * np.pi * np.cumsum(3.02 * f) / SR)
    tw *= dsp.exp_decay(m, 0.06, 0.001)
    place(out, tw * 0.9, 0.0)
    # the slap of string on the bracer
    m = nsamp(0.02)
    slap = dsp.bandpass(rng.standard_normal(m), 600, 4000) * dsp.exp_decay(m, 0.004)
    place(out, slap * 0.8, 0.0)
    # the arrow leaving: a short hiss that thins out
    n2 = nsamp(0.3)
    env = np.exp(-0.5 * ((time_axis(n2) - 0.05) / np.where(time_axis(n2) < 0.05, 0.02, 0.08)) ** 2)
    hiss = whoosh_noise(n2, rng, lambda tt: 2500 + 4000 * tt, lambda tt: 0.7, env)
    place(out, hiss / dsp.peak(hiss) * 0.35, 0.01)
    out = dsp.soft_clip(out / dsp.peak(out), 1.4)
    return finish(out, fin=0.001, fout=0.06, target_rms=-16.0)


def arrow_wall():
    rng = np.random.default_rng(6606)
    n = nsamp(0.32)
    out = np.zeros(n)
    # the iron head on stone: a hard, bright tick
    m = nsamp(0.03)
    tick = dsp.highpass(rng.standard_normal(m), 2500) * dsp.exp_decay(m, 0.0025)
    place(out, tick * 1.2, 0.0)
    # the shaft shivering in the wall: a buzzing, decaying wooden tone
    m = nsamp(0.28)
    t = time_axis(m)
    buzz = modal([310, 620, 1330], [0.06, 0.04, 0.02], [0.5, 0.3, 0.15], m, rng)
    buzz *= 1.0 + 0.6 * np.sign(np.sin(2 * np.pi * 38 * t))
    place(out, buzz * 0.6, 0.004)
    # splinters: a few dry cracks right after
    for k in range(4):
        mm = nsamp(0.015)
        c = rng.uniform(1800, 4200)
        crack = dsp.bandpass(rng.standard_normal(mm), c * 0.7, c * 1.4, 2) * dsp.exp_decay(mm, 0.003)
        place(out, crack * rng.uniform(0.3, 0.6), 0.01 + k * rng.uniform(0.01, 0.02))
    out = dsp.soft_clip(out / dsp.peak(out), 1.8)
    return finish(out, fin=0.001, fout=0.05, target_rms=-17.0)


SOUNDS = {
    'sword_hit.wav': sword_hit,
    'player_hit.wav': player_hit,
    'swoosh.wav': swoosh,
    'charmed.wav': charmed,
    'bone_plump.wav': bone_plump,
    'punch.wav': punch,
    'win.wav': win,
    'lust_laugh.wav': lust_laugh,
    'bow_draw.wav': bow_draw,
    'bow_release.wav': bow_release,
    'arrow_wall.wav': arrow_wall,
}


def main():
    out_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, 'Assets', 'Sounds')
    only = sys.argv[2:]
    os.makedirs(out_dir, exist_ok=True)
    for name, fn in SOUNDS.items():
        if only and name not in only:
            continue
        x = fn()
        path = os.path.join(out_dir, name)
        dsp.write_wav(path, x)
        print('%-16s %.3f s  peak %.2f dBFS  rms %.2f dBFS' % (
            name, len(x) / SR, dsp.db(dsp.peak(x)), dsp.db(dsp.rms(x))))


if __name__ == '__main__':
    main()
