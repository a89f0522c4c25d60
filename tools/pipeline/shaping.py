"""Signal processing for speech."""

import numpy as np

FRAME = 441  # 20 ms of speech


def resampled(samples, rate, new_rate):
    if rate == new_rate:
        return samples
    # Whole tenths of a second, so that both lengths are exact and quick to transform.
    padded = np.pad(samples, (0, -len(samples) % (rate // 10)))
    return np.fft.irfft(np.fft.rfft(padded), len(padded) * new_rate // rate) * new_rate / rate


def k_weighted(samples, rate):
    """As loud as the ear finds each pitch: the lows cut, the highs raised by 4 dB, as broadcast loudness meters do."""
    shelf_k = np.tan(np.pi * 1681.97 / rate)
    shelf_gain, shelf_q = 10 ** (4.0 / 20), 0.70718
    shelf_mid = shelf_gain**0.49967 * shelf_k / shelf_q
    shelf = ([shelf_gain + shelf_mid + shelf_k**2, 2 * (shelf_k**2 - shelf_gain), shelf_gain - shelf_mid + shelf_k**2],
             [1 + shelf_k / shelf_q + shelf_k**2, 2 * (shelf_k**2 - 1), 1 - shelf_k / shelf_q + shelf_k**2])
    low_k, low_q = np.tan(np.pi * 38.135 / rate), 0.50033
    low_cut = ([1, -2, 1], [1 + low_k / low_q + low_k**2, 2 * (low_k**2 - 1), 1 - low_k / low_q + low_k**2])
    # Filtered as one long product of spectra; the padding holds the filters' ringing.
    size = len(samples) + rate // 10
    z = np.exp(-1j * np.linspace(0, np.pi, size // 2 + 1))
    response = np.ones_like(z)
    for b, a in (shelf, low_cut):
        response *= np.polyval(b[::-1], z) / np.polyval(a[::-1], z)
    return np.fft.irfft(np.fft.rfft(samples, size) * response, size)[: len(samples)]


def loudness(samples, rate=22050):
    """The root mean square as heard: of K-weighted blocks of 400 ms, a quarter apart, leaving out those more than
    10 dB under their mean, as broadcast loudness meters measure it. A clip shorter than a block is one block."""
    weighted = k_weighted(samples, rate)
    size, hop = rate * 2 // 5, rate // 10
    energy = np.concatenate([[0], np.cumsum(weighted**2)])
    starts = np.arange(0, max(1, len(weighted) - size + 1), hop)
    powers = (energy[np.minimum(starts + size, len(weighted))] - energy[starts]) / np.minimum(size, len(weighted))
    return np.sqrt(powers[powers > 0.1 * powers.mean()].mean())


def audible(samples, earliest=0, rate=22050, margin=10, quietest=-66):
    """The first and last sample that a listener hears, breath and hiss included.

    A 5 ms frame is heard when it rises `margin` dB above the quiet that the voice leaves before
    `earliest` (its label of the first sound), or above `quietest` dBFS where there is no such quiet. Frames are
    weighed both whole and with the highs raised, where the aspiration of a p and the hiss of an f or a th lie."""
    size = int(0.005 * rate)
    count = len(samples) // size
    if count < 2:
        return 0, len(samples)
    # Differences weigh each pitch by how high it is, and unlike a filter of the whole clip they do not ring ahead.
    high = np.diff(samples, prepend=0)
    heard = np.zeros(count, bool)
    quiet_frames = max(0, (earliest - int(0.02 * rate)) // size)
    for signal in (samples, high):
        powers = 10 * np.log10(np.mean(signal[: count * size].reshape(count, size) ** 2, axis=1) + 1e-15)
        quiet = np.percentile(powers[:quiet_frames], 20) if quiet_frames >= 4 else -np.inf
        heard |= powers > max(quiet + margin, quietest)
    # A voice starts with two frames in a row, which a click does not, but may end on the single frame of a burst.
    steady = np.flatnonzero(heard[:-1] & heard[1:])
    steady = steady[steady >= quiet_frames]
    if not len(steady):
        return 0, len(samples)
    return steady[0] * size, min(len(samples), (np.flatnonzero(heard)[-1] + 1) * size)


def started(samples, earliest=0, lead=0.005, rate=22050):
    """From a moment before the first sound that is heard to a moment after the last, so that speech starts at once
    and no quiet first or last sound is lost."""
    first, last = audible(samples, earliest, rate)
    return samples[max(0, first - int(lead * rate)) : last + int(lead * rate)]


def levelled(samples, target):
    """At the target loudness, with the peaks that this would push past full scale rounded off."""
    knee, headroom = 0.6, 0.25
    samples = samples * target / loudness(samples)
    excess = np.maximum(0, np.abs(samples) - knee)
    return samples - np.sign(samples) * (excess - headroom * np.tanh(excess / headroom))


def held(samples, length):
    """Stretches a voiced sound at the same pitch, by overlapping frames where their waves line up."""
    hop, reach = FRAME // 2, FRAME // 3
    size = 2 * hop
    window = np.hanning(size + 1)[:-1]
    frames = np.lib.stride_tricks.sliding_window_view(samples, size)
    energies = np.sqrt(np.sum(frames**2, axis=1)) + 1e-9
    result = np.zeros(length + size)
    position = 0
    for start in range(0, length, hop):
        nominal = (len(frames) - 1 - hop) * start // length
        candidates = np.arange(max(0, nominal - reach), min(len(frames) - hop, nominal + reach))
        likeness = frames[candidates] @ frames[position + hop] / energies[candidates]
        position = candidates[np.argmax(likeness)]
        result[start : start + size] += window * frames[position] / energies[position]
    return result[:length]


def hissed(samples, length, contrast=1, seed=0):
    """Fresh noise of the same colour, its peaks and valleys deepened by the power `contrast`. Stretching a voiceless
    sound would make it buzz."""
    spectrum = np.abs(np.fft.rfft(np.diff(samples) * np.hanning(len(samples) - 1), length))
    smoothing = np.hanning(length // 50)
    colour = np.sqrt(np.convolve(spectrum**2, smoothing, "same"))
    # The difference above kept a neighbour's voice from leaking; this undoes it down to where voicing lies.
    colour /= np.maximum(0.15, 2 * np.sin(np.linspace(0, np.pi / 2, len(colour))))
    colour **= contrast
    return np.fft.irfft(colour * np.exp(2j * np.pi * np.random.default_rng(seed).random(len(colour))), length)
