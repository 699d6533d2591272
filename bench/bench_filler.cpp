// Speed of the fill engine. The bucket fill is timed side by side with OpenCV's mask-only
// flood fill of the same mask followed by one pass that colours the flooded pixels and
// clears the mask, and with a streaming floor over the pixels it changes. See README.md.
#include "BenchMain.h"
#include "BookPages.h"
#include "LineArt.h"
#include "colouring/Filler.h"
#include "colouring/FillerRows.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <new>
#include <opencv2/imgproc.hpp>
#include <cstdio>
#include <emmintrin.h>
#include <functional>
#include <random>

// Every allocation is counted, to show that a fill allocates nothing once its stack has
// grown to its working size.
static std::atomic<long long> g_allocations{0};
void* operator new(std::size_t n)
{
    ++g_allocations;
    if (void* p = std::malloc(n ? n : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

constexpr Colour kColour = 0x66CC33;

struct Click {
    int x = 0, y = 0;
    int area = 0;
};

// A row's stretch of pixels a click writes, known before the click.
struct Span {
    int y, x0, x1; // x1 included
};

struct Case {
    std::string name;
    PicturePtr clean, mask, paper;
    cv::Mat open; // 255 open, 0 line
    std::vector<Click> clicks; // into different regions, the largest first
};

// Builds a case on first use and keeps the last one, so that the hot and the cold run of a
// page share it and only one page is held at a time.
struct CaseSource {
    std::string name;
    std::function<std::unique_ptr<Case>()> make;
};

// Takes a page prepared the way the program does, and picks the regions to click: the
// largest one found and up to five more of different sizes (each at least 500 pixels).
std::unique_ptr<Case> makeCase(std::string name, const fixtures::Page& page, unsigned seed)
{
    auto c = std::make_unique<Case>();
    c->name = std::move(name);
    c->clean = page.pict;
    c->mask = page.mask;
    c->paper = page.paper;
    const int w = c->clean->width(), h = c->clean->height();
    c->open.create(h, w, CV_8UC1);
    for (int y = 0; y < h; ++y) {
        const QRgb* m = c->mask->constScanLine(y);
        uchar* o = c->open.ptr<uchar>(y);
        for (int x = 0; x < w; ++x)
            o[x] = colour::of(m[x]) == colour::white ? 255 : 0;
    }
    std::mt19937 gen(seed);
    cv::Mat seen = c->open.clone();
    std::vector<Click> found;
    for (int tries = 0; tries < 400; ++tries) {
        const int x = std::uniform_int_distribution<int>(1, w - 2)(gen);
        const int y = std::uniform_int_distribution<int>(1, h - 2)(gen);
        if (seen.at<uchar>(y, x) != 255)
            continue;
        const int area = cv::floodFill(seen, cv::Point(x, y), cv::Scalar(128), nullptr, 0, 0, 4);
        if (area >= 500)
            found.push_back({x, y, area});
    }
    std::sort(found.begin(), found.end(), [](const Click& a, const Click& b) { return a.area > b.area; });
    const size_t n = std::min<size_t>(6, found.size());
    for (size_t i = 0; i < n; ++i)
        c->clicks.push_back(found[n > 1 ? i * (found.size() - 1) / (n - 1) : 0]);
    return c;
}

void copyPixels(Picture& to, const Picture& from)
{
    for (int y = 0; y < to.height(); ++y)
        std::memcpy(to.scanLine(y), from.constScanLine(y), size_t(to.width()) * 4);
}

double since(std::chrono::steady_clock::time_point t0)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// Cold caches: every line of the given buffers is flushed from all cache levels.
void flush(const void* p, size_t bytes)
{
    const char* c = static_cast<const char*>(p);
    for (size_t i = 0; i < bytes; i += 64)
        _mm_clflush(c + i);
}
void flush(const Picture& p) { flush(p.constScanLine(0), size_t(p.image().sizeInBytes())); }
void flush(const cv::Mat& m) { flush(m.data, m.step[0] * size_t(m.rows)); }

__m128i load(const void* p) { return _mm_loadu_si128(static_cast<const __m128i*>(p)); }
void store(void* p, __m128i v) { _mm_storeu_si128(static_cast<__m128i*>(p), v); }

// Four pixels of paper times the colour, per channel a*b/255 cut down, as the program
// blends: t/255 = (t + 1 + (t >> 8)) >> 8 for t up to 255*255.
inline __attribute__((always_inline)) __m128i multiply4(__m128i paper)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i c = _mm_unpacklo_epi8(_mm_set1_epi32(int(colour::opaque(kColour))), zero);
    const __m128i one = _mm_set1_epi16(1);
    auto half = [&](__m128i p16) {
        const __m128i t = _mm_mullo_epi16(p16, c);
        return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(t, one), _mm_srli_epi16(t, 8)), 8);
    };
    const __m128i out = _mm_packus_epi16(half(_mm_unpacklo_epi8(paper, zero)), half(_mm_unpackhi_epi8(paper, zero)));
    return _mm_or_si128(out, _mm_set1_epi32(int(0xFF000000u)));
}

// The target colours of four pixels: white paper takes the colour, other paper multiplies.
inline __attribute__((always_inline)) __m128i target4(__m128i paper)
{
    const __m128i rgb = _mm_set1_epi32(int(filler_rows::rgbMask));
    const __m128i white = _mm_cmpeq_epi32(_mm_and_si128(paper, rgb), rgb);
    if (_mm_movemask_epi8(white) == 0xFFFF)
        return _mm_set1_epi32(int(colour::opaque(kColour)));
    return multiply4(paper);
}

// The OpenCV side: the flood of the open/line mask into its own mask (mask only), then one
// pass over the flood's box that colours the flooded pixels and clears them in the mask.
struct OpenCvSide {
    cv::Mat flood; // (h + 2) x (w + 2), zero but for what a flood marks

    explicit OpenCvSide(const cv::Mat& open)
        : flood(cv::Mat::zeros(open.rows + 2, open.cols + 2, CV_8UC1))
    {
    }

    int click(const cv::Mat& open, Picture& out, const Picture& paper, const Click& k)
    {
        cv::Rect box;
        const int filled = cv::floodFill(open, flood, cv::Point(k.x, k.y), cv::Scalar(), &box, cv::Scalar(),
                                         cv::Scalar(), 4 | cv::FLOODFILL_MASK_ONLY | (255 << 8));
        const __m128i zero = _mm_setzero_si128();
        const __m128i all = _mm_set1_epi8(char(255));
        for (int y = box.y; y < box.y + box.height; ++y) {
            uchar* m = flood.ptr<uchar>(y + 1) + 1;
            QRgb* o = out.scanLine(y);
            const QRgb* p = paper.constScanLine(y);
            const int end = box.x + box.width;
            int x = box.x;
            for (; x + 16 <= end; x += 16) {
                const __m128i f = _mm_cmpeq_epi8(load(m + x), all);
                const int bits = _mm_movemask_epi8(f);
                if (bits == 0)
                    continue;
                store(m + x, zero); // inside the box the mask holds nothing but this flood
                if (bits == 0xFFFF) {
                    for (int i = 0; i < 16; i += 4)
                        store(o + x + i, target4(load(p + x + i)));
                    continue;
                }
                const __m128i f16lo = _mm_unpacklo_epi8(f, f), f16hi = _mm_unpackhi_epi8(f, f);
                const __m128i lanes[4] = {_mm_unpacklo_epi16(f16lo, f16lo), _mm_unpackhi_epi16(f16lo, f16lo),
                                          _mm_unpacklo_epi16(f16hi, f16hi), _mm_unpackhi_epi16(f16hi, f16hi)};
                for (int i = 0; i < 4; ++i) {
                    if (((bits >> (4 * i)) & 15) == 0)
                        continue;
                    const __m128i t = target4(load(p + x + 4 * i));
                    const __m128i old = load(o + x + 4 * i);
                    store(o + x + 4 * i, _mm_or_si128(_mm_and_si128(lanes[i], t), _mm_andnot_si128(lanes[i], old)));
                }
            }
            for (; x < end; ++x) {
                if (m[x] != 255)
                    continue;
                m[x] = 0;
                const QRgb pp = p[x];
                o[x] = (pp & filler_rows::rgbMask) == filler_rows::rgbMask
                    ? colour::opaque(kColour)
                    : colour::opaque(filler_rows::multiply(pp, kColour));
            }
        }
        return filled;
    }
};

// The floor: one pass over the bytes a click must touch, with its pixels known in advance
// as spans: the mask and the paper read, the picture written.
__m128i g_sink;
void floorPass(const std::vector<Span>& spans, const Picture& mask, const Picture& paper, Picture& out)
{
    __m128i sink = _mm_setzero_si128();
    for (const Span& s : spans) {
        const QRgb* m = mask.constScanLine(s.y);
        const QRgb* p = paper.constScanLine(s.y);
        QRgb* o = out.scanLine(s.y);
        int x = s.x0;
        const __m128i rgb = _mm_set1_epi32(int(filler_rows::rgbMask));
        const __m128i c4 = _mm_set1_epi32(int(colour::opaque(kColour)));
        for (; x + 16 <= s.x1 + 1; x += 16) {
            const __m128i p0 = load(p + x), p1 = load(p + x + 4), p2 = load(p + x + 8), p3 = load(p + x + 12);
            sink = _mm_or_si128(sink, _mm_or_si128(_mm_or_si128(load(m + x), load(m + x + 4)),
                                                   _mm_or_si128(load(m + x + 8), load(m + x + 12))));
            const __m128i all = _mm_and_si128(_mm_and_si128(p0, p1), _mm_and_si128(p2, p3));
            if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(all, rgb), rgb)) == 0xFFFF) {
                store(o + x, c4);
                store(o + x + 4, c4);
                store(o + x + 8, c4);
                store(o + x + 12, c4);
            } else {
                store(o + x, target4(p0));
                store(o + x + 4, target4(p1));
                store(o + x + 8, target4(p2));
                store(o + x + 12, target4(p3));
            }
        }
        for (; x + 4 <= s.x1 + 1; x += 4) {
            sink = _mm_or_si128(sink, load(m + x));
            store(o + x, target4(load(p + x)));
        }
        for (; x <= s.x1; ++x) {
            sink = _mm_or_si128(sink, _mm_cvtsi32_si128(int(m[x])));
            const QRgb pp = p[x];
            o[x] = (pp & filler_rows::rgbMask) == filler_rows::rgbMask
                ? colour::opaque(kColour)
                : colour::opaque(filler_rows::multiply(pp, kColour));
        }
    }
    g_sink = _mm_or_si128(g_sink, sink);
}

// The spans of the pixels a click changed (from the pictures before and after it).
std::vector<Span> changedSpans(const Picture& before, const Picture& after)
{
    std::vector<Span> spans;
    for (int y = 0; y < after.height(); ++y) {
        const QRgb* a = before.constScanLine(y);
        const QRgb* b = after.constScanLine(y);
        for (int x = 0; x < after.width();) {
            if (a[x] == b[x]) {
                ++x;
                continue;
            }
            const int x0 = x;
            while (x < after.width() && a[x] != b[x])
                ++x;
            spans.push_back({y, x0, x - 1});
        }
    }
    return spans;
}

// Open pixels whose colours differ between the two sides.
long long differences(const Case& c, const Picture& ours, const Picture& theirs)
{
    long long n = 0;
    for (int y = 0; y < ours.height(); ++y) {
        const QRgb* a = ours.constScanLine(y);
        const QRgb* b = theirs.constScanLine(y);
        const uchar* o = c.open.ptr<uchar>(y);
        for (int x = 0; x < ours.width(); ++x)
            n += o[x] && colour::of(a[x]) != colour::of(b[x]);
    }
    return n;
}

// Figures of every case, summed up per size after the run.
struct Result {
    std::string size, page;
    bool cold;
    double ratio, floorRatio;
};
std::vector<Result> g_results;

std::string sizeOf(const std::string& name)
{
    // ".../<size>/<page>"
    const size_t b = name.rfind('/');
    const size_t a = name.rfind('/', b - 1);
    return name.substr(a + 1, b - a - 1);
}

std::unique_ptr<Case> g_case;
const Case* caseFor(const CaseSource& src)
{
    if (!g_case || g_case->name != src.name) {
        g_case.reset();
        g_case = src.make();
        if (g_case)
            g_case->name = src.name;
    }
    return g_case.get();
}

void FillNew4VsFloodFill(benchmark::State& state, const CaseSource* src, bool cold)
{
    const Case* c = caseFor(*src);
    if (!c || c->clicks.empty()) {
        state.SkipWithError("no region of 500 pixels on this page");
        return;
    }
    Filler f;
    const PicturePtr ours = c->clean->copy();
    const PicturePtr theirs = c->clean->copy();
    const PicturePtr floorPic = c->clean->copy();
    // Each side reads inputs of its own, so that in the hot runs no side finds another's
    // reads in the caches.
    const PicturePtr cvPaper = c->paper->copy();
    const PicturePtr floorMask = c->mask->copy();
    const PicturePtr floorPaper = c->paper->copy();
    OpenCvSide cv(c->open);
    // One round first: the stack reaches its working size, the floor's spans are taken, and
    // both sides must colour the same open pixels.
    std::vector<std::vector<Span>> spans;
    for (const Click& k : c->clicks) {
        const PicturePtr before = ours->copy();
        f.FillNew4(k.x, k.y, kColour, colour::of(c->clean->constScanLine(k.y)[k.x]), *ours, *c->mask, *c->paper, 3);
        spans.push_back(changedSpans(*before, *ours));
        cv.click(c->open, *theirs, *cvPaper, k);
    }
    if (const long long diff = differences(*c, *ours, *theirs)) {
        state.SkipWithError(("the two sides coloured " + std::to_string(diff) + " open pixels differently").c_str());
        return;
    }
    auto flushAll = [&] {
        for (const Picture* p : {ours.get(), theirs.get(), floorPic.get(), c->mask.get(), c->paper.get(),
                                 cvPaper.get(), floorMask.get(), floorPaper.get()})
            flush(*p);
        flush(c->open);
        flush(cv.flood);
        flush(f.mFillStack.data(), f.mFillStack.size() * sizeof(Filler::FillEntry));
        _mm_mfence();
    };
    const int warmGrowths = f.stackGrowths();
    const size_t n = c->clicks.size();
    std::vector<double> oursBest(n, 1e9), theirsBest(n, 1e9), floorBest(n, 1e9);
    double oursTotal = 0, theirsTotal = 0, floorTotal = 0;
    long long allocations = 0, fills = 0;
    int filled = 0;
    int rotation = 0;
    for (auto _ : state) {
        copyPixels(*ours, *c->clean);
        copyPixels(*theirs, *c->clean);
        copyPixels(*floorPic, *c->clean);
        double round = 0;
        filled = 0;
        for (size_t i = 0; i < n; ++i) {
            const Click& k = c->clicks[i];
            const Colour seed = colour::of(c->clean->constScanLine(k.y)[k.x]);
            double oneOurs = 0, oneTheirs = 0, oneFloor = 0;
            // The three sides take turns at going first, so none always finds the others'
            // data in the caches.
            for (int turn = 0; turn < 3; ++turn) {
                const int side = (turn + rotation + int(i)) % 3;
                if (cold)
                    flushAll();
                const auto t0 = std::chrono::steady_clock::now();
                if (side == 0) {
                    const long long before = g_allocations.load();
                    f.FillNew4(k.x, k.y, kColour, seed, *ours, *c->mask, *c->paper, 3);
                    oneOurs = since(t0);
                    allocations += g_allocations.load() - before;
                    ++fills;
                } else if (side == 1) {
                    filled += cv.click(c->open, *theirs, *cvPaper, k);
                    oneTheirs = since(t0);
                    benchmark::DoNotOptimize(theirs->constScanLine(k.y));
                } else {
                    floorPass(spans[i], *floorMask, *floorPaper, *floorPic);
                    oneFloor = since(t0);
                }
            }
            floorTotal += oneFloor;
            floorBest[i] = std::min(floorBest[i], oneFloor);
            oursBest[i] = std::min(oursBest[i], oneOurs);
            theirsBest[i] = std::min(theirsBest[i], oneTheirs);
            round += oneOurs;
            oursTotal += oneOurs;
            theirsTotal += oneTheirs;
        }
        state.SetIterationTime(round);
        ++rotation;
    }
    // The last timed round must have coloured alike too, the floor included.
    if (const long long diff = differences(*c, *ours, *theirs) + differences(*c, *ours, *floorPic)) {
        state.SkipWithError(("timed round: the sides coloured " + std::to_string(diff) + " open pixels differently").c_str());
        return;
    }
    const double rounds = double(state.iterations());
    double oursMin = 0, theirsMin = 0, floorMin = 0;
    for (size_t i = 0; i < n; ++i) {
        oursMin += oursBest[i];
        theirsMin += theirsBest[i];
        floorMin += floorBest[i];
    }
    state.counters["fill_ms"] = oursMin * 1e3;
    state.counters["opencv_ms"] = theirsMin * 1e3;
    state.counters["floor_ms"] = floorMin * 1e3;
    state.counters["ratio"] = oursMin / theirsMin;
    state.counters["floor_ratio"] = oursMin / floorMin;
    state.counters["ratio_mean"] = oursTotal / theirsTotal;
    double worst = 0;
    for (size_t i = 0; i < n; ++i)
        worst = std::max(worst, oursBest[i] / theirsBest[i]);
    state.counters["worst_click"] = worst;
    state.counters["clicks"] = double(n);
    state.counters["pixels"] = filled;
    state.counters["allocs_per_fill"] = double(allocations) / double(fills);
    state.counters["growths_after_first"] = f.stackGrowths() - warmGrowths;
    const size_t slash = c->name.rfind('/');
    g_results.push_back({sizeOf(c->name), c->name.substr(slash + 1), cold, oursMin / theirsMin, oursMin / floorMin});
}

// The textured fill against the plain fill of the same clicks, each on its own copy.
void TexturedVsPlain(benchmark::State& state, const CaseSource* src, bool cold)
{
    const Case* c = caseFor(*src);
    if (!c || c->clicks.empty()) {
        state.SkipWithError("no region of 500 pixels on this page");
        return;
    }
    std::mt19937 gen(5);
    Filler plain;
    Filler textured([&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(gen); });
    textured.iFillMode = 2;
    const PicturePtr a = c->clean->copy();
    const PicturePtr b = c->clean->copy();
    // Each mode reads a mask and paper of its own: neither finds the other's in the caches.
    const PicturePtr texturedMask = c->mask->copy();
    const PicturePtr texturedPaper = c->paper->copy();
    for (const Click& k : c->clicks) { // the stacks and the speckle's record reach their size
        const Colour seed = colour::of(c->clean->constScanLine(k.y)[k.x]);
        plain.FillNew4(k.x, k.y, kColour, seed, *a, *c->mask, *c->paper, 3);
        textured.FillNew4(k.x, k.y, kColour, seed, *b, *texturedMask, *texturedPaper, 3);
    }
    double plainTotal = 0, texturedTotal = 0;
    std::vector<double> plainBest(c->clicks.size(), 1e9), texturedBest(c->clicks.size(), 1e9);
    long long allocations = 0;
    int roundsDone = 0;
    for (auto _ : state) {
        copyPixels(*a, *c->clean);
        copyPixels(*b, *c->clean);
        double round = 0;
        for (size_t i = 0; i < c->clicks.size(); ++i) {
            const Click& k = c->clicks[i];
            const Colour seed = colour::of(c->clean->constScanLine(k.y)[k.x]);
            for (int turn = 0; turn < 2; ++turn) {
                const int side = (turn + int(i) + roundsDone) % 2; // each goes first by turns
                if (cold) {
                    for (const Picture* p : {a.get(), b.get(), c->mask.get(), c->paper.get(), texturedMask.get(),
                                             texturedPaper.get()})
                        flush(*p);
                    flush(plain.mFillStack.data(), plain.mFillStack.size() * sizeof(Filler::FillEntry));
                    flush(textured.mFillStack.data(), textured.mFillStack.size() * sizeof(Filler::FillEntry));
                    _mm_mfence();
                }
                const long long before = g_allocations.load();
                const auto t0 = std::chrono::steady_clock::now();
                if (side == 0)
                    plain.FillNew4(k.x, k.y, kColour, seed, *a, *c->mask, *c->paper, 3);
                else
                    textured.FillNew4(k.x, k.y, kColour, seed, *b, *texturedMask, *texturedPaper, 3);
                const double t = since(t0);
                allocations += g_allocations.load() - before;
                (side == 0 ? plainTotal : texturedTotal) += t;
                double& best = side == 0 ? plainBest[i] : texturedBest[i];
                best = std::min(best, t);
                if (side == 1)
                    round += t;
            }
        }
        state.SetIterationTime(round);
        ++roundsDone;
    }
    double plainMin = 0, texturedMin = 0;
    for (size_t i = 0; i < c->clicks.size(); ++i) {
        plainMin += plainBest[i];
        texturedMin += texturedBest[i];
    }
    const double rounds = double(state.iterations());
    state.counters["plain_ms"] = plainMin * 1e3;
    state.counters["textured_ms"] = texturedMin * 1e3;
    state.counters["ratio"] = texturedMin / plainMin;
    state.counters["ratio_mean"] = texturedTotal / plainTotal;
    state.counters["allocs_after_first"] = double(allocations) / rounds;
    g_results.push_back({"textured", c->name.substr(c->name.rfind('/') + 1), cold, texturedMin / plainMin, 0});
}

// The rainbow fill on the same pages, timed alone.
void FillNew4Rainbow(benchmark::State& state, const CaseSource* src)
{
    const Case* c = caseFor(*src);
    if (!c || c->clicks.empty()) {
        state.SkipWithError("no region of 500 pixels on this page");
        return;
    }
    const int mode = 1;
    std::mt19937 gen(5);
    Filler f([&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(gen); });
    f.iFillMode = mode;
    const PicturePtr pict = c->clean->copy();
    for (auto _ : state) {
        state.PauseTiming();
        copyPixels(*pict, *c->clean);
        state.ResumeTiming();
        for (const Click& k : c->clicks)
            f.FillNew4(k.x, k.y, kColour, colour::of(c->clean->constScanLine(k.y)[k.x]), *pict, *c->mask,
                       *c->paper, 3);
    }
}

PicturePtr bigPage()
{
    static PicturePtr page = [] {
        auto p = Picture::fromImage(lineart::draw(3400, 2000, 11));
        Filler().MakeBorder(*p);
        return p;
    }();
    return page;
}

void PaintRadius100(benchmark::State& state)
{
    Filler f;
    const PicturePtr pict = bigPage()->copy();
    const PicturePtr mask = bigPage()->copy();
    f.MakeBW(*mask, 3);
    int i = 0;
    for (auto _ : state) {
        const int x = 150 + (i * 997) % 3100, y = 150 + (i * 613) % 1700;
        f.Paint(x, y, kColour, *pict, *mask, 100);
        ++i;
    }
}

void MakeBW3(benchmark::State& state)
{
    Filler f;
    const PicturePtr pict = bigPage()->copy();
    for (auto _ : state) {
        state.PauseTiming();
        copyPixels(*pict, *bigPage());
        state.ResumeTiming();
        f.MakeBW(*pict, 3);
    }
}

void MakeBorder(benchmark::State& state)
{
    Filler f;
    const PicturePtr pict = bigPage()->copy();
    for (auto _ : state)
        f.MakeBorder(*pict);
}

QStringList pageFiles(const QString& dir)
{
    QStringList files;
    for (const QString& name : QDir(dir).entryList({"*.png", "*.PNG", "*.jpg", "*.jpeg"}, QDir::Files, QDir::Name))
        files << QDir(dir).filePath(name);
    return files;
}

std::string sizeName(const QSize& s)
{
    return std::to_string(s.width()) + "x" + std::to_string(s.height());
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n == 0 ? 0 : n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Median and worst of each size, hot and cold, after all cases ran.
void summary()
{
    std::vector<std::string> sizes;
    for (const Result& r : g_results)
        if (std::find(sizes.begin(), sizes.end(), r.size) == sizes.end())
            sizes.push_back(r.size);
    std::printf("\n%-10s %-5s %5s %8s %8s %-28s %10s %9s\n", "size", "cache", "cases", "median", "worst", "worst case",
                "floor_med", "floor_max");
    for (const std::string& size : sizes)
        for (bool cold : {false, true}) {
            std::vector<double> ratios, floors;
            const Result* worst = nullptr;
            for (const Result& r : g_results) {
                if (r.size != size || r.cold != cold)
                    continue;
                ratios.push_back(r.ratio);
                floors.push_back(r.floorRatio);
                if (!worst || r.ratio > worst->ratio)
                    worst = &r;
            }
            if (!worst)
                continue;
            std::printf("%-10s %-5s %5zu %8.3f %8.3f %-28s", size.c_str(), cold ? "cold" : "hot", ratios.size(),
                        median(ratios), worst->ratio, worst->page.c_str());
            if (size == "textured") // textured / plain: no floor
                std::printf(" %10s %9s\n", "-", "-");
            else
                std::printf(" %10.3f %9.3f\n", median(floors), *std::max_element(floors.begin(), floors.end()));
        }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // More pages: --pages=DIR (PNG or JPEG files), each fitted to every size like a book page.
    QString pagesDir;
    QString resources = QCoreApplication::applicationDirPath() + "/../Resources";
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i) {
        if (std::strncmp(argv[i], "--pages=", 8) == 0)
            pagesDir = QString::fromLocal8Bit(argv[i] + 8);
        else if (std::strncmp(argv[i], "--resources=", 12) == 0)
            resources = QString::fromLocal8Bit(argv[i] + 12);
        else
            args.push_back(argv[i]);
    }
    int n = int(args.size());

    // Every page of every shipped book, decoded and fitted anew for each size as the main
    // window does.
    auto pages = std::make_shared<std::vector<std::pair<std::string, QByteArray>>>();
    const QStringList books = QDir(resources).entryList({"*.cb"}, QDir::Files, QDir::Name);
    if (books.isEmpty()) {
        std::fprintf(stderr, "no books under %s\n", qPrintable(resources));
        return 1;
    }
    for (const QString& book : books) {
        const QList<QByteArray> fields = bookpages::load(QDir(resources).filePath(book));
        for (int i = 0; i < fields.size(); ++i)
            pages->emplace_back(QFileInfo(book).completeBaseName().toStdString() + "-p" + std::to_string(i + 1), fields[i]);
    }
    if (!pagesDir.isEmpty()) {
        for (const QString& path : pageFiles(pagesDir)) {
            QFile file(path);
            if (file.open(QIODevice::ReadOnly))
                pages->emplace_back(QFileInfo(path).completeBaseName().toStdString(), file.readAll());
        }
    }

    static std::vector<std::unique_ptr<CaseSource>> sources;
    const QSize sizes[] = {{800, 600}, {1600, 1000}, {3400, 2000}};
    for (const QSize& s : sizes) {
        for (unsigned seed : {1u, 2u, 3u}) {
            sources.push_back(std::make_unique<CaseSource>(CaseSource{
                "drawn/" + sizeName(s) + "/seed" + std::to_string(seed), [s, seed] {
                    const Picture art(lineart::draw(s.width(), s.height(), seed));
                    return makeCase({}, bookpages::prepare(art), seed);
                }}));
        }
        unsigned seed = 100;
        for (size_t i = 0; i < pages->size(); ++i, ++seed) {
            sources.push_back(std::make_unique<CaseSource>(CaseSource{
                "page/" + sizeName(s) + "/" + (*pages)[i].first, [s, seed, i, pages]() -> std::unique_ptr<Case> {
                    const PicturePtr fitted = bookpages::decode((*pages)[i].second, s);
                    if (!fitted)
                        return nullptr;
                    return makeCase({}, bookpages::prepare(*fitted), seed);
                }}));
        }
    }
    // A fixed number of rounds: with manual time, a case whose fills are very short would
    // otherwise repeat its (untimed) picture resets for a very long time.
    for (const auto& src : sources) {
        const long long pixels = src->name.find("3400x2000") != std::string::npos ? 6'800'000
            : src->name.find("1600x1000") != std::string::npos                     ? 1'600'000
                                                                                     : 480'000;
        for (bool cold : {false, true})
            benchmark::RegisterBenchmark(("FillNew4_vs_floodFill/" + std::string(cold ? "cold/" : "hot/") + src->name).c_str(),
                                         FillNew4VsFloodFill, src.get(), cold)
                ->UseManualTime()
                ->Iterations(std::max<long long>(cold ? 3 : 5, (cold ? 4'000'000LL : 16'000'000LL) / pixels))
                ->Unit(benchmark::kMillisecond);
        // The other modes on the large canvas: the drawn pages and each book's first page.
        const bool other = src->name.find("3400x2000") != std::string::npos
            && (src->name.rfind("drawn/", 0) == 0 || src->name.size() > 3 && src->name.compare(src->name.size() - 3, 3, "-p1") == 0);
        if (!other)
            continue;
        for (bool cold : {false, true})
            benchmark::RegisterBenchmark(("FillNew4_textured_vs_plain/" + std::string(cold ? "cold/" : "hot/") + src->name).c_str(),
                                         TexturedVsPlain, src.get(), cold)
                ->UseManualTime()
                ->Iterations(cold ? 3 : 5)
                ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("FillNew4_rainbow/" + src->name).c_str(), FillNew4Rainbow, src.get())
            ->Iterations(3)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RegisterBenchmark("Paint/r100/3400x2000", PaintRadius100)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("MakeBW/mode3/3400x2000", MakeBW3)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("MakeBorder/3400x2000", MakeBorder)->Unit(benchmark::kMicrosecond);

    const int status = runBenchmarks(n, args.data());
    if (status == 0)
        summary();
    return status;
}
