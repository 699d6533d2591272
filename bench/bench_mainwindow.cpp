// Speed of the main window as a child uses it: the real handlers of the canvas, the tools
// and the page commands, driven offscreen with a shipped book, including the display copy
// and the repaint. See README.md for the command.
#include "TestServices.h"
#include "app/modQuorlan.h"
#include "app/modVantrel.h"
#include "books/ColoringBookFormat.h"
#include "languages/modLanguages.h"
#include "mainwindow/frmMain.h"
#include "platform/Widgets.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>
#include <benchmark/benchmark.h>

namespace {

std::unique_ptr<ScopedTestServices> g_services;
frmMain* g_window = nullptr;
double g_openToFirstPageMs = 0;

long residentKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

// The window opened once, as at a first start, with the default book on a canvas of the
// given size.
void openWindow()
{
    if (g_window)
        return;
    g_services = std::make_unique<ScopedTestServices>();
    (*g_services)->resources = sourceResourcesFolder();
    modDoVantrel::doVantrel();
    modLanguages::setMessages();
    modQuorlan::setDBPaths();
    modQuorlan::createDatabase();
    QElapsedTimer clock;
    clock.start();
    g_window = frmMain::instance();
    g_window->showNormal();
    g_window->resize(1900 + 400, 1000 + 200);
    g_window->PaintArea->resize(1900, 1000);
    g_window->timLoad->stop();
    g_window->timLoad_Action();
    g_window->PaintArea->repaint();
    g_openToFirstPageMs = clock.nsecsElapsed() / 1e6;
}

void setCanvas(int w, int h)
{
    openWindow();
    if (g_window->PaintArea->width() == w && g_window->PaintArea->height() == h)
        return;
    g_window->resize(w + 400, h + 200);
    g_window->PaintArea->resize(w, h);
    g_window->LoadImageFromArray(g_window->document().iImageArray);
}

// The first open pixel from the top-left corner inward: as a rule the page's background,
// its largest region.
QPoint backgroundPoint()
{
    const Picture& mask = *g_window->document().oPict;
    for (int d = 1; d < qMin(mask.width(), mask.height()); ++d)
        if (colour::of(mask.constScanLine(d)[d]) == colour::white)
            return {d, d};
    return {1, 1};
}

// The middle of the widest open run on the middle row: a region inside the drawing.
QPoint openPoint()
{
    const Picture& mask = *g_window->document().oPict;
    const int y = mask.height() / 2;
    const QRgb* row = mask.constScanLine(y);
    int best = 0, bestX = 0;
    for (int x = 0; x < mask.width();) {
        int end = x;
        while (end < mask.width() && colour::of(row[end]) == colour::white)
            ++end;
        if (end - x > best) {
            best = end - x;
            bestX = (x + end) / 2;
        }
        x = end + 1;
    }
    return {bestX, y};
}

void BM_BucketPress(benchmark::State& state)
{
    setCanvas(int(state.range(0)), int(state.range(1)));
    g_window->doBucket();
    const QPoint p = state.range(2) == 0 ? backgroundPoint() : openPoint();
    const Colour colours[2] = {colour::rgb(200, 40, 40), colour::rgb(40, 40, 200)};
    int i = 0;
    for (auto _ : state) {
        g_window->document().mColor = colours[i++ & 1];
        g_window->PaintArea_MouseDown(p.x(), p.y());
    }

}

void BM_CrayonDrag(benchmark::State& state)
{
    setCanvas(3800, 2000);
    g_window->doCrayon();
    g_window->changeSize(int(state.range(0)));
    g_window->PaintArea_MouseDown(500, 500);
    int x = 500;
    for (auto _ : state) {
        x = x >= 3000 ? 500 : x + 7;
        g_window->PaintArea_MouseDrag(x, 900);
    }
}

void BM_StampPress(benchmark::State& state)
{
    setCanvas(3800, 2000);
    g_window->doStamp();
    g_window->rbStampSize_Action(2);
    g_window->imgStamp_MouseDown(3);
    for (int i = 0; i < 9; ++i)
        g_window->rotateStamp(true); // 45 degrees
    int x = 400;
    for (auto _ : state) {
        x = x >= 3400 ? 400 : x + 50;
        g_window->PaintArea_MouseDown(x, 1000);
    }
}

void BM_PageStep(benchmark::State& state)
{
    setCanvas(int(state.range(0)), int(state.range(1)));
    g_window->doBucket();
    // Every page coloured once, so each step leaves and shows a coloured page.
    for (int page = 0; page < int(g_window->document().ImageArray.size()); ++page) {
        const QPoint p = openPoint();
        g_window->document().mColor = colour::rgb(90, 200, 120);
        g_window->PaintArea_MouseDown(p.x(), p.y());
        g_window->goForward();
    }
    for (auto _ : state)
        g_window->goForward();
}

void BM_ResidentWithColouredBook(benchmark::State& state)
{
    setCanvas(1900, 1000);
    g_window->doBucket();
    for (auto _ : state) {
        for (int page = 0; page < int(g_window->document().ImageArray.size()); ++page) {
            const QPoint p = openPoint();
            g_window->document().mColor = colour::rgb(250, 180, 60);
            g_window->PaintArea_MouseDown(p.x(), p.y());
            g_window->goForward();
        }
    }
    state.counters["pages"] = double(g_window->document().ImageArray.size());
    state.counters["resident_MB"] = residentKb() / 1024.0;
}

void BM_OpenToFirstPage(benchmark::State& state)
{
    for (auto _ : state)
        openWindow();
    state.counters["open_ms"] = g_openToFirstPageMs;
}

} // namespace

BENCHMARK(BM_OpenToFirstPage)->Iterations(1)->Unit(benchmark::kMillisecond);
// Third argument: 0 the background, 1 a region inside the drawing.
BENCHMARK(BM_BucketPress)
    ->Args({1900, 1000, 0})->Args({1900, 1000, 1})->Args({3800, 2000, 0})->Args({3800, 2000, 1})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CrayonDrag)->Arg(0)->Arg(4)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StampPress)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PageStep)->Args({1900, 1000})->Args({3800, 2000})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ResidentWithColouredBook)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    delete g_window;
    g_services.reset();
    return 0;
}
