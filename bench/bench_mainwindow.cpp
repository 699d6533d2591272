// Speed and memory of the main window as a child gets them: the real window maximised on an
// X screen (xcb under Xvfb), real mouse events on the canvas, and the clock stopped only once
// the changed pixels have been flushed to the window and the X server has answered a round
// trip after them. One screen size per process; see README.md for the command.
#include "ProcessMemory.h"
#include "BenchMain.h"
#include "TestServices.h"
#include "books/BookFiles.h"
#include "books/ColoringBookFormat.h"
#include "XRoundTrip.h"
#include "app/modQuorlan.h"
#include "app/modVantrel.h"
#include "colouring/Filler.h"
#include "languages/modLanguages.h"
#include "mainwindow/frmMain.h"
#include "platform/Widgets.h"

#include <QAction>
#include <QBackingStore>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <queue>
#include <sys/mman.h>
#include <vector>

namespace {

std::unique_ptr<ScopedTestServices> g_services;
frmMain* g_window = nullptr;
double g_openMs = 0;
constexpr int kSamples = 41;

[[noreturn]] void fail(const char* why)
{
    std::fprintf(stderr, "bench_mainwindow: %s\n", why);
    std::fflush(nullptr);
    std::_Exit(1);
}

void settle(int ms = 100)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    xRoundTrip();
}


// What the event loop does between two clicks of a user (work a handler left for later), untimed.
void idle()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Times one gesture from its first event to the round trip after the flush.
template <typename F>
double timed(F&& gesture)
{
    QElapsedTimer clock;
    clock.start();
    gesture();
    xRoundTrip();
    return clock.nsecsElapsed() / 1e6;
}

// The window as at a start: created, shown maximised by the window manager, the default book
// opened by its load timer, the first page flushed.
void openWindow()
{
    if (g_window)
        return;
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        fail("needs the xcb platform (run it under xvfb-run, see README.md)");
    g_services = std::make_unique<ScopedTestServices>();
    (*g_services)->resources = sourceResourcesFolder();
    modDoVantrel::doVantrel();
    modLanguages::setMessages();
    modQuorlan::setDBPaths();
    modQuorlan::createDatabase();
    QElapsedTimer clock;
    clock.start();
    g_window = frmMain::instance();
    g_window->Show();
    while (!g_window->document().hasPicture()) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::AllEvents, 5);
        if (clock.elapsed() > 20000)
            fail("the default book never opened");
    }
    xRoundTrip();
    g_openMs = clock.nsecsElapsed() / 1e6;
    settle(300);
    const QSize screen = g_window->screen()->availableGeometry().size();
    if (g_window->width() < screen.width() * 9 / 10 || g_window->height() < screen.height() * 9 / 10)
        fail("the main window is not maximised (is a window manager running?)");
    // The page must have been fitted to the maximised canvas, as a child sees it.
    const QSize page = g_window->document().mPict->image().size();
    const QSize canvas = g_window->PaintArea->size();
    if (page.width() < canvas.width() * 8 / 10 && page.height() < canvas.height() * 8 / 10)
        fail("the first page was fitted before the window was maximised");
}

// The open regions of the mask: the largest (the page's background) and the one whose box
// is closest to a twentieth of the page's width (a small part of the drawing, a star's inside).
struct Regions {
    QPoint background;
    QPoint small;
};

// Page-sized scratch memory of the benchmark's own, mapped and unmapped outside the heap:
// the program keeps freed heap memory for its pictures, so this would otherwise stay in the
// process's resident memory and in its peak. Zero-filled.
template <class T>
class Scratch {
public:
    explicit Scratch(size_t n)
        : m_bytes(std::max<size_t>(1, n) * sizeof(T))
        , m_data(static_cast<T*>(mmap(nullptr, m_bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0)))
    {
        if (m_data == MAP_FAILED)
            fail("no memory for the region search");
    }
    ~Scratch() { munmap(m_data, m_bytes); }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
    T& operator[](size_t i) { return m_data[i]; }

private:
    size_t m_bytes;
    T* m_data;
};

Regions findRegions()
{
    const Picture& mask = *g_window->document().oPict;
    const int w = mask.width(), h = mask.height();
    Scratch<uchar> seen(size_t(w) * h);
    Scratch<QPoint> stack(size_t(w) * h); // each pixel is pushed at most once
    Regions out;
    qint64 biggest = 0;
    int bestSmall = INT_MAX;
    const int want = w / 20;
    for (int y0 = 1; y0 < h - 1; ++y0)
        for (int x0 = 1; x0 < w - 1; ++x0) {
            if (seen[size_t(y0) * w + x0] || colour::of(mask.constScanLine(y0)[x0]) != colour::white)
                continue;
            qint64 count = 0;
            QRect box;
            size_t top = 0;
            stack[top++] = {x0, y0};
            seen[size_t(y0) * w + x0] = 1;
            while (top > 0) {
                const QPoint p = stack[--top];
                ++count;
                box |= QRect(p, QSize(1, 1));
                const QPoint around[4] = {{p.x() + 1, p.y()}, {p.x() - 1, p.y()}, {p.x(), p.y() + 1}, {p.x(), p.y() - 1}};
                for (const QPoint& q : around) {
                    if (q.x() < 0 || q.y() < 0 || q.x() >= w || q.y() >= h)
                        continue;
                    uchar& s = seen[size_t(q.y()) * w + q.x()];
                    if (!s && colour::of(mask.constScanLine(q.y())[q.x()]) == colour::white) {
                        s = 1;
                        stack[top++] = q;
                    }
                }
            }
            if (count > biggest) {
                biggest = count;
                out.background = {x0, y0};
            }
            // Roughly square and mostly open, so the press is inside a shape, not a thin gap.
            const int side = qMax(box.width(), box.height());
            if (count > qint64(box.width()) * box.height() / 3 && qAbs(box.width() - box.height()) < side / 3
                && qAbs(side - want) < bestSmall) {
                bestSmall = qAbs(side - want);
                out.small = {x0, y0};
            }
        }
    return out;
}

void press(QWidget* w, QPoint p)
{
    QTest::mousePress(w, Qt::LeftButton, Qt::NoModifier, p);
}

void release(QWidget* w, QPoint p)
{
    QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, p);
}

// Plain and textured presses take turns in one benchmark: four colours keep every press a change.
const Colour kColours[4] = {colour::rgb(200, 40, 40), colour::rgb(40, 200, 40), colour::rgb(40, 40, 200),
                            colour::rgb(200, 200, 40)};

// The floor: a bare widget of the canvas's size, in its place in the same maximised window
// (so the same backing store, flush and screen), that on a press fills the same rectangle with
// a colour and repaints it, through the same event delivery. It covers the canvas only while
// its own presses are timed.
class FloorWidget : public QWidget {
public:
    explicit FloorWidget(QWidget* parent)
        : QWidget(parent)
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
        hide();
    }
    QRect area;
    QColor colour = Qt::red;

protected:
    void mousePressEvent(QMouseEvent*) override
    {
        colour = colour == Qt::red ? Qt::blue : Qt::red;
        repaint(area);
    }
    void paintEvent(QPaintEvent* e) override
    {
        QPainter painter(this);
        painter.fillRect(e->rect(), colour);
    }
};

std::vector<double> floorSamples(const QRect& area, QPoint at, int n)
{
    static FloorWidget* floor = nullptr;
    if (!floor)
        floor = new FloorWidget(g_window->PaintArea->parentWidget());
    floor->setGeometry(g_window->PaintArea->geometry());
    floor->area = area;
    floor->show();
    floor->raise();
    settle(50);
    for (int i = 0; i < 2; ++i) { // warm, as the program's presses are
        press(floor, at);
        release(floor, at);
    }
    std::vector<double> samples;
    for (int i = 0; i < n; ++i) {
        samples.push_back(timed([&] { press(floor, at); }));
        release(floor, at);
        idle();
    }
    floor->hide();
    settle(50);
    return samples;
}

// Bucket presses into one region, the colour changing every press so each press fills.
std::vector<double> bucketSamples(QPoint at, int n, QRect* bounds = nullptr)
{
    Canvas* canvas = g_window->PaintArea;
    std::vector<double> samples;
    static int turn = 0;
    for (int i = 0; i < n; ++i) {
        g_window->document().mColor = kColours[turn++ & 3];
        const Colour before = colour::of(g_window->document().mBigMap->constScanLine(at.y())[at.x()]);
        samples.push_back(timed([&] { press(canvas, at); }));
        release(canvas, at);
        idle();
        // A press that changed nothing must not pass for a figure.
        if (g_window->document().mFiller->iFillMode == 0
            && colour::of(g_window->document().mBigMap->constScanLine(at.y())[at.x()]) == before)
            fail("a bucket press did not fill");

    }
    if (bounds)
        *bounds = g_window->document().mFiller->lastFillBounds();
    return samples;
}

void report(benchmark::State& state, const std::vector<double>& samples)
{
    state.counters["median_ms"] = median(samples);
    state.counters["min_ms"] = *std::min_element(samples.begin(), samples.end());
}

void BM_OpenToFirstPage(benchmark::State& state)
{
    for (auto _ : state) {
        openWindow();
        state.SetIterationTime(g_openMs / 1000);
    }
    state.counters["open_ms"] = g_openMs;
    state.counters["canvas_w"] = g_window->PaintArea->width();
    state.counters["canvas_h"] = g_window->PaintArea->height();
    state.counters["page_w"] = g_window->document().mPict->width();
    state.counters["page_h"] = g_window->document().mPict->height();
    state.counters["pages"] = double(g_window->document().ImageArray.size());
    // The formats drawn and drawn into: a conversion between them costs a pass per paint.
    state.counters["page_format"] = g_window->document().mBigMap->image().format();
    if (auto* store = dynamic_cast<QImage*>(g_window->backingStore()->paintDevice()))
        state.counters["screen_format"] = store->format();
}

// Argument: 0 the page's background, 1 a small region inside the drawing.
// The fill engine alone on copies of the page's pictures: the part of a press that is
// neither the display copy, the undo step nor the screen.
double fillAloneMs(QPoint at)
{
    const ColouringDocument& doc = g_window->document();
    const PicturePtr working = doc.mPict->copy();
    const PicturePtr mask = doc.oPict->copy();
    const PicturePtr paper = doc.pPict->copy();
    std::vector<double> samples;
    for (int i = 0; i < 9; ++i) {
        const Colour c = kColours[i & 1];
        const Colour old = colour::of(working->constScanLine(at.y())[at.x()]);
        QElapsedTimer clock;
        clock.start();
        doc.mFiller->FillNew4(at.x(), at.y(), c, old, working, mask, paper, 3);
        samples.push_back(clock.nsecsElapsed() / 1e6);
    }
    return median(samples);
}

void BM_BucketPress(benchmark::State& state)
{
    openWindow();
    g_window->doBucket();
    g_window->setFillMode(0);
    const Regions regions = findRegions();
    const QPoint at = state.range(0) == 0 ? regions.background : regions.small;
    QRect bounds;
    bucketSamples(at, 4, &bounds); // warm
    // Rounds of program presses and floor presses by turns, so both see the same machine.
    std::vector<double> samples, floor;
    for (auto _ : state) {
        std::vector<double> round = bucketSamples(at, 2);
        round.push_back(bucketSamples(at, 1)[0]); // three presses: two colours, then back
        bucketSamples(at, 1);                      // untimed: the next round starts alike
        samples.insert(samples.end(), round.begin(), round.end());
        const std::vector<double> f = floorSamples(bounds, at, 3);
        floor.insert(floor.end(), f.begin(), f.end());
        state.SetIterationTime(median(round) / 1000);
    }
    report(state, samples);
    state.counters["fill_ms"] = fillAloneMs(at);
    state.counters["floor_ms"] = median(floor);
    state.counters["ratio_to_floor"] = median(samples) / median(floor);
    state.counters["region_w"] = bounds.width();
    state.counters["region_h"] = bounds.height();
}

// Plain and textured fill of the page's background, by turns.
void BM_TexturedVsPlain(benchmark::State& state)
{
    openWindow();
    g_window->doBucket();
    const QPoint at = findRegions().background;
    std::vector<double> plain, textured;
    bool plainFirst = true; // each mode goes first by turns
    for (auto _ : state) {
        const int order[2] = {plainFirst ? 0 : 2, plainFirst ? 2 : 0};
        for (int mode : order) {
            g_window->setFillMode(mode);
            (mode == 0 ? plain : textured).push_back(bucketSamples(at, 1)[0]);
        }
        plainFirst = !plainFirst;
        state.SetIterationTime(textured.back() / 1000);
    }
    g_window->setFillMode(0);
    state.counters["plain_ms"] = median(plain);
    state.counters["textured_ms"] = median(textured);
    state.counters["ratio"] = median(textured) / median(plain);
}

// One mouse move of a crayon stroke, 16 px on from the last, at size index 0 (radius 5) or 4.
void BM_CrayonDrag(benchmark::State& state)
{
    openWindow();
    g_window->doCrayon();
    g_window->changeSize(int(state.range(0)));
    Canvas* canvas = g_window->PaintArea;
    const int left = canvas->width() / 6, right = canvas->width() * 5 / 6, y = canvas->height() / 2;
    QPoint at(left, y);
    press(canvas, at);
    std::vector<double> samples;
    for (auto _ : state) {
        at.rx() += 16;
        if (at.x() > right) {
            state.PauseTiming();
            release(canvas, at);
            at = QPoint(left, y);
            press(canvas, at);
            at.rx() += 16;
            state.ResumeTiming();
        }
        samples.push_back(timed([&] { QTest::mouseMove(canvas, at); }));
        state.SetIterationTime(samples.back() / 1000);
        idle(); // what the move left for after the flush, as between a user's mouse events
    }
    release(canvas, at);
    report(state, samples);
    g_window->doBucket();
}

// A large stamp (size 3 of 3) turned 45 degrees, pressed along a row.
void BM_StampPress(benchmark::State& state)
{
    openWindow();
    g_window->doStamp();
    g_window->rbStampSize_Action(2);
    g_window->imgStamp_MouseDown(3);
    for (int i = 0; i < 9; ++i)
        g_window->rotateStamp(true); // 45 degrees
    Canvas* canvas = g_window->PaintArea;
    int x = 200;
    std::vector<double> samples;
    for (auto _ : state) {
        x = x >= canvas->width() - 200 ? 200 : x + 50;
        const QPoint at(x, canvas->height() / 2);
        samples.push_back(timed([&] { press(canvas, at); }));
        state.SetIterationTime(samples.back() / 1000);
        release(canvas, at);
        idle();
    }
    report(state, samples);
    g_window->doBucket();
}

QWidget* forwardButton()
{
    for (QAction* a : g_window->tbMain->actions())
        if (a->objectName() == QLatin1String("tiForward"))
            return g_window->tbMain->widgetForAction(a);
    fail("no Forward button");
}

// Every page of the book coloured at this screen's size (a small region and the background)
// and kept, by the mouse and the toolbar's "Forward", once per process. Returns each page's
// regions.
const std::vector<Regions>& colourEveryPage()
{
    static std::vector<Regions> pageRegions;
    if (!pageRegions.empty())
        return pageRegions;
    g_window->doBucket();
    g_window->setFillMode(0);
    QWidget* forward = forwardButton();
    const int pages = int(g_window->document().ImageArray.size());
    for (int page = 0; page < pages; ++page) {
        const Regions regions = findRegions();
        pageRegions.push_back(regions);
        g_window->document().mColor = colour::rgb(90, 200, 120);
        press(g_window->PaintArea, regions.small);
        release(g_window->PaintArea, regions.small);
        g_window->document().mColor = colour::rgb(250, 180, 60);
        press(g_window->PaintArea, regions.background);
        release(g_window->PaintArea, regions.background);
        QTest::mouseClick(forward, Qt::LeftButton);
    }
    settle();
    return pageRegions;
}

// A click on "Forward" from a coloured page to a coloured page, the page left coloured a
// little more just before (untimed), as a child does: the step keeps it anew.
void BM_PageStep(benchmark::State& state)
{
    openWindow();
    const std::vector<Regions>& regions = colourEveryPage();
    QWidget* forward = forwardButton();
    std::vector<double> samples;
    int turn = 0;
    for (auto _ : state) {
        const QPoint at = regions[size_t(g_window->document().iImageArray) % regions.size()].small;
        g_window->document().mColor = kColours[turn++ & 3];
        press(g_window->PaintArea, at);
        release(g_window->PaintArea, at);
        idle();
        samples.push_back(timed([&] { QTest::mouseClick(forward, Qt::LeftButton); }));
        state.SetIterationTime(samples.back() / 1000);
        idle();
    }
    report(state, samples);
}

// The process's peak resident memory with the book open and every page coloured, kept and
// shown again. Run in a process of its own (see run_mainwindow.sh): the other benchmarks'
// floor widgets are no part of the program.
// The memory goal is for a book of twelve pages; the shipped books hold nine or ten, so the
// default book's pages are made up to twelve with the first pages of another shipped book.
QString twelvePageBook()
{
    static QTemporaryDir dir;
    const QDir resources(sourceResourcesFolder());
    QList<QByteArray> pages
        = modColoringbook::openBookPages(modColoringbook::readWholeFile(resources.filePath("CBSpace.cb")));
    const QList<QByteArray> more
        = modColoringbook::openBookPages(modColoringbook::readWholeFile(resources.filePath("CBAnimals.cb")));
    for (qsizetype i = 0; pages.size() < 12 && i < more.size(); ++i)
        pages << more[i];
    const QString path = dir.filePath("Twelve.cb");
    QFile file(path);
    if (pages.size() != 12 || !file.open(QIODevice::WriteOnly)
        || file.write(modColoringbook::makeBookBytes("Twelve", {}, pages)) <= 0)
        fail("could not make a book of twelve pages");
    return path;
}

void BM_PeakMemory(benchmark::State& state)
{
    openWindow();
    if (!g_window->OpenBook(twelvePageBook()) || g_window->document().ImageArray.size() != 12)
        fail("the book of twelve pages did not open");
    settle();
    colourEveryPage();
    QWidget* forward = forwardButton();
    for (auto _ : state) {
        for (int page = 0; page < int(g_window->document().ImageArray.size()); ++page)
            QTest::mouseClick(forward, Qt::LeftButton);
        settle();
        state.SetIterationTime(1e-3);
    }
    state.counters["pages"] = double(g_window->document().ImageArray.size());
    state.counters["coloured"] = double(std::count_if(g_window->document().ImageTempArray.begin(),
                                                      g_window->document().ImageTempArray.end(),
                                                      [](const QByteArray& b) { return !b.isEmpty(); }));
    state.counters["VmHWM_MB"] = statusKiB("VmHWM:") / 1024.0;
    state.counters["VmRSS_MB"] = statusKiB("VmRSS:") / 1024.0;
}

} // namespace

BENCHMARK(BM_OpenToFirstPage)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BucketPress)->Arg(0)->Arg(1)->Iterations(40)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TexturedVsPlain)->Iterations(21)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CrayonDrag)->Arg(0)->Arg(4)->Iterations(200)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StampPress)->Iterations(kSamples)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PageStep)->Iterations(24)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PeakMemory)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    keepFreedPictureMemory(); // as the program's own start does
    QApplication app(argc, argv);
    const int status = runBenchmarks(argc, argv);
    delete g_window;
    g_services.reset();
    return status;
}
