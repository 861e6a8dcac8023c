#include "cofft.h"

#include <cmath>
#include <cstring>
#include <new>

#include <immintrin.h>

namespace {

// The step angle of the transform: a ten-digit value of 2 pi, kept as the
// transform has always used it, so that results stay reproducible.
constexpr double TwoPi10 = 6.28318530718;

// Blocks of this many points are taken through all their remaining stages at
// once, while they are in the fast caches. The twiddle factors of those
// stages come from a table of as many entries, built once per object and
// direction.
constexpr int32_t CacheBlock = 2048;

// Stages over longer blocks build their twiddles this many at a time.
constexpr int32_t Chunk = 64;

// About the arithmetic. Every butterfly of a stage with half-length h works
// on the points i and j = i + h with a twiddle w = (wr, wi):
//   x[i] = a + b,  d = a - b,
//   x[j] = (wr*d.re - wi*d.im, d.re*wi + d.im*wr),
// and the twiddles of each block are the sequence (1, 0), w1, w2, ... of the
// recurrence
//   wr' = c*wr - s*wi,  wi' = wi*c + wr*s,
// restarted at (1, 0) for every block. All blocks of a stage see the same
// sequence, so it is built once per stage and shared; a butterfly reads only
// the points of its own block, so stages may run block by block. The vector
// forms compute exactly the roundings above (the same products and sums,
// commuted, and a product subtracted as its negation added), so every path
// gives the same bits.

struct Steps
{
    double c[OsiFourier::MaxOrder];
    double s[OsiFourier::MaxOrder];
};

inline void rotate(double& wr, double& wi, double c, double s)
{
    const double r = c * wr - s * wi;
    wi = wi * c + wr * s;
    wr = r;
}

// Twiddle tables of the stages with half-lengths half, half/2, ..., 1 at
// entries h to 2h - 1 of `table`. The first stage's sequence and those of all
// the others (one after the other) are built side by side, as two independent
// chains of about half steps each.
void buildTable(OsiComplex* table, int32_t half, const double* c, const double* s)
{
    double ar = 1.0, ai = 0.0;
    double br = 1.0, bi = 0.0;
    int32_t hb = half / 2;
    int32_t pb = 0;
    int tb = 1;
    for (int32_t p = 0; p < half; ++p) {
        table[half + p] = OsiComplex{ar, ai};
        rotate(ar, ai, c[0], s[0]);
        if (hb >= 1) {
            table[hb + pb] = OsiComplex{br, bi};
            rotate(br, bi, c[tb], s[tb]);
            if (++pb == hb) {
                hb /= 2;
                pb = 0;
                ++tb;
                br = 1.0;
                bi = 0.0;
            }
        }
    }
}

// ---- baseline (SSE2) kernels ------------------------------------------------

inline void butterfly(OsiComplex* x, int32_t i, int32_t j, const OsiComplex& w)
{
    const __m128d lowSign = _mm_set_pd(0.0, -0.0);
    const __m128d a = _mm_loadu_pd(&x[i].re);
    const __m128d b = _mm_loadu_pd(&x[j].re);
    _mm_storeu_pd(&x[i].re, _mm_add_pd(a, b));
    const __m128d d = _mm_sub_pd(a, b);
    const __m128d wrr = _mm_set1_pd(w.re);
    const __m128d wii = _mm_xor_pd(_mm_set1_pd(w.im), lowSign);
    const __m128d swapped = _mm_shuffle_pd(d, d, 1);
    _mm_storeu_pd(&x[j].re, _mm_add_pd(_mm_mul_pd(d, wrr), _mm_mul_pd(swapped, wii)));
}

// A stage over the whole buffer (blocks longer than a cache block), with the
// butterflies of Kernel (Kernel::Width of them per call). The twiddles come a
// chunk at a time, and the next chunk is built while the first block uses the
// current one, so that the recurrence runs alongside the butterflies.
template <class Kernel>
__attribute__((always_inline)) inline void outerStage(OsiComplex* x, int32_t n, int32_t half, double c, double s)
{
    constexpr int32_t step = Kernel::Width;
    alignas(32) OsiComplex tw[2][Chunk];
    const int32_t span = 2 * half;
    double wr = 1.0, wi = 0.0;
    for (int32_t p = 0; p < Chunk; ++p) {
        tw[0][p] = OsiComplex{wr, wi};
        rotate(wr, wi, c, s);
    }
    int cur = 0;
    for (int32_t p0 = 0; p0 < half; p0 += Chunk) {
        const OsiComplex* w = tw[cur];
        OsiComplex* next = tw[cur ^ 1];
        OsiComplex* block = x + p0;
        if (p0 + Chunk < half) {
            for (int32_t p = 0; p < Chunk; p += step) {
                Kernel::butterflies(block, p, p + half, w + p);
                for (int32_t k = 0; k < step; ++k) {
                    next[p + k] = OsiComplex{wr, wi};
                    rotate(wr, wi, c, s);
                }
            }
        } else {
            for (int32_t p = 0; p < Chunk; p += step)
                Kernel::butterflies(block, p, p + half, w + p);
        }
        for (int32_t base = span; base < n; base += span) {
            OsiComplex* other = block + base;
            for (int32_t p = 0; p < Chunk; p += step)
                Kernel::butterflies(other, p, p + half, w + p);
        }
        cur ^= 1;
    }
}

struct Baseline
{
    static constexpr int32_t Width = 1;
    static void butterflies(OsiComplex* x, int32_t i, int32_t j, const OsiComplex* w) { butterfly(x, i, j, *w); }
};

void outerStageBaseline(OsiComplex* x, int32_t n, int32_t half, double c, double s)
{
    outerStage<Baseline>(x, n, half, c, s);
}

// All stages from half-length `half` down to 1 over one block of 2*half
// points, with twiddles from the table.
void innerStages(OsiComplex* x, int32_t half, const OsiComplex* table)
{
    const int32_t count = 2 * half;
    for (int32_t h = half; h >= 1; h /= 2) {
        const OsiComplex* w = table + h;
        for (int32_t base = 0; base < count; base += 2 * h)
            for (int32_t p = 0; p < h; ++p)
                butterfly(x + base, p, p + h, w[p]);
    }
}

// ---- AVX kernels: two butterflies per instruction ----------------------------

#if defined(__GNUC__) && !defined(OSI_FOURIER_BASELINE_ONLY)
#define OSI_FOURIER_AVX 1

#define OSI_AVX __attribute__((target("avx")))

// The twiddles w[0] and w[1] as the two factors of the butterfly's product:
// (wr, wr) and (-wi, wi) for each.
struct Factors2
{
    __m256d wrr;
    __m256d wii;
};

OSI_AVX inline Factors2 factors2(const OsiComplex* w)
{
    const __m256d lowSign = _mm256_set_pd(0.0, -0.0, 0.0, -0.0);
    const __m256d ww = _mm256_loadu_pd(&w[0].re);
    return Factors2{_mm256_unpacklo_pd(ww, ww), _mm256_xor_pd(_mm256_unpackhi_pd(ww, ww), lowSign)};
}

OSI_AVX inline __m256d multiply2(__m256d d, const Factors2& f)
{
    return _mm256_add_pd(_mm256_mul_pd(d, f.wrr), _mm256_mul_pd(_mm256_permute_pd(d, 0x5), f.wii));
}

// Butterflies on the point pairs (i, j) and (i+1, j+1), with the twiddles
// w[0] and w[1].
OSI_AVX inline void butterfly2(OsiComplex* x, int32_t i, int32_t j, const OsiComplex* w)
{
    const __m256d a = _mm256_loadu_pd(&x[i].re);
    const __m256d b = _mm256_loadu_pd(&x[j].re);
    _mm256_storeu_pd(&x[i].re, _mm256_add_pd(a, b));
    _mm256_storeu_pd(&x[j].re, multiply2(_mm256_sub_pd(a, b), factors2(w)));
}

// Two stages at once, half-lengths h and h/2, over `count` points: each group
// of four points at p, p + h/2, p + h and p + 3h/2 of a block goes through
// both stages while it is held in registers.
OSI_AVX void twoStagesAvx(OsiComplex* x, int32_t count, int32_t h, const OsiComplex* w1, const OsiComplex* w2)
{
    const int32_t q = h / 2;
    for (int32_t base = 0; base < count; base += 2 * h) {
        OsiComplex* r0 = x + base;
        OsiComplex* r1 = r0 + q;
        OsiComplex* r2 = r0 + h;
        OsiComplex* r3 = r2 + q;
        for (int32_t p = 0; p < q; p += 2) {
            const __m256d a0 = _mm256_loadu_pd(&r0[p].re);
            const __m256d a1 = _mm256_loadu_pd(&r1[p].re);
            const __m256d a2 = _mm256_loadu_pd(&r2[p].re);
            const __m256d a3 = _mm256_loadu_pd(&r3[p].re);
            const __m256d s0 = _mm256_add_pd(a0, a2);
            const __m256d m2 = multiply2(_mm256_sub_pd(a0, a2), factors2(w1 + p));
            const __m256d s1 = _mm256_add_pd(a1, a3);
            const __m256d m3 = multiply2(_mm256_sub_pd(a1, a3), factors2(w1 + p + q));
            const Factors2 f = factors2(w2 + p);
            _mm256_storeu_pd(&r0[p].re, _mm256_add_pd(s0, s1));
            _mm256_storeu_pd(&r1[p].re, multiply2(_mm256_sub_pd(s0, s1), f));
            _mm256_storeu_pd(&r2[p].re, _mm256_add_pd(m2, m3));
            _mm256_storeu_pd(&r3[p].re, multiply2(_mm256_sub_pd(m2, m3), f));
        }
    }
}

struct Avx
{
    static constexpr int32_t Width = 2;
    OSI_AVX static void butterflies(OsiComplex* x, int32_t i, int32_t j, const OsiComplex* w)
    {
        butterfly2(x, i, j, w);
    }
};

OSI_AVX void outerStageAvx(OsiComplex* x, int32_t n, int32_t half, double c, double s)
{
    outerStage<Avx>(x, n, half, c, s);
}

// The last two stages (half-lengths 2 and 1) on groups of four points.
OSI_AVX inline void lastStages(OsiComplex* x, const OsiComplex* w2)
{
    const __m256d lowSign = _mm256_set_pd(0.0, -0.0, 0.0, -0.0);
    // Half-length 2: the pairs (0, 2) and (1, 3).
    const __m256d a = _mm256_loadu_pd(&x[0].re);
    const __m256d b = _mm256_loadu_pd(&x[2].re);
    const __m256d sum = _mm256_add_pd(a, b);
    const __m256d d = _mm256_sub_pd(a, b);
    const __m256d ww = _mm256_loadu_pd(&w2[0].re);
    const __m256d prod = _mm256_add_pd(
        _mm256_mul_pd(d, _mm256_unpacklo_pd(ww, ww)),
        _mm256_mul_pd(_mm256_permute_pd(d, 0x5), _mm256_xor_pd(_mm256_unpackhi_pd(ww, ww), lowSign)));
    // Half-length 1, twiddle (1, 0): the pairs (0, 1) and (2, 3).
    const __m256d lo = _mm256_permute2f128_pd(sum, prod, 0x20);
    const __m256d hi = _mm256_permute2f128_pd(sum, prod, 0x31);
    const __m256d s2 = _mm256_add_pd(lo, hi);
    const __m256d d2 = _mm256_sub_pd(lo, hi);
    const __m256d one = _mm256_set1_pd(1.0);
    const __m256d zero = _mm256_xor_pd(_mm256_setzero_pd(), lowSign);
    const __m256d p2 = _mm256_add_pd(_mm256_mul_pd(d2, one), _mm256_mul_pd(_mm256_permute_pd(d2, 0x5), zero));
    _mm256_storeu_pd(&x[0].re, _mm256_permute2f128_pd(s2, p2, 0x20));
    _mm256_storeu_pd(&x[2].re, _mm256_permute2f128_pd(s2, p2, 0x31));
}

OSI_AVX void innerStagesAvx(OsiComplex* x, int32_t half, const OsiComplex* table)
{
    const int32_t count = 2 * half;
    int32_t h = half;
    // Stages down to half-length 4 in pairs, the odd one out alone, then the
    // last two together.
    int wide = 0;
    for (int32_t t = h; t >= 4; t /= 2)
        ++wide;
    if (wide % 2) {
        const OsiComplex* w = table + h;
        for (int32_t base = 0; base < count; base += 2 * h)
            for (int32_t p = 0; p < h; p += 2)
                butterfly2(x + base, p, p + h, w + p);
        h /= 2;
    }
    for (; h >= 8; h /= 4)
        twoStagesAvx(x, count, h, table + h, table + h / 2);
    if (h == 2) {
        for (int32_t base = 0; base < count; base += 4)
            lastStages(x + base, table + 2);
    } else {
        butterfly(x, 0, 1, table[1]);
    }
}

bool haveAvx()
{
    static const bool avx = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx") != 0;
    }();
    return avx;
}
#endif

// Moves the point at index i to index rev(i), the bit-reversed index, and for
// the inverse transform scales every point by 1/n exactly once as it moves.
inline void exchange(OsiComplex* x, int32_t i, int32_t j, bool scaleInverse, double scale)
{
    const OsiComplex t = x[i];
    if (scaleInverse) {
        x[i].re = x[j].re * scale;
        x[i].im = x[j].im * scale;
        x[j].re = t.re * scale;
        x[j].im = t.im * scale;
    } else {
        x[i] = x[j];
        x[j] = t;
    }
}

int32_t reverseBits(int32_t v, int bits)
{
    int32_t r = 0;
    for (int b = 0; b < bits; ++b) {
        r = (r << 1) | (v & 1);
        v >>= 1;
    }
    return r;
}

// Bit-reversed reordering: the point at i is exchanged with the one at
// rev(i) once, for every i <= rev(i). Small buffers walk a bit-reversed
// counter; larger ones go tile by tile, so that both sides of every exchange
// come in runs of whole cache lines: with i = [a | m | b] (TileBits bits in a
// and b), rev(i) = [rev b | rev m | rev a], and the tile of middle bits m
// pairs with the tile rev(m).
constexpr int TileBits = 3;
constexpr int32_t Tile = 1 << TileBits;

void reorder(OsiComplex* x, int32_t n, int k, bool scaleInverse)
{
    const double scale = 1.0 / n;
    if (k < 2 * TileBits + 1) {
        int32_t j = 0;
        for (int32_t i = 0; i < n; ++i) {
            if (j >= i)
                exchange(x, i, j, scaleInverse, scale);
            int32_t m = n / 2;
            while (m >= 1 && j >= m) {
                j -= m;
                m /= 2;
            }
            j += m;
        }
        return;
    }
    static const int32_t rev[Tile] = {0, 4, 2, 6, 1, 5, 3, 7};
    static_assert(TileBits == 3, "the table reverses three bits");
    const int midBits = k - 2 * TileBits;
    const int aShift = k - TileBits;
    const int32_t mids = int32_t(1) << midBits;
    for (int32_t m = 0; m < mids; ++m) {
        const int32_t rm = reverseBits(m, midBits);
        if (rm < m)
            continue;
        const int32_t mi = m << TileBits;
        const int32_t rmi = rm << TileBits;
        for (int32_t a = 0; a < Tile; ++a) {
            const int32_t rowI = (a << aShift) | mi;
            const int32_t rowJ = rmi | rev[a];
            for (int32_t b = 0; b < Tile; ++b) {
                const int32_t i = rowI | b;
                const int32_t j = (rev[b] << aShift) | rowJ;
                if (rm != m || j >= i)
                    exchange(x, i, j, scaleInverse, scale);
            }
        }
    }
}

} // namespace

OsiFourier::OsiFourier()
    : data(nullptr), dataSize(0), dataOrder(0), twiddles(nullptr), tableSize(0), tablesBuilt(0)
{
}

OsiFourier::OsiFourier(int k) : OsiFourier()
{
    if (k >= 1 && k <= MaxOrder)
        allocate(k);
}

OsiFourier::OsiFourier(const OsiFourier& other) : OsiFourier()
{
    if (other.data && allocate(other.dataOrder))
        std::memcpy(data, other.data, sizeof(OsiComplex) * static_cast<size_t>(dataSize));
}

OsiFourier& OsiFourier::operator=(const OsiFourier& other)
{
    if (this == &other)
        return *this;
    if (!other.data)
        release();
    else if ((data && dataOrder == other.dataOrder) || allocate(other.dataOrder))
        std::memcpy(data, other.data, sizeof(OsiComplex) * static_cast<size_t>(dataSize));
    return *this;
}

OsiFourier::~OsiFourier()
{
    release();
}

void OsiFourier::release()
{
    delete[] data;
    delete[] twiddles;
    data = nullptr;
    twiddles = nullptr;
    dataSize = 0;
    dataOrder = 0;
    tableSize = 0;
    tablesBuilt = 0;
}

// A fresh zeroed buffer of 2^k points and room for its twiddle tables; on an
// allocation failure the object keeps what it had and the result is false.
bool OsiFourier::allocate(int k)
{
    const int32_t n = int32_t(1) << k;
    const int32_t t = n < CacheBlock ? n : CacheBlock;
    OsiComplex* fresh = new (std::nothrow) OsiComplex[static_cast<size_t>(n)]();
    OsiComplex* tables = new (std::nothrow) OsiComplex[2 * static_cast<size_t>(t)];
    if (!fresh || !tables) {
        delete[] fresh;
        delete[] tables;
        return false;
    }
    release();
    data = fresh;
    twiddles = tables;
    dataSize = n;
    dataOrder = k;
    tableSize = t;
    return true;
}

const OsiComplex* OsiFourier::table(bool forward, int32_t half, const double* c, const double* s)
{
    const uint32_t bit = forward ? 1u : 2u;
    OsiComplex* t = twiddles + (forward ? 0 : tableSize);
    if (!(tablesBuilt & bit)) {
        buildTable(t, half, c, s);
        tablesBuilt |= bit;
    }
    return t;
}

void OsiFourier::order(int k)
{
    if (k < 0 || k > MaxOrder)
        return;
    if (data && k == dataOrder)
        return;
    allocate(k);
}

void OsiFourier::size(int n)
{
    if (n < 1 || n > MaxSize)
        return;
    int k = 0;
    while ((int32_t(1) << k) < n)
        ++k;
    order(k);
}

OsiFourier& OsiFourier::null()
{
    for (int32_t i = 0; i < dataSize; ++i)
        data[i] = OsiComplex{0.0, 0.0};
    return *this;
}

OsiFourier& OsiFourier::conjugate()
{
    for (int32_t i = 0; i < dataSize; ++i)
        data[i].im = -data[i].im;
    return *this;
}

void OsiFourier::fourierTransform(bool forward)
{
    if (!data)
        return;
    const int32_t n = dataSize;
    if (n >= 2) {
        // The step of every stage, its angle doubled by recurrence from the
        // first: s' = 2*c*s, c' = c*c - s*s.
        const double theta = (forward ? -TwoPi10 : TwoPi10) / n;
        Steps steps;
        double s = std::sin(theta);
        double c = std::cos(theta);
        int stages = 0;
        for (int32_t half = n / 2; half >= 1; half /= 2) {
            steps.c[stages] = c;
            steps.s[stages] = s;
            ++stages;
            const double s2 = 2.0 * c * s;
            c = c * c - s * s;
            s = s2;
        }
#ifdef OSI_FOURIER_AVX
        const bool avx = haveAvx();
#else
        const bool avx = false;
#endif
        const int32_t block = n < CacheBlock ? n : CacheBlock;
        int st = 0;
        int32_t half = n / 2;
        for (; 2 * half > block; half /= 2, ++st) {
#ifdef OSI_FOURIER_AVX
            if (avx) {
                outerStageAvx(data, n, half, steps.c[st], steps.s[st]);
                continue;
            }
#endif
            outerStageBaseline(data, n, half, steps.c[st], steps.s[st]);
        }

        const OsiComplex* w = table(forward, half, steps.c + st, steps.s + st);
        for (int32_t base = 0; base < n; base += block) {
#ifdef OSI_FOURIER_AVX
            if (avx) {
                innerStagesAvx(data + base, half, w);
                continue;
            }
#endif
            innerStages(data + base, half, w);
        }
        (void)avx;
    }
    reorder(data, n, dataOrder, !forward);
}

namespace {
constexpr OsiComplex Zero{0.0, 0.0};
}

OsiComplex acos(OsiComplex) { return Zero; }
OsiComplex acosh(OsiComplex) { return Zero; }
OsiComplex asin(OsiComplex) { return Zero; }
OsiComplex asinh(OsiComplex) { return Zero; }
OsiComplex atan(OsiComplex) { return Zero; }
OsiComplex atanh(OsiComplex) { return Zero; }
OsiComplex cos(OsiComplex) { return Zero; }
OsiComplex cosh(OsiComplex) { return Zero; }
OsiComplex log(OsiComplex) { return Zero; }
OsiComplex log10(OsiComplex) { return Zero; }
OsiComplex sin(OsiComplex) { return Zero; }
OsiComplex sinh(OsiComplex) { return Zero; }
OsiComplex sqrt(OsiComplex) { return Zero; }
OsiComplex tan(OsiComplex) { return Zero; }
OsiComplex tanh(OsiComplex) { return Zero; }
OsiComplex pow(OsiComplex, OsiComplex) { return Zero; }
OsiComplex pow(OsiComplex, double) { return Zero; }
OsiComplex pow(double, OsiComplex) { return Zero; }
OsiComplex pow(OsiComplex, int) { return Zero; }
