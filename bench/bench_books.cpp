// Speed of the book windows and commands: listing books in Open Book, writing a book in the
// Book Maker, and the memory printing takes. See README.md for the command.
#include "ProcessMemory.h"
#include "BenchMain.h"
#include "PictureFixtures.h"
#include "TestFiles.h"
#include "TestServices.h"
#include "XRoundTrip.h"
#include "app/modVantrel.h"
#include "books/BooksFolder.h"
#include "books/ColoringBookFormat.h"
#include "books/frmMakeBook.h"
#include "books/frmOpenBook.h"
#include "languages/modLanguages.h"
#include "mainwindow/frmMain.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPainter>
#include <QPrinter>
#include <QTableWidget>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <random>

namespace {

TestServices* g_services = nullptr;

// Line art: closed shapes in black on white, like a colouring page.
QImage lineArt(int w, int h, unsigned seed)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, qMax(2, w / 400)));
    std::mt19937 random(seed);
    for (int i = 0; i < 40; ++i) {
        const int x = int(random() % unsigned(w));
        const int y = int(random() % unsigned(h));
        const int r = int(random() % unsigned(w / 6)) + w / 40;
        p.drawEllipse(QPoint(x, y), r, r * 2 / 3);
    }
    return image;
}

// A photograph-like picture: noise that PNG cannot shrink much.
QImage noisy(int w, int h, unsigned seed)
{
    QImage image(w, h, QImage::Format_RGB32);
    std::mt19937 random(seed);
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < w; ++x)
            row[x] = qRgb(int((x + random() % 64) & 255), int((y + random() % 64) & 255), int(random() & 255));
    }
    return image;
}

// Covers that declare 55 million pixels (7500 x 7334) in a few bytes, or hold them
// honestly: a GIF screen, a BMP with no rows, a PNG of one colour, a PNG whose image data
// is far too short, and a JPEG whose frame was made that large.
QList<QByteArray> bigCovers()
{
    using namespace picturekit;
    const int w = 7500, h = 7334;
    QByteArray honest = pngHeader(quint32(w), quint32(h), 8, 2);
    honest.chop(12);
    {
        QByteArray raw(qsizetype(h) * (1 + 3 * w), '\0');
        const QByteArray data = qCompress(raw, 9).mid(4); // the zlib stream alone
        honest += be32(quint32(data.size())) + QByteArray("IDAT") + data + be32(0);
        honest += be32(0) + QByteArray("IEND") + be32(0);
    }
    QByteArray jpeg = encode(QImage(64, 64, QImage::Format_RGB32), "JPEG");
    const qsizetype frame = jpeg.indexOf("\xff\xc0");
    jpeg[frame + 5] = char(h >> 8);
    jpeg[frame + 6] = char(h & 0xFF);
    jpeg[frame + 7] = char(w >> 8);
    jpeg[frame + 8] = char(w & 0xFF);
    return {gif(w, h, gifFrame(0, 0, 1, 1)), bmpCoreHeader(w, h, 40), honest, pngWithData(quint32(w), quint32(h), 2048),
            jpeg};
}

struct Folders {
    QTemporaryDir shipped;  // the 15 books that come with the program
    QTemporaryDir hostile;  // the same 15, a book whose cover is a PNG bomb and 50 books
                            // with covers declaring 55 million pixels
    qint64 bombBookBytes = 0;
    QTemporaryDir crowded;  // the same 15 and 50 more books of 12 pages at 3000 x 2000
    QTemporaryDir pictures; // 12 pictures of 1200 x 900 for the Book Maker
    QStringList pictureFiles;
    qint64 crowdedBytes = 0;
};

Folders* g_folders = nullptr;

// Made on first use, after the print benchmark, so that its memory figure does not start
// from the large pictures made here.
void prepare()
{
    if (g_folders)
        return;
    g_folders = new Folders;
    const QDir resources(QStringLiteral(TINTABEL_SOURCE_DIR "/Resources"));
    for (const QString& name : resources.entryList({"*.cb"}, QDir::Files)) {
        QFile::copy(resources.filePath(name), QDir(g_folders->shipped.path()).filePath(name));
        QFile::copy(resources.filePath(name), QDir(g_folders->crowded.path()).filePath(name));
        QFile::copy(resources.filePath(name), QDir(g_folders->hostile.path()).filePath(name));
    }
    const QByteArray bomb = modColoringbook::makeBookBytes("Bomb", picturekit::pngTextBomb("zTXt"),
                                                           {picturekit::pngTextBomb("tEXt")});
    writeFile(QDir(g_folders->hostile.path()).filePath("Bomb.cb"), bomb);
    g_folders->bombBookBytes = bomb.size();
    const QList<QByteArray> covers = bigCovers();
    const QByteArray smallPage = pngOf(lineArt(300, 200, 5));
    for (int b = 0; b < 50; ++b)
        writeFile(QDir(g_folders->hostile.path()).filePath(QString("Big%1.cb").arg(b)),
                  modColoringbook::makeBookBytes("Big cover " + QByteArray::number(b), covers[b % covers.size()],
                                                 {smallPage}));
    // One page's bytes serve every page: listing must not decode pages at all.
    const QByteArray page = pngOf(lineArt(3000, 2000, 7));
    const QByteArray thumb = pngOf(lineArt(400, 300, 8));
    for (int b = 0; b < 50; ++b) {
        const QByteArray book = modColoringbook::makeBookBytes("Large book " + QByteArray::number(b), thumb,
                                                               QList<QByteArray>(12, page));
        writeFile(QDir(g_folders->crowded.path()).filePath(QString("Large%1.cb").arg(b)), book);
        g_folders->crowdedBytes += book.size();
    }
    for (int i = 0; i < 12; ++i) {
        const QString file = QDir(g_folders->pictures.path()).filePath(QString("page%1.png").arg(i, 2, 10, QChar('0')));
        writeFile(file, pngOf(i % 2 ? noisy(1200, 900, unsigned(i)) : lineArt(1200, 900, unsigned(i))));
        g_folders->pictureFiles << file;
    }
}

// Time from asking for the window until it is on the screen with its table painted and
// flushed, then the window is closed.
void listing(benchmark::State& state, const QString& folder)
{
    modColoringbook::BookFolder = folder;
    int rows = 0;
    for (auto _ : state) {
        frmOpenBook* w = frmOpenBook::instance();
        w->Show();
        if (!waitOnScreen(w)) {
            state.SkipWithError("the window was never shown");
            return;
        }
        rows = w->lstBooks->rowCount();
        state.PauseTiming();
        delete w;
        state.ResumeTiming();
    }
    state.counters["books"] = rows;
}

void OpenBook_shipped15(benchmark::State& state)
{
    prepare();
    listing(state, g_folders->shipped.path());
}

void OpenBook_shipped15_plus50large(benchmark::State& state)
{
    prepare();
    listing(state, g_folders->crowded.path());
    state.counters["folder_MB"] = double(g_folders->crowdedBytes) / 1e6;
}

// The books folder with a PNG bomb for a cover and 50 covers of 55 million pixels: time
// until the window is on the screen, and the peak resident memory while it is made.
void OpenBook_shipped15_bombAnd50bigCovers(benchmark::State& state)
{
    prepare();
    modColoringbook::BookFolder = g_folders->hostile.path();
    qint64 peak = 0;
    int rows = 0;
    int covers = 0;
    for (auto _ : state) {
        state.PauseTiming();
        resetPeak();
        state.ResumeTiming();
        frmOpenBook* w = frmOpenBook::instance();
        w->Show();
        if (!waitOnScreen(w)) {
            state.SkipWithError("the window was never shown");
            return;
        }
        state.PauseTiming();
        peak = std::max(peak, statusKiB("VmHWM:"));
        rows = w->lstBooks->rowCount();
        covers = int(std::count_if(w->aImages.begin(), w->aImages.end(), [](const PicturePtr& p) { return bool(p); }));
        delete w;
        state.ResumeTiming();
    }
    state.counters["books"] = rows;
    state.counters["covers_shown"] = covers;
    state.counters["peak_MB"] = double(peak) / 1024.0;
    state.counters["bomb_book_bytes"] = double(g_folders->bombBookBytes);
}

void BookMaker_12x1200x900(benchmark::State& state)
{
    prepare();
    frmMakeBook* w = frmMakeBook::instance();
    const QString target = QDir(g_folders->pictures.path()).filePath("made.cb");
    g_services->openFilesAnswers.push_back(g_folders->pictureFiles);
    w->PushButton1_Action();
    for (auto _ : state) {
        g_services->saveFileAnswers.push_back(target);
        w->cmbCompress_Action();
    }
    state.counters["book_MB"] = double(QFileInfo(target).size()) / 1e6;
    delete w;
}

// Peak resident memory of the process in kB ("VmHWM"), after resetting it to the present size.
qint64 peakKb(bool reset)
{
    if (reset)
        resetPeak();
    return statusKiB("VmHWM:");
}

void Print_1900x1000_pdf600dpi(benchmark::State& state)
{
    QTemporaryDir dir;
    frmMain* main = frmMain::instance();
    main->document().mBigMap = Picture::fromImage(noisy(1900, 1000, 3));
    const QString pdf = dir.filePath("page.pdf");
    g_services->printAnswer = [&] {
        auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(pdf);
        printer->setResolution(600);
        printer->setPageSize(QPageSize(QPageSize::A4));
        return printer;
    };
    qint64 before = 0;
    qint64 peak = 0;
    for (auto _ : state) {
        state.PauseTiming();
        before = peakKb(true);
        state.ResumeTiming();
        main->doPrint();
        state.PauseTiming();
        peak = std::max(peak, peakKb(false));
        state.ResumeTiming();
    }
    state.counters["rss_before_MB"] = double(before) / 1024.0;
    state.counters["peak_rss_MB"] = double(peak) / 1024.0;
    state.counters["peak_growth_MB"] = double(peak - before) / 1024.0;
    state.counters["pdf_MB"] = double(QFileInfo(pdf).size()) / 1e6;
}

} // namespace

BENCHMARK(Print_1900x1000_pdf600dpi)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(OpenBook_shipped15)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(OpenBook_shipped15_plus50large)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(OpenBook_shipped15_bombAnd50bigCovers)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BookMaker_12x1200x900)->Unit(benchmark::kMillisecond)->Iterations(10);

int main(int argc, char** argv)
{
    // The Open Book figures are what reaches an X screen (run it under xvfb-run, see README.md).
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    ScopedTestServices services;
    g_services = &*services;
    frmMain::installHooks(); // the book windows reach the main window through these
    modDoVantrel::doVantrel();
    modLanguages::setMessages();
    const int status = runBenchmarks(argc, argv);
    delete g_folders;
    return status;
}
