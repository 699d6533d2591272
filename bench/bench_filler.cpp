// Speed of the fill engine. The bucket fill is timed side by side with OpenCV's flood fill
// of the same mask followed by a multiply pass over the pixels it filled; "ratio" is the
// bucket fill's time over OpenCV's. See README.md for the command.
#include "LineArt.h"
#include "colouring/Filler.h"
#include "colouring/FillerRows.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <new>
#include <opencv2/imgproc.hpp>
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

struct Case {
    std::string name;
    PicturePtr clean, mask, paper;
    cv::Mat open; // 255 open, 0 line
    int cx = 0, cy = 0;
    int area = 0;
    Colour seed = colour::white; // the working picture's colour at the click
};

std::vector<std::unique_ptr<Case>> g_cases;

// Prepares a page the way the program does, and clicks into the largest of a few regions.
std::unique_ptr<Case> makeCase(std::string name, const QImage& art, unsigned seed)
{
    auto c = std::make_unique<Case>();
    c->name = std::move(name);
    Filler f;
    c->clean = Picture::fromImage(art.convertToFormat(QImage::Format_RGB32));
    c->mask = c->clean->copy();
    c->paper = c->clean->copy();
    f.MakeBW(*c->mask, 3);
    f.MakeBorder(*c->paper);
    f.MakeBorder(*c->mask);
    f.MakeBorder(*c->clean);
    const int w = c->clean->width(), h = c->clean->height();
    c->open.create(h, w, CV_8UC1);
    for (int y = 0; y < h; ++y) {
        const QRgb* m = c->mask->constScanLine(y);
        uchar* o = c->open.ptr<uchar>(y);
        for (int x = 0; x < w; ++x)
            o[x] = colour::of(m[x]) == colour::white ? 255 : 0;
    }
    std::mt19937 gen(seed);
    for (int tries = 0; tries < 200 && c->area < w * h / 4; ++tries) {
        const int x = std::uniform_int_distribution<int>(1, w - 2)(gen);
        const int y = std::uniform_int_distribution<int>(1, h - 2)(gen);
        if (!c->open.at<uchar>(y, x))
            continue;
        cv::Mat probe = c->open.clone();
        const int area = cv::floodFill(probe, cv::Point(x, y), cv::Scalar(128), nullptr, 0, 0, 4);
        if (area > c->area) {
            c->area = area;
            c->cx = x;
            c->cy = y;
            c->seed = colour::of(c->clean->constScanLine(y)[x]);
        }
    }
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

void FillNew4VsFloodFill(benchmark::State& state, const Case* c)
{
    Filler f;
    const PicturePtr ours = c->clean->copy();
    const PicturePtr theirs = c->clean->copy();
    cv::Mat work = c->open.clone();
    // One fill first, so the stack reaches its working size.
    f.FillNew4(c->cx, c->cy, kColour, c->seed, *ours, *c->mask, *c->paper, 3);
    const int warmGrowths = f.stackGrowths();
    double oursTotal = 0, theirsTotal = 0;
    long long allocations = 0;
    int filled = 0;
    for (auto _ : state) {
        copyPixels(*ours, *c->clean);
        const long long before = g_allocations.load();
        auto t0 = std::chrono::steady_clock::now();
        f.FillNew4(c->cx, c->cy, kColour, c->seed, *ours, *c->mask, *c->paper, 3);
        const double a = since(t0);
        allocations += g_allocations.load() - before;

        copyPixels(*theirs, *c->clean);
        c->open.copyTo(work);
        t0 = std::chrono::steady_clock::now();
        cv::Rect box;
        filled = cv::floodFill(work, cv::Point(c->cx, c->cy), cv::Scalar(128), &box, 0, 0, 4);
        for (int y = box.y; y < box.y + box.height; ++y) {
            const uchar* m = work.ptr<uchar>(y);
            QRgb* out = theirs->scanLine(y);
            const QRgb* paper = c->paper->constScanLine(y);
            for (int x = box.x; x < box.x + box.width; ++x)
                if (m[x] == 128)
                    out[x] = colour::opaque(filler_rows::multiply(paper[x], kColour));
        }
        const double b = since(t0);
        benchmark::DoNotOptimize(theirs->constScanLine(box.y));
        oursTotal += a;
        theirsTotal += b;
        state.SetIterationTime(a);
    }
    const double n = double(state.iterations());
    state.counters["fill_ms"] = oursTotal / n * 1e3;
    state.counters["opencv_ms"] = theirsTotal / n * 1e3;
    state.counters["ratio"] = oursTotal / theirsTotal;
    state.counters["pixels"] = filled;
    state.counters["allocs_per_fill"] = double(allocations) / n;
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
        f.FillNew4(c->cx, c->cy, kColour, c->seed, *pict, *c->mask, *c->paper, 3);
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

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Optional real pages: --pages=DIR or TINTABEL_BENCH_PAGES=DIR (PNG or JPEG files).
    QString pagesDir = qEnvironmentVariable("TINTABEL_BENCH_PAGES");
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i) {
        if (std::strncmp(argv[i], "--pages=", 8) == 0)
            pagesDir = QString::fromLocal8Bit(argv[i] + 8);
        else
            args.push_back(argv[i]);
    }
    int n = int(args.size());

    const QSize sizes[] = {{800, 600}, {1600, 1000}, {3400, 2000}};
    for (const QSize& s : sizes) {
        for (unsigned seed : {1u, 2u, 3u}) {
            const std::string name = "FillNew4_vs_floodFill/drawn/" + std::to_string(s.width()) + "x"
                + std::to_string(s.height()) + "/seed" + std::to_string(seed);
            g_cases.push_back(makeCase(name, lineart::draw(s.width(), s.height(), seed), seed));
        }
        if (!pagesDir.isEmpty()) {
            int index = 0;
            for (const QString& file : pageFiles(pagesDir)) {
                QImageReader reader(file);
                reader.setDecideFormatFromContent(true);
                const QImage img = reader.read();
                if (img.isNull())
                    continue;
                const std::string name = "FillNew4_vs_floodFill/page/" + std::to_string(s.width()) + "x"
                    + std::to_string(s.height()) + "/" + QFileInfo(file).completeBaseName().toStdString();
                QImage scaled = img.convertToFormat(QImage::Format_RGB32)
                                    .scaled(s, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
                auto page = makeCase(name, scaled, 100 + index++);
                if (page->area >= s.width() * s.height() / 100)
                    g_cases.push_back(std::move(page));
                else
                    qWarning("%s: no region of 1%% of the page found, left out", name.c_str());
            }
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
