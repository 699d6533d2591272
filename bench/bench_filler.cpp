// Speed of the fill engine. The bucket fill is timed side by side with OpenCV's flood fill
// of the same mask, followed by a multiply pass over the pixels it flooded and the reset of
// the flooded mask; "ratio" is the bucket fill's time over OpenCV's. See README.md.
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

struct Case {
    std::string name;
    PicturePtr clean, mask, paper;
    cv::Mat open; // 255 open, 0 line
    std::vector<Click> clicks; // into different regions, the largest first
};

std::vector<std::unique_ptr<Case>> g_cases;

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

// The OpenCV side: its flood of the mask, then the colour written over the flooded pixels
// (row by row over the flood's box, sixteen mask bytes a step, white paper taking the colour
// as it is), then the flooded part of the mask set back for the next click.
int floodAndMultiply(cv::Mat& work, const cv::Mat& open, Picture& out, const Picture& paper, const Click& k)
{
    cv::Rect box;
    const int filled = cv::floodFill(work, cv::Point(k.x, k.y), cv::Scalar(128), &box, 0, 0, 4);
    const QRgb colour = colour::opaque(kColour);
    const __m128i flooded = _mm_set1_epi8(char(128));
    for (int y = box.y; y < box.y + box.height; ++y) {
        const uchar* m = work.ptr<uchar>(y);
        QRgb* o = out.scanLine(y);
        const QRgb* p = paper.constScanLine(y);
        const int end = box.x + box.width;
        int x = box.x;
        for (; x + 16 <= end; x += 16) {
            const int bits = _mm_movemask_epi8(
                _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(m + x)), flooded));
            if (bits == 0)
                continue;
            if (bits == 0xFFFF) {
                const __m128i rgb = _mm_set1_epi32(int(filler_rows::rgbMask));
                __m128i all = rgb;
                for (int i = 0; i < 16; i += 4)
                    all = _mm_and_si128(all, _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + x + i)));
                if (_mm_movemask_epi8(_mm_cmpeq_epi32(all, rgb)) == 0xFFFF) {
                    const __m128i c4 = _mm_set1_epi32(int(colour));
                    for (int i = 0; i < 16; i += 4)
                        _mm_storeu_si128(reinterpret_cast<__m128i*>(o + x + i), c4);
                    continue;
                }
            }
            for (int i = 0; i < 16; ++i) {
                if (!(bits & (1 << i)))
                    continue;
                const QRgb pp = p[x + i];
                o[x + i] = (pp & filler_rows::rgbMask) == filler_rows::rgbMask
                    ? colour
                    : colour::opaque(filler_rows::multiply(pp, kColour));
            }
        }
        for (; x < end; ++x) {
            if (m[x] != 128)
                continue;
            const QRgb pp = p[x];
            o[x] = (pp & filler_rows::rgbMask) == filler_rows::rgbMask ? colour
                                                                      : colour::opaque(filler_rows::multiply(pp, kColour));
        }
    }
    for (int y = box.y; y < box.y + box.height; ++y)
        std::memcpy(work.ptr<uchar>(y) + box.x, open.ptr<uchar>(y) + box.x, size_t(box.width));
    return filled;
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

void FillNew4VsFloodFill(benchmark::State& state, const Case* c)
{
    Filler f;
    const PicturePtr ours = c->clean->copy();
    const PicturePtr theirs = c->clean->copy();
    cv::Mat work = c->open.clone();
    // One round first: the stack reaches its working size, and both sides must colour the
    // same open pixels.
    for (const Click& k : c->clicks) {
        f.FillNew4(k.x, k.y, kColour, colour::of(c->clean->constScanLine(k.y)[k.x]), *ours, *c->mask, *c->paper, 3);
        floodAndMultiply(work, c->open, *theirs, *c->paper, k);
    }
    if (const long long diff = differences(*c, *ours, *theirs)) {
        state.SkipWithError(("the two sides coloured " + std::to_string(diff) + " open pixels differently").c_str());
        return;
    }
    const int warmGrowths = f.stackGrowths();
    double oursTotal = 0, theirsTotal = 0;
    std::vector<double> oursPerClick(c->clicks.size()), theirsPerClick(c->clicks.size());
    long long allocations = 0, fills = 0;
    int filled = 0;
    std::vector<double> oursBest(c->clicks.size(), 1e9), theirsBest(c->clicks.size(), 1e9);
    bool oursFirst = true;
    for (auto _ : state) {
        copyPixels(*ours, *c->clean);
        copyPixels(*theirs, *c->clean);
        double a = 0;
        filled = 0;
        for (size_t i = 0; i < c->clicks.size(); ++i) {
            const Click& k = c->clicks[i];
            const Colour seed = colour::of(c->clean->constScanLine(k.y)[k.x]);
            double oneOurs = 0, oneTheirs = 0;
            // The sides take turns at going first, so neither always finds the other's data
            // in the caches.
            for (int side = 0; side < 2; ++side) {
                if ((side == 0) == oursFirst) {
                    const long long before = g_allocations.load();
                    const auto t0 = std::chrono::steady_clock::now();
                    f.FillNew4(k.x, k.y, kColour, seed, *ours, *c->mask, *c->paper, 3);
                    oneOurs = since(t0);
                    allocations += g_allocations.load() - before;
                    ++fills;
                } else {
                    const auto t0 = std::chrono::steady_clock::now();
                    filled += floodAndMultiply(work, c->open, *theirs, *c->paper, k);
                    oneTheirs = since(t0);
                    benchmark::DoNotOptimize(theirs->constScanLine(k.y));
                }
            }
            oursFirst = !oursFirst;
            a += oneOurs;
            oursTotal += oneOurs;
            theirsTotal += oneTheirs;
            oursPerClick[i] += oneOurs;
            theirsPerClick[i] += oneTheirs;
            oursBest[i] = std::min(oursBest[i], oneOurs);
            theirsBest[i] = std::min(theirsBest[i], oneTheirs);
        }
        state.SetIterationTime(a);
    }
    // The last timed round must have coloured alike too.
    if (const long long diff = differences(*c, *ours, *theirs)) {
        state.SkipWithError(("timed round: the two sides coloured " + std::to_string(diff) + " open pixels differently").c_str());
        return;
    }
    const double n = double(state.iterations());
    state.counters["fill_ms"] = oursTotal / n * 1e3;
    state.counters["opencv_ms"] = theirsTotal / n * 1e3;
    state.counters["ratio"] = oursTotal / theirsTotal;
    double worst = 0;
    for (size_t i = 0; i < c->clicks.size(); ++i)
        worst = std::max(worst, oursPerClick[i] / theirsPerClick[i]);
    state.counters["worst_click"] = worst;
    double oursMin = 0, theirsMin = 0;
    for (size_t i = 0; i < c->clicks.size(); ++i) {
        oursMin += oursBest[i];
        theirsMin += theirsBest[i];
    }
    state.counters["fill_best_ms"] = oursMin * 1e3;
    state.counters["opencv_best_ms"] = theirsMin * 1e3;
    state.counters["ratio_best"] = oursMin / theirsMin;
    state.counters["clicks"] = double(c->clicks.size());
    state.counters["pixels"] = filled;
    state.counters["allocs_per_fill"] = double(allocations) / double(fills);
    state.counters["growths_after_first"] = f.stackGrowths() - warmGrowths;
}

// The other fill modes on the same pages, timed alone.
void FillNew4Mode(benchmark::State& state, const Case* c, int mode)
{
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

// Pages of the shipped books, read from the build's copy of the resources folder.
struct BookPage {
    const char* book;
    int page; // from 1
};
constexpr BookPage kBookPages[] = {{"CBAngels", 3},  {"CBSpace", 1},     {"CBStainedglass", 2},
                                   {"CBGroovy", 1},  {"CBScribbles", 4}, {"CBAnimals", 5}};

std::string sizeName(const QSize& s)
{
    return std::to_string(s.width()) + "x" + std::to_string(s.height());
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

    // Page bytes, decoded and fitted anew for each size as the main window does.
    std::vector<std::pair<std::string, QByteArray>> pages;
    for (const BookPage& b : kBookPages) {
        const QList<QByteArray> book = bookpages::load(resources + "/" + b.book + ".cb");
        if (book.size() < b.page) {
            std::fprintf(stderr, "%s.cb page %d not found under %s\n", b.book, b.page, qPrintable(resources));
            return 1;
        }
        pages.emplace_back(std::string(b.book) + "-p" + std::to_string(b.page), book[b.page - 1]);
    }
    if (!pagesDir.isEmpty()) {
        for (const QString& path : pageFiles(pagesDir)) {
            QFile file(path);
            if (file.open(QIODevice::ReadOnly))
                pages.emplace_back(QFileInfo(path).completeBaseName().toStdString(), file.readAll());
        }
    }

    const QSize sizes[] = {{800, 600}, {1600, 1000}, {3400, 2000}};
    for (const QSize& s : sizes) {
        for (unsigned seed : {1u, 2u, 3u}) {
            const std::string name = "FillNew4_vs_floodFill/drawn/" + sizeName(s) + "/seed" + std::to_string(seed);
            const Picture art(lineart::draw(s.width(), s.height(), seed));
            g_cases.push_back(makeCase(name, bookpages::prepare(art), seed));
        }
        unsigned seed = 100;
        for (const auto& [pageName, page] : pages) {
            const std::string name = "FillNew4_vs_floodFill/page/" + sizeName(s) + "/" + pageName;
            const PicturePtr fitted = bookpages::decode(page, s);
            if (!fitted) {
                std::fprintf(stderr, "%s: not a picture, left out\n", name.c_str());
                continue;
            }
            auto c = makeCase(name, bookpages::prepare(*fitted), seed++);
            if (!c->clicks.empty())
                g_cases.push_back(std::move(c));
            else
                std::fprintf(stderr, "%s: no region of 500 pixels found, left out\n", name.c_str());
        }
    }
    // A fixed number of iterations: with manual time, a case whose fills are very short
    // would otherwise repeat its (untimed) picture resets for a very long time.
    for (const auto& c : g_cases)
        benchmark::RegisterBenchmark(c->name.c_str(), FillNew4VsFloodFill, c.get())
            ->UseManualTime()
            ->Iterations(std::max<long long>(10, 40'000'000LL / (c->clean->width() * c->clean->height())))
            ->Unit(benchmark::kMillisecond);
    for (const auto& c : g_cases) {
        if (c->name.find("3400x2000") == std::string::npos)
            continue;
        const std::string tail = c->name.substr(c->name.find('/') + 1);
        benchmark::RegisterBenchmark(("FillNew4_textured/" + tail).c_str(), FillNew4Mode, c.get(), 2)
            ->Iterations(3)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("FillNew4_rainbow/" + tail).c_str(), FillNew4Mode, c.get(), 1)
            ->Iterations(10)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RegisterBenchmark("Paint/r100/3400x2000", PaintRadius100)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("MakeBW/mode3/3400x2000", MakeBW3)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("MakeBorder/3400x2000", MakeBorder)->Unit(benchmark::kMicrosecond);

    benchmark::Initialize(&n, args.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
