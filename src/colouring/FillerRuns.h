#pragma once

// The bucket fill's steps over several pixels at once, and the textured fill's random
// bytes and record of decided pixels. Used by FillerBucket.cpp only.
#include "colouring/Filler.h"
#include "colouring/FillerRows.h"

#include <algorithm>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// The textured fill's speckle: each pixel of the region is decided once, by a byte of a
// fast generator seeded once per fill. Pixels already decided are marked in a bitmap (one
// bit a pixel, kept by the engine), so that the scans treat a refused pixel as filled and
// the region is walked exactly as a plain fill walks it.
struct Filler::Speckle {
    // Chance out of 256 that a pixel takes the colour: the rates the earlier textured fill
    // (one write in four, offered again by every entry that crossed a pixel left white)
    // came to on real regions, 68 % of open pixels and 55 % of line pixels.
    static constexpr quint32 openChance = 175; // 1 - (3/4)^4
    static constexpr quint32 lineChance = 140;

    quint64 state = 1;
    quint64 bits = 0;
    int bytesLeft = 0;
    quint64* done = nullptr; // the bitmap, `words` words a row
    qsizetype words = 0;

    void seed(quint32 s)
    {
        // splitmix64 spreads the seed; xorshift must not start at 0.
        quint64 z = quint64(s) + 0x9E3779B97F4A7C15ull;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        state = (z ^ (z >> 31)) | 1;
        bytesLeft = 0;
    }
    // xorshift64*: eight usable random bytes a call. The runs keep the state in a register
    // while they last and step it with this too.
    static quint64 step(quint64& s)
    {
        s ^= s >> 12;
        s ^= s << 25;
        s ^= s >> 27;
        return s * 0x2545F4914F6CDD1Dull;
    }
    quint64 next() { return step(state); }
    quint32 byte()
    {
        if (bytesLeft == 0) {
            bits = next();
            bytesLeft = 8;
        }
        const quint32 b = quint32(bits & 255);
        bits >>= 8;
        --bytesLeft;
        return b;
    }
    quint64* row(int y) const { return done + qsizetype(y) * words; }
};

namespace filler_runs {
using filler_rows::rgbMask;
using Speckle = Filler::Speckle;

// One row of the bitmap of decided pixels.
struct DoneRow {
    quint64* w;
    bool test(int x) const { return (w[x >> 6] >> (x & 63)) & 1; }
    void set(int x) const { w[x >> 6] |= quint64(1) << (x & 63); }
    // Bits of the n (at most 31) pixels from x; the row's words reach past x + n - 1.
    unsigned get(int x, int n) const
    {
        const int o = x & 63;
        quint64 v = w[x >> 6] >> o;
        if (o + n > 64)
            v |= w[(x >> 6) + 1] << (64 - o);
        return unsigned(v) & ((1u << n) - 1);
    }
    void setBits(int x, unsigned bits) const
    {
        const int o = x & 63;
        w[x >> 6] |= quint64(bits) << o;
        if (o > 60)
            w[(x >> 6) + 1] |= quint64(bits) >> (64 - o);
    }
    void setRun(int x, int n) const
    {
        const int o = x & 63;
        const quint64 bitsOn = (quint64(1) << n) - 1;
        w[x >> 6] |= bitsOn << o;
        if (o + n > 64)
            w[(x >> 6) + 1] |= bitsOn >> (64 - o);
    }
};

#if defined(__SSE2__)
// Runs of the common case, four pixels a step: a scan colours open pixels that do not yet
// hold their target colour, a skip passes line pixels (colouring them) and open pixels that
// already hold it, and a bleed colours the line pixels among the four at a scan's end. Each
// returns where it stopped; the caller takes the pixel there one at a time. Speckled runs
// also treat decided pixels as filled, and colour each pixel they decide by its own chance.
template <bool Speckled>
struct Runs {
    const QRgb* mask;
    const QRgb* paper;
    QRgb* pic;
    Colour fill;
    // The same columns of the row a run's entry will scan next, fetched ahead while the run
    // is painted.
    const QRgb* nextMask;
    const QRgb* nextPaper;
    const QRgb* nextPic;
    Speckle* speckle;
    DoneRow done;

    static __m128i load(const QRgb* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
    static __m128i rgb() { return _mm_set1_epi32(int(rgbMask)); }
    static int bitsOf(__m128i lanes) { return _mm_movemask_ps(_mm_castsi128_ps(lanes)); }
    static __m128i lanesOf(int bits)
    {
        const __m128i sel = _mm_setr_epi32(1, 2, 4, 8);
        return _mm_cmpeq_epi32(_mm_and_si128(_mm_set1_epi32(bits), sel), sel);
    }

    void prefetch(int x) const
    {
        __builtin_prefetch(nextMask + x);
        __builtin_prefetch(nextPaper + x);
        __builtin_prefetch(nextPic + x, 1);
    }
    int open(int x) const { return bitsOf(_mm_cmpeq_epi32(_mm_and_si128(load(mask + x), rgb()), rgb())); }
    // Target colours of four pixels (no alpha): white paper gives the fill colour, other
    // paper is multiplied per channel, a*b/255 cut down as (t + 1 + (t >> 8)) >> 8.
    __m128i targets(int x) const
    {
        const __m128i p = load(paper + x);
        const __m128i f = _mm_set1_epi32(int(fill));
        const __m128i prgb = _mm_and_si128(p, rgb());
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(prgb, rgb())) == 0xFFFF)
            return f;
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(prgb, _mm_setzero_si128())) == 0xFFFF)
            return _mm_setzero_si128(); // black paper: black lines stay black
        const __m128i zero = _mm_setzero_si128();
        const __m128i f16 = _mm_unpacklo_epi8(f, zero); // alpha 0: so is the product's
        const __m128i one = _mm_set1_epi16(1);
        auto half = [&](__m128i p16) {
            const __m128i t = _mm_mullo_epi16(p16, f16);
            return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(t, one), _mm_srli_epi16(t, 8)), 8);
        };
        return _mm_packus_epi16(half(_mm_unpacklo_epi8(p, zero)), half(_mm_unpackhi_epi8(p, zero)));
    }
    // Lanes that already hold their target colour.
    int same(int x, __m128i t) const { return bitsOf(_mm_cmpeq_epi32(_mm_and_si128(load(pic + x), rgb()), t)); }
    // Open pixels not yet filled (Speckled: nor decided); t gets their targets.
    int paintable(int x, __m128i& t) const
    {
        t = targets(x);
        int bits = open(x) & ~same(x, t);
        if constexpr (Speckled)
            bits &= ~int(done.get(x, 4));
        return bits;
    }
    // Writes the lanes given (Speckled: decides those not yet decided, each taking its
    // colour with the chance given).
    void put(int x, int lanes, __m128i t, quint32 chance = Speckle::openChance) const
    {
        if constexpr (Speckled) {
            lanes &= ~int(done.get(x, 4));
            if (!lanes)
                return;
            done.setBits(x, unsigned(lanes));
            if (speckle->bytesLeft < 4) {
                speckle->bits = speckle->next();
                speckle->bytesLeft = 8;
            }
            const __m128i r = _mm_unpacklo_epi16(
                _mm_unpacklo_epi8(_mm_cvtsi32_si128(int(quint32(speckle->bits))), _mm_setzero_si128()),
                _mm_setzero_si128());
            speckle->bits >>= 32;
            speckle->bytesLeft -= 4;
            lanes &= bitsOf(_mm_cmplt_epi32(r, _mm_set1_epi32(int(chance))));
        }
        if (!lanes)
            return;
        const __m128i colours = _mm_or_si128(t, _mm_set1_epi32(int(0xFF000000u)));
        __m128i* at = reinterpret_cast<__m128i*>(pic + x);
        if (lanes == 15) {
            _mm_storeu_si128(at, colours);
        } else {
            const __m128i m = lanesOf(lanes);
            _mm_storeu_si128(at, _mm_or_si128(_mm_and_si128(m, colours), _mm_andnot_si128(m, load(pic + x))));
        }
    }

    // Scans rightwards from x while the pixels are paintable, up to end (exclusive), eight
    // pixels a step, fetching the next row's columns once a cache line (16 pixels).
    // `stopped` tells that the pixel returned was judged not paintable.
    int paintRight(int x, int end, bool& stopped) const
    {
        quint64 state = Speckled ? speckle->state : 0; // a register while the run lasts
        if constexpr (Speckled)
            x = speckleRight16(x, end, state);
        else
            x = paintRight16(x, end);
        for (; x + 8 <= end; x += 8) {
            __m128i t0, t1;
            int bits;
            if constexpr (Speckled) {
                t0 = targets(x);
                t1 = targets(x + 4);
                bits = ((open(x) & ~same(x, t0)) | (open(x + 4) & ~same(x + 4, t1)) << 4) & ~int(done.get(x, 8));
            } else {
                bits = paintable(x, t0) | paintable(x + 4, t1) << 4;
            }
            if (bits != 255) {
                if constexpr (Speckled)
                    speckle->state = state;
                const int n = __builtin_ctz(~bits); // paintable pixels before the first other one
                const int lanes = (1 << n) - 1;
                put(x, lanes & 15, t0);
                put(x + 4, lanes >> 4, t1);
                stopped = true;
                return x + n;
            }
            if ((x & 15) < 8)
                prefetch(x);
            if constexpr (Speckled) {
                // One random byte a pixel, widened to a lane and compared with the chance.
                const quint64 r = Speckle::step(state);
                const __m128i zero = _mm_setzero_si128();
                const __m128i r16 = _mm_unpacklo_epi8(_mm_cvtsi64_si128(qint64(r)), zero);
                const __m128i chance = _mm_set1_epi32(int(Speckle::openChance));
                const __m128i alpha = _mm_set1_epi32(int(0xFF000000u));
                const __m128i take0 = _mm_cmplt_epi32(_mm_unpacklo_epi16(r16, zero), chance);
                const __m128i take1 = _mm_cmplt_epi32(_mm_unpackhi_epi16(r16, zero), chance);
                __m128i* at = reinterpret_cast<__m128i*>(pic + x);
                _mm_storeu_si128(at, _mm_or_si128(_mm_and_si128(take0, _mm_or_si128(t0, alpha)), _mm_andnot_si128(take0, load(pic + x))));
                _mm_storeu_si128(at + 1, _mm_or_si128(_mm_and_si128(take1, _mm_or_si128(t1, alpha)), _mm_andnot_si128(take1, load(pic + x + 4))));
                done.setRun(x, 8);
            } else {
                put(x, 15, t0);
                put(x + 4, 15, t1);
            }
            // Past a stretch of shaded paper or of decided pixels, white paper goes sixteen
            // pixels a step again.
            const __m128i f = _mm_set1_epi32(int(fill));
            if (_mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi32(t0, f), _mm_cmpeq_epi32(t1, f))) == 0xFFFF) {
                if constexpr (Speckled)
                    x = speckleRight16(x + 8, end, state) - 8;
                else
                    x = paintRight16(x + 8, end) - 8;
            }
        }
        if constexpr (Speckled)
            speckle->state = state;
        if (x + 4 <= end) {
            __m128i t;
            const int n = __builtin_ctz(~paintable(x, t));
            put(x, (1 << n) - 1, t);
            stopped = n < 4;
            x += n;
        }
        return x;
    }
    // The commonest stretch of all, a cache line a step: open pixels on white paper that do
    // not hold the fill colour yet. Returns where that stops holding (or near end), having
    // painted up to there; paintRight goes on from there.
    int paintRight16(int x, int end) const
    {
        const __m128i alpha = _mm_set1_epi32(int(0xFF000000u));
        const __m128i colour = _mm_or_si128(_mm_set1_epi32(int(fill)), alpha);
        for (; x + 16 <= end; x += 16) {
            auto good = [&](int at) {
                const __m128i white = _mm_cmpeq_epi32(
                    _mm_and_si128(_mm_and_si128(load(mask + at), load(paper + at)), rgb()), rgb());
                const __m128i same = _mm_cmpeq_epi32(_mm_or_si128(load(pic + at), alpha), colour);
                return bitsOf(_mm_andnot_si128(same, white));
            };
            // One test for all sixteen first; the lanes only where it fails.
            const __m128i m = _mm_and_si128(_mm_and_si128(load(mask + x), load(mask + x + 4)),
                                            _mm_and_si128(load(mask + x + 8), load(mask + x + 12)));
            const __m128i p = _mm_and_si128(_mm_and_si128(load(paper + x), load(paper + x + 4)),
                                            _mm_and_si128(load(paper + x + 8), load(paper + x + 12)));
            auto same = [&](int at) { return _mm_cmpeq_epi32(_mm_or_si128(load(pic + at), alpha), colour); };
            if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(_mm_and_si128(m, p), rgb()), rgb())) != 0xFFFF
                || _mm_movemask_epi8(_mm_or_si128(_mm_or_si128(same(x), same(x + 4)), _mm_or_si128(same(x + 8), same(x + 12))))) {
                const int bits = good(x) | good(x + 4) << 4 | good(x + 8) << 8 | good(x + 12) << 12;
                const int n = __builtin_ctz(~unsigned(bits));
                int i = 0;
                for (; i + 4 <= n; i += 4)
                    _mm_storeu_si128(reinterpret_cast<__m128i*>(pic + x + i), colour);
                if (i < n) {
                    const __m128i keep = lanesOf((1 << (n - i)) - 1);
                    __m128i* at = reinterpret_cast<__m128i*>(pic + x + i);
                    _mm_storeu_si128(at, _mm_or_si128(_mm_and_si128(keep, colour), _mm_andnot_si128(keep, load(pic + x + i))));
                }
                return x + n;
            }
            prefetch(x);
            __m128i* at = reinterpret_cast<__m128i*>(pic + x);
            _mm_storeu_si128(at, colour);
            _mm_storeu_si128(at + 1, colour);
            _mm_storeu_si128(at + 2, colour);
            _mm_storeu_si128(at + 3, colour);
        }
        return x;
    }
    // The same stretch for the textured fill: sixteen open pixels on white paper, none
    // holding the fill colour nor decided yet, each taking it by its own chance. Stops (for
    // paintRight to go on) where that does not hold for all sixteen.
    int speckleRight16(int x, int end, quint64& state) const
    {
        const __m128i alpha = _mm_set1_epi32(int(0xFF000000u));
        const __m128i colour = _mm_or_si128(_mm_set1_epi32(int(fill)), alpha);
        const __m128i below = _mm_set1_epi8(char(Speckle::openChance - 1));
        for (; x + 16 <= end; x += 16) {
            const __m128i m = _mm_and_si128(_mm_and_si128(load(mask + x), load(mask + x + 4)),
                                            _mm_and_si128(load(mask + x + 8), load(mask + x + 12)));
            const __m128i p = _mm_and_si128(_mm_and_si128(load(paper + x), load(paper + x + 4)),
                                            _mm_and_si128(load(paper + x + 8), load(paper + x + 12)));
            const __m128i c[4] = {load(pic + x), load(pic + x + 4), load(pic + x + 8), load(pic + x + 12)};
            auto same = [&](int i) { return _mm_cmpeq_epi32(_mm_or_si128(c[i], alpha), colour); };
            if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(_mm_and_si128(m, p), rgb()), rgb())) != 0xFFFF
                || _mm_movemask_epi8(_mm_or_si128(_mm_or_si128(same(0), same(1)), _mm_or_si128(same(2), same(3))))
                || done.get(x, 16) != 0)
                break;
            prefetch(x);
            // Sixteen random bytes; a pixel takes the colour when its byte is below the chance.
            quint64 r[2];
            for (quint64& v : r)
                v = Speckle::step(state);
            const __m128i bytes = _mm_set_epi64x(qint64(r[1]), qint64(r[0]));
            const __m128i take8 = _mm_cmpeq_epi8(_mm_min_epu8(bytes, below), bytes);
            const __m128i take16[2] = {_mm_unpacklo_epi8(take8, take8), _mm_unpackhi_epi8(take8, take8)};
            for (int i = 0; i < 4; ++i) {
                const __m128i take = i & 1 ? _mm_unpackhi_epi16(take16[i / 2], take16[i / 2])
                                           : _mm_unpacklo_epi16(take16[i / 2], take16[i / 2]);
                _mm_storeu_si128(reinterpret_cast<__m128i*>(pic + x + 4 * i),
                                 _mm_or_si128(_mm_and_si128(take, colour), _mm_andnot_si128(take, c[i])));
            }
            done.setRun(x, 16);
        }
        return x;
    }
    // Scans leftwards from x while the pixels are paintable, down to 0; returns the first
    // column (from the right) that is not painted here.
    int paintLeft(int x, bool& stopped) const
    {
        while (x >= 3) {
            __m128i t;
            const int bits = paintable(x - 3, t);
            if (bits != 15) {
                const int n = __builtin_clz(~(unsigned(bits) << 28)); // lanes x, x-1, ... paintable
                put(x - 3, (0xF << (4 - n)) & 0xF, t);
                stopped = true;
                return x - n;
            }
            put(x - 3, 15, t);
            x -= 4;
        }
        return x;
    }
    // Skips rightwards up to end (exclusive) over line pixels, colouring them, and over open
    // pixels already filled (Speckled: or decided); stops at the next open pixel to fill.
    // Lanes past end are read (within the row, up to width) but left alone.
    int passRight(int x, int end, int width, bool& stopped) const
    {
        while (x < end && x + 4 <= width) {
            const __m128i t = targets(x);
            const int valid = end - x >= 4 ? 15 : (1 << (end - x)) - 1;
            const int line = ~open(x) & valid;
            const int held = same(x, t);
            int pass = line | held;
            if constexpr (Speckled)
                pass |= int(done.get(x, 4));
            // Line pixels that already hold their colour need no write.
            if ((pass & valid) != valid) {
                const int k = __builtin_ctz(~pass);
                put(x, line & ~held & ((1 << k) - 1), t, Speckle::lineChance);
                stopped = true;
                return x + k;
            }
            put(x, line & ~held, t, Speckle::lineChance);
            x += 4;
        }
        return x; // past end only when the entry is done
    }
    // The line pixels among the four from x (a scan's end and three beside it).
    void bleed4(int x) const { put(x, ~open(x) & 15, targets(x), Speckle::lineChance); }
};
#endif

} // namespace filler_runs
