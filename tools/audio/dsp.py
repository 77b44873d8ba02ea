"""Small DSP toolbox shared by the QUILLMERE sound and music generators.

Nothing here writes files except write_wav(). Everything is plain numpy and
deterministic: randomness always comes from a numpy Generator created by the
caller with a fixed seed.

Not meant to be run directly; see make_audio.sh.
"""
import wave

import numpy as np

SR = 44100


# --------------------------------------------------------------------------
# basics
# --------------------------------------------------------------------------
def secs(n):
    return n / SR


def nsamp(seconds):
    return int(round(seconds * SR))


_T = np.arange(SR * 40) / SR
_T.setflags(write=False)


def time_axis(n):
    """Seconds for n samples (read-only view for the common short lengths)."""
    if n <= len(_T):
        return _T[:n]
    return np.arange(n) / SR


def db(x):
    return 20.0 * np.log10(np.maximum(x, 1e-12))


def undb(d):
    return 10.0 ** (d / 20.0)


def midi_hz(m):
    return 440.0 * 2.0 ** ((np.asarray(m, dtype=float) - 69.0) / 12.0)


def peak(x):
    return float(np.max(np.abs(x))) if len(x) else 0.0


def rms(x):
    return float(np.sqrt(np.mean(np.square(x)))) if len(x) else 0.0


# --------------------------------------------------------------------------
# envelopes
# --------------------------------------------------------------------------
def exp_decay(n, tau, attack=0.0):
    """Exponential decay with time constant tau (s) and an optional linear attack."""
    t = time_axis(n)
    e = np.exp(-t / max(tau, 1e-6))
    if attack > 0:
        a = np.clip(t / attack, 0.0, 1.0)
        e = e * np.sin(0.5 * np.pi * a)
    return e


def adsr(n, a, d, s, r, hold=None):
    """Piecewise envelope: attack a, decay d to level s, release r.

    The note is held until `hold` seconds (default: n minus the release), then
    released. Curves are smooth (raised cosine / exponential-ish)."""
    t = time_axis(n)
    total = n / SR
    if hold is None:
        hold = max(total - r, 0.0)
    env = np.empty(n)
    a = max(a, 1e-4)
    d = max(d, 1e-4)
    r = max(r, 1e-4)
    att = t < a
    env[att] = 0.5 - 0.5 * np.cos(np.pi * t[att] / a)
    dec = (~att)
    env[dec] = s + (1.0 - s) * np.exp(-(t[dec] - a) / (d / 3.0))
    # level reached at release start
    if hold < a:
        lvl = 0.5 - 0.5 * np.cos(np.pi * hold / a)
    else:
        lvl = s + (1.0 - s) * np.exp(-(hold - a) / (d / 3.0))
    rel = t >= hold
    env[rel] = lvl * np.exp(-(t[rel] - hold) / (r / 4.0))
    return env


def fade(x, fin=0.004, fout=0.02):
    """Raised-cosine fade-in/out so a clip starts and ends on silence."""
    x = np.array(x, dtype=float, copy=True)
    n = len(x)
    a = min(nsamp(fin), n // 2)
    b = min(nsamp(fout), n // 2)
    if a > 0:
        w = 0.5 - 0.5 * np.cos(np.pi * np.arange(a) / a)
        x[:a] *= w if x.ndim == 1 else w[:, None]
    if b > 0:
        w = 0.5 + 0.5 * np.cos(np.pi * (np.arange(b) + 1) / b)
        x[n - b:] *= w if x.ndim == 1 else w[:, None]
    return x


# --------------------------------------------------------------------------
# filters
# --------------------------------------------------------------------------
def fft_filter(x, response, pad=True):
    """Zero-phase filter: multiply the FFT bins by response(freqs).

    With pad=True the signal is zero padded (a plain linear filter on a one-shot
    sound); with pad=False the filter is circular, which is what we want on a
    looping music buffer."""
    x = np.asarray(x, dtype=float)
    n = x.shape[0]
    m = n
    if pad:
        m = 1 << int(np.ceil(np.log2(n * 2 + 1)))
    bins = np.fft.rfft(x, m, axis=0)
    f = np.fft.rfftfreq(m, 1.0 / SR)
    h = response(f)
    if bins.ndim == 2:
        h = h[:, None]
    y = np.fft.irfft(bins * h, m, axis=0)
    return y[:n]


def lp_resp(fc, order=2):
    return lambda f: 1.0 / np.sqrt(1.0 + (f / fc) ** (2 * order))


def hp_resp(fc, order=2):
    return lambda f: 1.0 / np.sqrt(1.0 + (fc / np.maximum(f, 1e-3)) ** (2 * order))


def bp_resp(lo, hi, order=2):
    lp = lp_resp(hi, order)
    hp = hp_resp(lo, order)
    return lambda f: lp(f) * hp(f)


def peak_resp(fc, q, gain_db):
    g = undb(gain_db) - 1.0

    def r(f):
        x = (f - fc) / (fc / q)
        return 1.0 + g / (1.0 + x * x)
    return r


def lowpass(x, fc, order=2, pad=True):
    return fft_filter(x, lp_resp(fc, order), pad)


def highpass(x, fc, order=2, pad=True):
    return fft_filter(x, hp_resp(fc, order), pad)


def bandpass(x, lo, hi, order=2, pad=True):
    return fft_filter(x, bp_resp(lo, hi, order), pad)


def stft_filter(x, gain_fn, win=1024, hop=256):
    """Time-varying filter: gain_fn(t_seconds, freqs) -> gains, applied per frame.

    Short-time Fourier transform with a Hann window and overlap-add; used for
    sweeping band-passes (whooshes)."""
    x = np.asarray(x, dtype=float)
    n = len(x)
    padded = np.concatenate([np.zeros(win), x, np.zeros(win + hop)])
    w = np.hanning(win + 1)[:-1]
    frames = (len(padded) - win) // hop + 1
    idx = np.arange(win)[None, :] + hop * np.arange(frames)[:, None]
    seg = padded[idx] * w
    bins = np.fft.rfft(seg, axis=1)
    f = np.fft.rfftfreq(win, 1.0 / SR)
    tc = (hop * np.arange(frames) + win / 2 - win) / SR
    gains = np.stack([gain_fn(t, f) for t in tc])
    out_frames = np.fft.irfft(bins * gains, win, axis=1) * w
    y = np.zeros(len(padded))
    norm = np.zeros(len(padded))
    np.add.at(y, idx.ravel(), out_frames.ravel())
    np.add.at(norm, idx.ravel(), np.tile(w * w, frames))
    y = y / np.maximum(norm, 1e-3)
    return y[win:win + n]


def biquad(x, b, a):
    """Direct form I biquad (plain python loop; fine for short clips)."""
    b0, b1, b2 = b
    _, a1, a2 = a
    y = np.zeros(len(x))
    x1 = x2 = y1 = y2 = 0.0
    xs = x.tolist()
    for i, xi in enumerate(xs):
        yi = b0 * xi + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2
        x2, x1 = x1, xi
        y2, y1 = y1, yi
        y[i] = yi
    return y


def resonator_tv(x, freq, bw):
    """Klatt-style two-pole resonator with per-sample frequency/bandwidth arrays.

    Unity gain at DC, like the classic formant synthesiser resonators."""
    n = len(x)
    freq = np.broadcast_to(np.asarray(freq, dtype=float), (n,))
    bw = np.broadcast_to(np.asarray(bw, dtype=float), (n,))
    c = -np.exp(-2.0 * np.pi * bw / SR)
    b = 2.0 * np.exp(-np.pi * bw / SR) * np.cos(2.0 * np.pi * freq / SR)
    a = 1.0 - b - c
    a, b, c = a.tolist(), b.tolist(), c.tolist()
    xs = np.asarray(x, dtype=float).tolist()
    y = [0.0] * n
    y1 = y2 = 0.0
    for i in range(n):
        yi = a[i] * xs[i] + b[i] * y1 + c[i] * y2
        y2 = y1
        y1 = yi
        y[i] = yi
    return np.array(y)


def one_pole_lp(x, fc):
    """Cheap one-pole low-pass (python loop)."""
    k = np.exp(-2.0 * np.pi * fc / SR)
    y = np.zeros(len(x))
    s = 0.0
    for i, v in enumerate(np.asarray(x, dtype=float).tolist()):
        s = v + k * (s - v)
        y[i] = s
    return y


# --------------------------------------------------------------------------
# oscillators
# --------------------------------------------------------------------------
def phase_from_freq(freq, n, phase0=0.0):
    """Running phase in cycles for a (possibly time-varying) frequency."""
    freq = np.broadcast_to(np.asarray(freq, dtype=float), (n,))
    ph = np.cumsum(freq) / SR
    return ph - ph[0] + phase0


def make_table(amps, phases=None, size=4096):
    """One period of a waveform whose k-th harmonic (k from 1) has amplitude amps[k-1]."""
    amps = np.asarray(amps, dtype=float)
    k = len(amps)
    if phases is None:
        phases = np.zeros(k)
    bins = np.zeros(size // 2 + 1, dtype=complex)
    bins[1:k + 1] = amps * np.exp(1j * (np.asarray(phases) - np.pi / 2))
    return np.fft.irfft(bins, size) * size / 2.0


def play_table(table, phase_cycles, mix_table=None, mix=None):
    """Wavetable playback with linear interpolation.

    If mix_table/mix are given the output crossfades from `table` (mix=0) to
    `mix_table` (mix=1) sample by sample, sharing the index arithmetic."""
    size = len(table)
    pos = (phase_cycles % 1.0) * size
    i0 = pos.astype(np.int64)
    frac = pos - i0
    i0 %= size
    if mix_table is not None:
        ext = np.stack([table, mix_table], axis=1)
        ext = np.concatenate([ext, ext[:1]], axis=0)
        a = ext[i0]
        b = ext[i0 + 1]
        v = a + (b - a) * frac[:, None]
        return v[:, 0] + (v[:, 1] - v[:, 0]) * mix
    ext = np.concatenate([table, table[:1]])
    a = ext[i0]
    return a + (ext[i0 + 1] - a) * frac


def harmonic_count(f0, fmax=18000.0, kmax=64):
    return int(max(1, min(kmax, fmax // max(f0, 1.0))))


def saw_amps(f0, rolloff=1.0, fmax=18000.0, kmax=64):
    k = np.arange(1, harmonic_count(f0, fmax, kmax) + 1)
    return 1.0 / k ** rolloff


def sine(freq, n, phase0=0.0):
    return np.sin(2 * np.pi * phase_from_freq(freq, n, phase0))


def white(n, rng):
    return rng.standard_normal(n)


# --------------------------------------------------------------------------
# space
# --------------------------------------------------------------------------
def reverb_ir(rt60, seconds, rng, predelay=0.015, damp_hi=0.45, stereo=True,
              early=6, width=1.0):
    """Synthetic hall impulse response: band-split noise with faster high decay."""
    n = nsamp(seconds)
    t = time_axis(n)
    chans = []
    for ch in range(2 if stereo else 1):
        noise = rng.standard_normal(n)
        low = lowpass(noise, 900, 2)
        mid = bandpass(noise, 900, 4500, 2)
        high = highpass(noise, 4500, 2)
        k = 6.91 / rt60
        ir = (low * np.exp(-t * k * 0.9)
              + mid * np.exp(-t * k * 1.15)
              + high * np.exp(-t * k * (1.15 / max(damp_hi, 0.05))))
        ir *= np.clip(t / 0.03, 0, 1)  # soft onset of the diffuse tail
        # a few early reflections
        for _ in range(early):
            d = nsamp(rng.uniform(0.004, 0.045))
            ir[d] += rng.uniform(-1, 1) * 4.0
        pd = nsamp(predelay)
        ir = np.concatenate([np.zeros(pd), ir])[:n]
        chans.append(ir)
    ir = np.stack(chans, axis=1) if stereo else chans[0][:, None]
    if stereo and width < 1.0:
        m = ir.mean(axis=1, keepdims=True)
        ir = m + (ir - m) * width
    ir /= np.sqrt(np.sum(ir ** 2) / ir.shape[1])
    return ir


def convolve(x, ir):
    """FFT convolution; x is (n,) or (n, c), ir is (m, c). Returns (n+m-1, c)."""
    x = np.asarray(x, dtype=float)
    if x.ndim == 1:
        x = x[:, None]
    if x.shape[1] == 1 and ir.shape[1] == 2:
        x = np.repeat(x, 2, axis=1)
    n = x.shape[0] + ir.shape[0] - 1
    m = 1 << int(np.ceil(np.log2(n)))
    X = np.fft.rfft(x, m, axis=0)
    H = np.fft.rfft(ir, m, axis=0)
    if H.shape[1] != X.shape[1]:
        H = np.repeat(H, X.shape[1], axis=1)
    return np.fft.irfft(X * H, m, axis=0)[:n]


def pan_gains(p):
    """Constant-power pan, p in [-1, 1]."""
    a = (p + 1.0) * np.pi / 4.0
    return np.cos(a), np.sin(a)


# --------------------------------------------------------------------------
# dynamics / mastering
# --------------------------------------------------------------------------
def soft_clip(x, drive=1.0):
    return np.tanh(x * drive) / np.tanh(drive)


def limiter(x, ceiling_db=-0.3, block=32, release=0.08, lookahead_blocks=2,
            circular=False):
    """Look-ahead peak limiter working on blocks, then interpolated per sample.

    Gain never lets a sample exceed the ceiling. If circular is True the signal
    is treated as a loop (the gain at the end knows about the start)."""
    x = np.asarray(x, dtype=float)
    mono = x.ndim == 1
    if mono:
        x = x[:, None]
    n = x.shape[0]
    ceil = undb(ceiling_db)
    pad = block * (lookahead_blocks + 4) + nsamp(release * 6)
    if circular:
        pad = min(pad, n)
        ext = np.concatenate([x[-pad:], x, x[:pad]], axis=0)
    else:
        ext = np.concatenate([np.zeros((pad, x.shape[1])), x, np.zeros((pad, x.shape[1]))], axis=0)
    m = ext.shape[0]
    nb = int(np.ceil(m / block))
    buf = np.zeros((nb * block, x.shape[1]))
    buf[:m] = ext
    pk = np.abs(buf).max(axis=1).reshape(nb, block).max(axis=1)
    req = np.minimum(1.0, ceil / np.maximum(pk, 1e-12))
    # look ahead / behind: a block's gain must satisfy its neighbours
    g = req.copy()
    for s in range(1, lookahead_blocks + 1):
        g[:-s] = np.minimum(g[:-s], req[s:])
        g[s:] = np.minimum(g[s:], req[:-s])
    # release smoothing (gain may only recover slowly); attack is the look-ahead
    coef = np.exp(-block / (release * SR))
    sm = np.empty(nb)
    cur = 1.0
    gl = g.tolist()
    for i in range(nb):
        v = gl[i]
        cur = v if v < cur else v + coef * (cur - v)
        sm[i] = cur
    # attack smoothing backwards so the gain ramps down before a peak
    coef_a = np.exp(-1.0 / max(lookahead_blocks, 1))
    cur = 1.0
    for i in range(nb - 1, -1, -1):
        v = sm[i]
        cur = v if v < cur else v + coef_a * (cur - v)
        sm[i] = cur
    sm = np.minimum(sm, g)
    centres = (np.arange(nb) + 0.5) * block
    gs = np.interp(np.arange(nb * block), centres, sm)[:m]
    y = ext * gs[:, None]
    y = y[pad:pad + n]
    y = np.clip(y, -ceil, ceil)
    return y[:, 0] if mono else y


def master(x, target_rms_db=None, ceiling_db=-0.3, circular=False, drive=None,
           iters=6, release=0.08):
    """Bring a mix up to loudness: optional soft saturation, gain, limiter.

    If target_rms_db is given the gain is searched so the limited result lands
    near that RMS; otherwise the peak is simply placed at the ceiling."""
    x = np.asarray(x, dtype=float)
    x = x / max(peak(x), 1e-12)
    if drive:
        x = soft_clip(x, drive)
        x = x / max(peak(x), 1e-12)
    ceil = undb(ceiling_db)
    if target_rms_db is None:
        return limiter(x * ceil, ceiling_db, circular=circular, release=release)
    gain = undb(target_rms_db) / max(rms(x), 1e-12)
    y = x
    for _ in range(iters):
        y = limiter(x * gain, ceiling_db, circular=circular, release=release)
        err = target_rms_db - db(rms(y))
        if abs(err) < 0.05:
            break
        gain *= undb(err)
    # never leave headroom unused: quiet-peaked material is lifted to the ceiling
    pk = peak(y)
    if 0 < pk < ceil * 0.98:
        y = limiter(y * (ceil / pk), ceiling_db, circular=circular, release=release)
    return y


# --------------------------------------------------------------------------
# output
# --------------------------------------------------------------------------
def to_pcm16(x):
    x = np.asarray(x, dtype=float)
    return np.clip(np.round(x * 32767.0), -32768, 32767).astype('<i2')


def write_wav(path, x):
    """Write mono (n,) or stereo (n, 2) float audio as 16-bit PCM, 44100 Hz."""
    x = np.asarray(x, dtype=float)
    ch = 1 if x.ndim == 1 else x.shape[1]
    data = to_pcm16(x)
    with wave.open(str(path), 'wb') as w:
        w.setnchannels(ch)
        w.setsampwidth(2)
        w.setframerate(SR)
        w.writeframes(data.tobytes())


def read_wav(path):
    with wave.open(str(path), 'rb') as w:
        ch = w.getnchannels()
        sw = w.getsampwidth()
        sr = w.getframerate()
        raw = w.readframes(w.getnframes())
    assert sw == 2, 'only 16-bit PCM here'
    a = np.frombuffer(raw, dtype='<i2').astype(float) / 32768.0
    if ch > 1:
        a = a.reshape(-1, ch)
    return a, sr
