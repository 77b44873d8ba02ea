#!/usr/bin/python3
"""Level/format check for the QUILLMERE sound and music assets.

Prints, for every Assets/Sounds/*.wav and Assets/Music/*.mp3: sample rate,
channels, duration, peak and RMS (dBFS), and the level of the first 0.5 ms and
last 5 ms (to spot clicks). MP3s are decoded with `lame --decode` into a temp dir.
For music it also prints the RMS of each quarter, to show the piece moves, and
the jump between the last and first sample (loop seam).

Exits non-zero if something is out of range: wrong rate, clipping, effects
longer than 1.5 s (win/laugh excepted), music shorter than 45 s, or an
effect that does not start and end near silence.

Run:  /usr/bin/python3 tools/audio/check_audio.py [REPO_ROOT]
"""
import glob
import os
import subprocess
import sys
import tempfile

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import dsp  # noqa: E402

ROOT = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else
                       os.path.join(os.path.dirname(__file__), '..', '..'))
LONG_OK = {'win.wav': (2.0, 5.0), 'lust_laugh.wav': (1.5, 4.0)}


def edge_db(x, head_ms=0.5, tail_ms=5):
    """Peak of the first head_ms and of the last tail_ms, in dBFS."""
    h = int(dsp.SR * head_ms / 1000)
    t = int(dsp.SR * tail_ms / 1000)
    return dsp.db(dsp.peak(x[:h])), dsp.db(dsp.peak(x[-t:]))


def main():
    problems = []
    print('%-26s %6s %3s %9s %8s %8s %8s %8s' % ('file', 'rate', 'ch', 'seconds', 'peak',
                                                 'rms', 'start', 'end'))
    for path in sorted(glob.glob(os.path.join(ROOT, 'Assets', 'Sounds', '*.wav'))):
        name = os.path.basename(path)
        x, sr = dsp.read_wav(path)
        ch = 1 if x.ndim == 1 else x.shape[1]
        dur = x.shape[0] / sr
        pk, r = dsp.db(dsp.peak(x)), dsp.db(dsp.rms(x))
        a, b = edge_db(x)
        print('%-26s %6d %3d %9.3f %8.2f %8.2f %8.1f %8.1f' % (name, sr, ch, dur, pk, r, a, b))
        lo, hi = LONG_OK.get(name, (0.05, 1.5))
        if sr != 44100:
            problems.append('%s: rate %d' % (name, sr))
        if not lo <= dur <= hi:
            problems.append('%s: duration %.3f outside %.1f-%.1f s' % (name, dur, lo, hi))
        if pk > -0.1:
            problems.append('%s: peak %.2f dBFS' % (name, pk))
        if a > -12 or b > -40:
            problems.append('%s: edges not faded (%.1f / %.1f dBFS)' % (name, a, b))
    with tempfile.TemporaryDirectory() as tmp:
        for path in sorted(glob.glob(os.path.join(ROOT, 'Assets', 'Music', '*.mp3'))):
            name = os.path.basename(path)
            info = subprocess.run(['file', '-b', path], capture_output=True, text=True).stdout.strip()
            wav = os.path.join(tmp, name + '.wav')
            subprocess.run(['lame', '--quiet', '--decode', path, wav], check=True)
            x, sr = dsp.read_wav(wav)
            ch = 1 if x.ndim == 1 else x.shape[1]
            dur = x.shape[0] / sr
            pk, r = dsp.db(dsp.peak(x)), dsp.db(dsp.rms(x))
            a, b = edge_db(x)
            print('%-26s %6d %3d %9.3f %8.2f %8.2f %8.1f %8.1f' % (name, sr, ch, dur, pk, r, a, b))
            q = x.shape[0] // 4
            parts = ' '.join('%.1f' % dsp.db(dsp.rms(x[i * q:(i + 1) * q])) for i in range(4))
            print('    %s' % info)
            print('    rms by quarter: %s dBFS' % parts)
            if sr != 44100 or ch != 2:
                problems.append('%s: %d Hz %d ch' % (name, sr, ch))
            if 'layer III' not in info:
                problems.append('%s: not MPEG layer III (%s)' % (name, info))
            if dur < 45:
                problems.append('%s: only %.1f s' % (name, dur))
            if pk >= 0.0:
                problems.append('%s: decoded peak %.2f dBFS' % (name, pk))
    for p in problems:
        print('PROBLEM:', p)
    print('OK' if not problems else '%d problem(s)' % len(problems))
    return 1 if problems else 0


if __name__ == '__main__':
    sys.exit(main())
