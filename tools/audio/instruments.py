"""Synth voices, drums and a tiny bar/beat sequencer for the QUILLMERE music.

Every voice is a function (freq_hz, dur_s, rng, vel, ...) -> numpy array, mono
(n,) or stereo (n, 2). Durations are the held length; voices add their own
release tail. The Song class places notes on a timeline measured in beats,
sends them to a reverb/delay bus and folds the tail of the last bar back onto
the start so the piece loops without a seam.

Library module, used by make_music.py.
"""
import numpy as np

import dsp
from dsp import SR, nsamp, time_axis


# --------------------------------------------------------------------------
# helpers
# --------------------------------------------------------------------------
def vibrato(n, rate, depth, delay, rng, ramp=0.4):
    t = time_axis(n)
    amt = np.clip((t - delay) / ramp, 0.0, 1.0)
    return 1.0 + depth * amt * np.sin(2 * np.pi * rate * t + rng.uniform(0, 2 * np.pi))


def lowpass_amps(f0, cutoff, rolloff=1.0, fmax=17000.0, kmax=64, order=2):
    k = np.arange(1, dsp.harmonic_count(f0, fmax, kmax) + 1)
    return (1.0 / k ** rolloff) / np.sqrt(1.0 + (k * f0 / cutoff) ** (2 * order))


def stereo(x, pan=0.0):
    gl, gr = dsp.pan_gains(pan)
    return np.stack([x * gl, x * gr], axis=1)


# --------------------------------------------------------------------------
# melodic voices
# --------------------------------------------------------------------------
def pad(freq, dur, rng, vel=1.0, bright=0.5, attack=0.8, release=1.6, detune=0.006,
        voices=2):
    """Wide, slowly breathing analogue-style pad (stereo)."""
    n = nsamp(dur + release)
    t = time_axis(n)
    env = dsp.adsr(n, attack, 0.5, 0.9, release, hold=dur)
    cut_lo = 300 + 900 * bright
    cut_hi = 900 + 3000 * bright
    dark = dsp.make_table(lowpass_amps(freq, cut_lo, 1.0))
    brt = dsp.make_table(lowpass_amps(freq, cut_hi, 1.0))
    out = np.zeros((n, 2))
    for ch in range(2):
        lfo_rate = rng.uniform(0.15, 0.35)
        mix = 0.5 + 0.5 * np.sin(2 * np.pi * lfo_rate * t + rng.uniform(0, 6.28))
        for v in range(voices):
            d = detune * ((v - (voices - 1) / 2) + (0.33 if ch else -0.33))
            f = freq * (1 + d) * vibrato(n, rng.uniform(4.0, 5.5), 0.0015, 0.0, rng)
            ph = dsp.phase_from_freq(f, n, rng.uniform(0, 1))
            out[:, ch] += dsp.play_table(dark, ph, brt, 0.6 * mix)
    return out * (env * vel / voices)[:, None]


def harp(freq, dur, rng, vel=1.0, decay=1.8, pluck=0.18, tail=None):
    """Plucked string: each harmonic rings and dies on its own."""
    length = decay * 2.5 if tail is None else tail
    n = nsamp(max(length, dur))
    t = time_axis(n)
    out = np.zeros(n)
    kmax = dsp.harmonic_count(freq, 14000, 18)
    for k in range(1, kmax + 1):
        a = abs(np.sin(np.pi * k * pluck)) / k ** 1.3
        tau = decay / (1 + 0.45 * (k - 1)) * (1.0 if freq < 600 else 600 / freq + 0.3)
        inh = 1 + 0.0004 * k * k
        out += a * np.sin(2 * np.pi * freq * k * inh * t + rng.uniform(0, 6.28)) * np.exp(-t / tau)
    out *= np.clip(t / 0.002, 0, 1)
    # a soft damping when a shorter note is wanted
    if dur < length:
        d = nsamp(dur)
        damp = np.ones(n)
        damp[d:] = np.exp(-(t[d:] - t[d]) / 0.35)
        out *= damp
    return out * vel / 1.6


def flute(freq, dur, rng, vel=1.0, release=0.25):
    """Breathy wooden flute / ocarina lead with delayed vibrato."""
    n = nsamp(dur + release)
    t = time_axis(n)
    env = dsp.adsr(n, 0.07, 0.2, 0.85, release, hold=dur)
    scoop = 1 - 0.012 * np.exp(-t / 0.04)
    f = freq * scoop * vibrato(n, 5.2, 0.006, 0.22, rng, 0.5)
    ph = dsp.phase_from_freq(f, n, rng.uniform(0, 1))
    tab = dsp.make_table(np.array([1.0, 0.28, 0.11, 0.05, 0.025, 0.012]))
    tone = dsp.play_table(tab, ph)
    breath = dsp.bandpass(rng.standard_normal(n), freq * 1.2, freq * 5.0, 2)
    breath = breath / (dsp.rms(breath) + 1e-9) * 0.05
    chiff = dsp.bandpass(rng.standard_normal(n), 1500, 6000) * dsp.exp_decay(n, 0.02, 0.003)
    chiff = chiff / (dsp.peak(chiff) + 1e-9) * 0.12
    return (tone * (0.8 + 0.2 * env) + breath * (0.5 + env)) * env * vel + chiff * vel


def bell(freq, dur, rng, vel=1.0, decay=2.2, ratio=3.5, index=1.4):
    """Glassy FM bell / celesta."""
    n = nsamp(max(dur, decay * 2.2))
    t = time_axis(n)
    ienv = index * np.exp(-t / (decay * 0.25))
    mod = np.sin(2 * np.pi * freq * ratio * t + rng.uniform(0, 6.28)) * ienv
    car = np.sin(2 * np.pi * freq * t + mod)
    hi = 0.25 * np.sin(2 * np.pi * freq * 2.0 * t + rng.uniform(0, 6.28)) * np.exp(-t / (decay * 0.3))
    return (car + hi) * dsp.exp_decay(n, decay, 0.0015) * vel


VOWELS = {
    'a': [(700, 1.0, 110), (1150, 0.55, 120), (2650, 0.22, 160), (3400, 0.12, 200)],
    'o': [(450, 1.0, 90), (800, 0.5, 100), (2700, 0.08, 170), (3400, 0.05, 200)],
    'u': [(330, 1.0, 80), (750, 0.25, 100), (2600, 0.04, 170), (3300, 0.02, 200)],
}


def choir(freq, dur, rng, vel=1.0, vowel='a', attack=0.45, release=1.0, voices=2):
    """Small vocal ensemble: formant-shaped harmonic tables, several singers (stereo)."""
    n = nsamp(dur + release)
    env = dsp.adsr(n, attack, 0.6, 0.9, release, hold=dur)
    k = np.arange(1, dsp.harmonic_count(freq, 6000, 48) + 1)
    hz = k * freq
    amps = np.zeros(len(k))
    for fc, a, bw in VOWELS[vowel]:
        amps += a / (1 + ((hz - fc) / bw) ** 2)
    amps *= 1 / np.sqrt(k)
    amps += 0.02 / k
    tab = dsp.make_table(amps, rng.uniform(0, 6.28, len(k)))
    out = np.zeros((n, 2))
    for ch in range(2):
        for v in range(voices):
            f = freq * (1 + rng.uniform(-0.004, 0.004)) * vibrato(n, rng.uniform(4.6, 5.8), 0.007, 0.2, rng)
            # slow random pitch drift, like real singers
            drift = 1 + 0.002 * np.sin(2 * np.pi * rng.uniform(0.1, 0.3) * time_axis(n) + rng.uniform(0, 6))
            ph = dsp.phase_from_freq(f * drift, n, rng.uniform(0, 1))
            out[:, ch] += dsp.play_table(tab, ph)
    breath = dsp.bandpass(rng.standard_normal((n, 2)), 2000, 7000)
    out += breath / (dsp.rms(breath) + 1e-9) * 0.02 * voices
    return out * (env * vel / (voices * dsp.peak(tab)))[:, None]


def brass(freq, dur, rng, vel=1.0, release=0.25, bright=1.0, voices=3, attack=0.035):
    """Synth brass: band-limited saws whose brightness swells with the breath."""
    n = nsamp(dur + release)
    t = time_axis(n)
    env = dsp.adsr(n, attack, 0.3, 0.8, release, hold=dur)
    bl = (0.3 + 0.7 * np.exp(-t / 0.22) * np.clip(t / 0.04, 0, 1)) * env
    bl = np.clip(bl * (0.7 + 0.3 * vel), 0, 1)
    dark = dsp.make_table(lowpass_amps(freq, 500 * bright + 200, 1.0, 12000, 48))
    brt = dsp.make_table(lowpass_amps(freq, 3200 * bright + 400, 1.0, 12000, 48))
    vib = vibrato(n, 5.3, 0.004, 0.3, rng, 0.4)
    out = np.zeros(n)
    for v in range(voices):
        d = 0.004 * (v - (voices - 1) / 2)
        ph = dsp.phase_from_freq(freq * (1 + d) * vib, n, rng.uniform(0, 1))
        out += dsp.play_table(dark, ph, brt, bl)
    return out * env * vel / voices / max(dsp.peak(brt), 1e-9)


def strings_stac(freq, dur, rng, vel=1.0, release=0.08):
    """Short bowed note for ostinati (mono)."""
    n = nsamp(dur + release)
    t = time_axis(n)
    env = dsp.adsr(n, 0.006, 0.08, 0.55, release, hold=dur)
    tab = dsp.make_table(lowpass_amps(freq, 2600, 1.0, 12000, 40))
    out = np.zeros(n)
    for d in (-0.003, 0.003):
        ph = dsp.phase_from_freq(freq * (1 + d), n, rng.uniform(0, 1))
        out += dsp.play_table(tab, ph)
    bow = dsp.bandpass(rng.standard_normal(n), 2000, 8000) * dsp.exp_decay(n, 0.015, 0.002)
    out = out / 2 / dsp.peak(tab) + bow / (dsp.peak(bow) + 1e-9) * 0.06
    return out * env * vel


def bass_soft(freq, dur, rng, vel=1.0, release=0.5):
    """Round, warm bass (sine with a little body)."""
    n = nsamp(dur + release)
    env = dsp.adsr(n, 0.06, 0.4, 0.85, release, hold=dur)
    ph = dsp.phase_from_freq(freq, n, rng.uniform(0, 1))
    x = np.sin(2 * np.pi * ph) + 0.25 * np.sin(4 * np.pi * ph) + 0.08 * np.sin(6 * np.pi * ph)
    return x * env * vel / 1.2


def bass_drive(freq, dur, rng, vel=1.0, release=0.06):
    """Punchy saw bass with a filter blip and a sine sub."""
    n = nsamp(dur + release)
    t = time_axis(n)
    env = dsp.adsr(n, 0.004, 0.15, 0.8, release, hold=dur)
    bl = np.exp(-t / 0.07)
    dark = dsp.make_table(lowpass_amps(freq, 260, 1.0, 8000, 40))
    brt = dsp.make_table(lowpass_amps(freq, 1700, 1.0, 8000, 40))
    ph = dsp.phase_from_freq(freq, n, rng.uniform(0, 1))
    saw = dsp.play_table(dark, ph, brt, bl)
    saw /= max(dsp.peak(brt), 1e-9)
    sub = np.sin(2 * np.pi * ph)
    x = np.tanh(1.6 * (0.7 * saw + 0.6 * sub)) / np.tanh(1.6)
    return x * env * vel


# --------------------------------------------------------------------------
# drums (all mono)
# --------------------------------------------------------------------------
def kick(rng, vel=1.0):
    n = nsamp(0.5)
    t = time_axis(n)
    f = 48 + 110 * np.exp(-t / 0.035)
    body = np.sin(2 * np.pi * np.cumsum(f) / SR) * dsp.exp_decay(n, 0.16, 0.001)
    click = dsp.bandpass(rng.standard_normal(n), 1500, 6000) * dsp.exp_decay(n, 0.004)
    x = body + click / dsp.peak(click) * 0.25
    return np.tanh(1.5 * x) / np.tanh(1.5) * vel


def snare(rng, vel=1.0):
    n = nsamp(0.45)
    t = time_axis(n)
    tone = (np.sin(2 * np.pi * 185 * t) + 0.5 * np.sin(2 * np.pi * 330 * t)) * dsp.exp_decay(n, 0.05, 0.001)
    wires = dsp.bandpass(rng.standard_normal(n), 1500, 9000) * dsp.exp_decay(n, 0.11, 0.001)
    x = tone * 0.6 + wires / dsp.peak(wires) * 0.9
    return x / dsp.peak(x) * vel


def hat(rng, vel=1.0, open_=False):
    n = nsamp(0.6 if open_ else 0.12)
    x = dsp.highpass(rng.standard_normal(n), 7000, 3)
    # a little metal: a few high square-ish partials
    t = time_axis(n)
    metal = sum(np.sign(np.sin(2 * np.pi * f * t)) for f in (3140, 4230, 5370))
    x = x / dsp.peak(x) + dsp.highpass(metal, 6000) * 0.08
    x *= dsp.exp_decay(n, 0.22 if open_ else 0.025, 0.0005)
    return x / dsp.peak(x) * vel


def crash(rng, vel=1.0):
    n = nsamp(2.6)
    t = time_axis(n)
    x = dsp.highpass(rng.standard_normal(n), 3000, 2)
    partials = np.zeros(n)
    for _ in range(24):
        f = rng.uniform(2500, 9000)
        partials += np.sin(2 * np.pi * f * t + rng.uniform(0, 6)) * rng.uniform(0.2, 1.0)
    x = x / dsp.peak(x) + 0.25 * partials / dsp.peak(partials)
    x *= dsp.exp_decay(n, 0.75, 0.002) * (1 + 1.5 * np.exp(-t / 0.05))
    return x / dsp.peak(x) * vel


def tom(rng, vel=1.0, freq=120.0):
    n = nsamp(0.6)
    t = time_axis(n)
    f = freq * (1 + 0.35 * np.exp(-t / 0.05))
    body = np.sin(2 * np.pi * np.cumsum(f) / SR) * dsp.exp_decay(n, 0.22, 0.001)
    skin = dsp.bandpass(rng.standard_normal(n), 300, 3000) * dsp.exp_decay(n, 0.03, 0.001)
    x = body + skin / dsp.peak(skin) * 0.3
    return x / dsp.peak(x) * vel


def taiko(rng, vel=1.0, freq=62):
    n = nsamp(1.4)
    t = time_axis(n)
    f = freq * (1 + 0.5 * np.exp(-t / 0.03))
    body = np.sin(2 * np.pi * np.cumsum(f) / SR) * dsp.exp_decay(n, 0.35, 0.001)
    over = np.sin(2 * np.pi * np.cumsum(f * 1.58) / SR) * dsp.exp_decay(n, 0.12, 0.001)
    skin = dsp.lowpass(rng.standard_normal(n), 1800) * dsp.exp_decay(n, 0.05, 0.001)
    x = body + 0.35 * over + skin / dsp.peak(skin) * 0.55
    x = np.tanh(1.3 * x)
    return x / dsp.peak(x) * vel


def frame_drum(rng, vel=1.0):
    n = nsamp(0.9)
    t = time_axis(n)
    f = 88 * (1 + 0.15 * np.exp(-t / 0.04))
    body = np.sin(2 * np.pi * np.cumsum(f) / SR) * dsp.exp_decay(n, 0.25, 0.003)
    skin = dsp.bandpass(rng.standard_normal(n), 150, 1600) * dsp.exp_decay(n, 0.06, 0.002)
    x = body + skin / dsp.peak(skin) * 0.4
    return x / dsp.peak(x) * vel


def shaker(rng, vel=1.0):
    n = nsamp(0.13)
    t = time_axis(n)
    x = dsp.bandpass(rng.standard_normal(n), 4000, 11000, 2)
    env = np.clip(t / 0.025, 0, 1) ** 2 * np.exp(-np.maximum(t - 0.025, 0) / 0.03)
    x *= env
    return x / dsp.peak(x) * vel


def rim(rng, vel=1.0):
    n = nsamp(0.15)
    t = time_axis(n)
    x = (np.sin(2 * np.pi * 1750 * t) + 0.6 * np.sin(2 * np.pi * 520 * t)) * dsp.exp_decay(n, 0.012, 0.0003)
    x += dsp.bandpass(rng.standard_normal(n), 2000, 8000) * dsp.exp_decay(n, 0.004) * 0.3
    return x / dsp.peak(x) * vel


def chime(freq, rng, vel=1.0):
    n = nsamp(3.0)
    t = time_axis(n)
    x = np.zeros(n)
    for r, a, tau in [(1.0, 1.0, 1.6), (2.76, 0.5, 0.9), (5.4, 0.25, 0.5), (8.93, 0.12, 0.3)]:
        x += a * np.sin(2 * np.pi * freq * r * t + rng.uniform(0, 6)) * np.exp(-t / tau)
    return x * np.clip(t / 0.001, 0, 1) * vel / 1.5


# --------------------------------------------------------------------------
# sequencer
# --------------------------------------------------------------------------
class Song:
    """A loop of `bars` bars. Notes are placed in beats from the start."""

    def __init__(self, bpm, bars, seed, beats_per_bar=4, tail=8.0):
        self.bpm = bpm
        self.bpb = beats_per_bar
        self.spb = 60.0 * SR / bpm  # samples per beat
        self.length = int(round(bars * beats_per_bar * self.spb))
        self.total = self.length + nsamp(tail)
        self.rng = np.random.default_rng(seed)
        self.dry = np.zeros((self.total, 2))
        self.verb = np.zeros((self.total, 2))
        self.echo = np.zeros((self.total, 2))
        self.beat_s = 60.0 / bpm
        self.energy = {}  # per-voice energy, to balance the mix by numbers

    def _tally(self, name, x, gain):
        self.energy[name] = self.energy.get(name, 0.0) + float(np.sum(np.square(x))) * gain * gain

    def secs(self, beats):
        return beats * self.beat_s

    def pos(self, bar, beat=0.0):
        """Absolute beat of bar (1-based) + beat-in-bar."""
        return (bar - 1) * self.bpb + beat

    def put(self, x, beat, gain=1.0, pan=0.0, send=0.0, echo=0.0, humanize=0.0):
        x = np.asarray(x, dtype=float)
        if x.ndim == 1:
            x = stereo(x, pan)
        elif pan:
            gl, gr = dsp.pan_gains(pan)
            x = x * np.array([gl, gr]) * np.sqrt(2)
        jitter = self.rng.uniform(-humanize, humanize) if humanize else 0.0
        i = int(round(beat * self.spb + jitter * SR))
        if i < 0:  # a hair before bar 1: it belongs to the end of the loop
            i += self.length
        m = min(len(x), self.total - i)
        if m <= 0:
            return
        x = x[:m] * gain
        self.dry[i:i + m] += x
        if send:
            self.verb[i:i + m] += x * send
        if echo:
            self.echo[i:i + m] += x * echo

    def note(self, voice, beat, beats, midi, vel=1.0, gain=1.0, pan=0.0, send=0.0,
             echo=0.0, humanize=0.004, **kw):
        x = voice(float(dsp.midi_hz(midi)), self.secs(beats), self.rng, vel, **kw)
        self._tally(voice.__name__, x, gain)
        self.put(x, beat, gain, pan, send, echo, humanize)

    def hit(self, drum, beat, vel=1.0, gain=1.0, pan=0.0, send=0.0, humanize=0.003, **kw):
        x = drum(self.rng, vel, **kw)
        self._tally(drum.__name__, x, gain)
        self.put(x, beat, gain, pan, send, 0.0, humanize)

    def balance(self):
        """RMS of each voice over the whole loop, in dB (dry, before effects)."""
        n = self.length
        return {k: dsp.db(np.sqrt(v / n)) for k, v in sorted(self.energy.items())}

    def render(self, rt60, ir_len, echo_beats=0.75, echo_fb=0.35, echo_taps=5,
               verb_gain=1.0, predelay=0.02, damp_hi=0.45):
        """Mix dry + echo + reverb, then fold the tail back onto bar 1."""
        out = self.dry.copy()
        if np.any(self.echo):
            d = int(round(echo_beats * self.spb))
            e = np.zeros_like(self.echo)
            g = 1.0
            for k in range(1, echo_taps + 1):
                g *= echo_fb
                src = self.echo[:self.total - k * d]
                if k % 2:  # ping-pong
                    src = src[:, ::-1]
                e[k * d:] += src * g
            e = dsp.lowpass(e, 4500, 1)
            out += e
            self.verb += e * 0.6
        ir = dsp.reverb_ir(rt60, ir_len, self.rng, predelay=predelay, damp_hi=damp_hi)
        wet = dsp.convolve(self.verb, ir)[:self.total]
        out += wet * verb_gain * 0.35
        loop = out[:self.length].copy()
        tail = out[self.length:]
        k = 0
        while k < len(tail):  # tails longer than the loop wrap more than once
            m = min(self.length, len(tail) - k)
            loop[:m] += tail[k:k + m]
            k += m
        return loop
