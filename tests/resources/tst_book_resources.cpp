#include "TestServices.h"
#include "books/ColoringBookFormat.h"
#include "books/PageDecoding.h"
#include "colouring/Filler.h"
#include "resources/BookResources.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QImage>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

using namespace modColoringbook;

namespace {
using Accessor = QByteArray (*)();

// What the program shows: the page fitted into the paint area and turned into the fill
// mask, framed. True where the bucket fills (the mask is white).
struct ScreenPage {
    int w = 0, h = 0;
    std::vector<uint8_t> open;
};

ScreenPage screenPage(const QByteArray& picture)
{
    ScreenPage page;
    const PicturePtr fitted = pages::decodeFitted(picture, QSize(797, 624));
    if (!fitted)
        return page;
    Filler filler([](int low, int) { return low; });
    filler.MakeBW(*fitted, 3);
    filler.MakeBorder(*fitted);
    page.w = fitted->width();
    page.h = fitted->height();
    page.open.resize(size_t(page.w) * size_t(page.h));
    for (int y = 0; y < page.h; ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(fitted->image().constScanLine(y));
        for (int x = 0; x < page.w; ++x)
            page.open[size_t(y) * size_t(page.w) + size_t(x)] = (row[x] & 0xFFFFFFu) == 0xFFFFFFu;
    }
    return page;
}

// 4-connected labels of the set pixels; -1 elsewhere.
std::vector<int> label4(const std::vector<uint8_t>& set, int w, int h, int& count)
{
    std::vector<int> label(set.size(), -1);
    std::vector<int> todo;
    count = 0;
    for (int start = 0; start < w * h; ++start) {
        if (!set[size_t(start)] || label[size_t(start)] >= 0)
            continue;
        label[size_t(start)] = count;
        todo.push_back(start);
        while (!todo.empty()) {
            const int at = todo.back();
            todo.pop_back();
            const int x = at % w, y = at / w;
            const int next[4] = {x > 0 ? at - 1 : -1, x + 1 < w ? at + 1 : -1, y > 0 ? at - w : -1,
                                 y + 1 < h ? at + w : -1};
            for (int n : next) {
                if (n >= 0 && set[size_t(n)] && label[size_t(n)] < 0) {
                    label[size_t(n)] = count;
                    todo.push_back(n);
                }
            }
        }
        ++count;
    }
    return label;
}

// Distance of every set pixel to the nearest unset one (or the edge), in thirds of a pixel
// (3-4 chamfer).
std::vector<int> chamfer(const std::vector<uint8_t>& set, int w, int h)
{
    constexpr int far = 1 << 28;
    std::vector<int> d(set.size());
    for (size_t i = 0; i < set.size(); ++i)
        d[i] = set[i] ? far : 0;
    auto at = [&](int x, int y) { return (x < 0 || y < 0 || x >= w || y >= h) ? 0 : d[size_t(y) * size_t(w) + size_t(x)]; };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int& v = d[size_t(y) * size_t(w) + size_t(x)];
            if (v)
                v = std::min({v, at(x - 1, y) + 3, at(x, y - 1) + 3, at(x - 1, y - 1) + 4, at(x + 1, y - 1) + 4});
        }
    for (int y = h - 1; y >= 0; --y)
        for (int x = w - 1; x >= 0; --x) {
            int& v = d[size_t(y) * size_t(w) + size_t(x)];
            if (v)
                v = std::min({v, at(x + 1, y) + 3, at(x, y + 1) + 3, at(x + 1, y + 1) + 4, at(x - 1, y + 1) + 4});
        }
    return d;
}

// A drawing's signature: the ink of the page's biggest enclosed figure (its lines and what
// they close in, without the open background), cropped to the figure and averaged into a
// 16x16 grid, normalised; the same drawing moved or scaled gives nearly the same grid.
struct Signature {
    std::vector<double> cells, mirrored;
    double aspect = 0;
};

std::optional<Signature> signature(const ScreenPage& page)
{
    const int w = page.w, h = page.h;
    int count = 0;
    const std::vector<int> label = label4(page.open, w, h, count);
    std::vector<uint8_t> background(size_t(count), 0);
    for (int y = 1; y < h - 1; ++y)
        for (int x = 1; x < w - 1; ++x)
            if (x == 1 || y == 1 || x == w - 2 || y == h - 2) {
                const int l = label[size_t(y) * size_t(w) + size_t(x)];
                if (l >= 0)
                    background[size_t(l)] = 1;
            }
    std::vector<uint8_t> figure(page.open.size());
    for (size_t i = 0; i < figure.size(); ++i)
        figure[i] = !page.open[i] || !background[size_t(label[i])];
    for (int x = 0; x < w; ++x)
        figure[size_t(x)] = figure[size_t(h - 1) * size_t(w) + size_t(x)] = 0;
    for (int y = 0; y < h; ++y)
        figure[size_t(y) * size_t(w)] = figure[size_t(y) * size_t(w) + size_t(w - 1)] = 0;
    // Lines alone do not survive: only areas at least 16 px across.
    const std::vector<int> depth = chamfer(figure, w, h);
    std::vector<uint8_t> core(figure.size());
    for (size_t i = 0; i < core.size(); ++i)
        core[i] = depth[i] >= 24;
    int cores = 0;
    const std::vector<int> coreLabel = label4(core, w, h, cores);
    if (cores == 0)
        return std::nullopt;
    std::vector<int> area(size_t(cores), 0);
    for (int l : coreLabel)
        if (l >= 0)
            ++area[size_t(l)];
    const int biggest = int(std::max_element(area.begin(), area.end()) - area.begin());
    int x0 = w, y0 = h, x1 = -1, y1 = -1;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (coreLabel[size_t(y) * size_t(w) + size_t(x)] == biggest) {
                x0 = std::min(x0, x); x1 = std::max(x1, x);
                y0 = std::min(y0, y); y1 = std::max(y1, y);
            }
    x0 = std::max(0, x0 - 8); y0 = std::max(0, y0 - 8);
    x1 = std::min(w - 1, x1 + 8); y1 = std::min(h - 1, y1 + 8);
    constexpr int n = 16;
    Signature sig;
    sig.aspect = double(x1 - x0 + 1) / double(y1 - y0 + 1);
    sig.cells.assign(n * n, 0.0);
    std::vector<int> cellCount(n * n, 0);
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const int c = (y - y0) * n / (y1 - y0 + 1) * n + (x - x0) * n / (x1 - x0 + 1);
            sig.cells[size_t(c)] += page.open[size_t(y) * size_t(w) + size_t(x)] ? 0.0 : 1.0;
            ++cellCount[size_t(c)];
        }
    double mean = 0;
    for (int c = 0; c < n * n; ++c) {
        sig.cells[size_t(c)] /= std::max(1, cellCount[size_t(c)]);
        mean += sig.cells[size_t(c)] / (n * n);
    }
    double norm = 0;
    for (double& v : sig.cells) {
        v -= mean;
        norm += v * v;
    }
    norm = std::sqrt(std::max(norm, 1e-12));
    for (double& v : sig.cells)
        v /= norm;
    sig.mirrored.resize(sig.cells.size());
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
            sig.mirrored[size_t(y * n + x)] = sig.cells[size_t(y * n + n - 1 - x)];
    return sig;
}

// How alike two signatures are: correlation of their grids (either way round), 0 when
// their shapes differ.
double likeness(const Signature& a, const Signature& b)
{
    if (std::max(a.aspect, b.aspect) > 1.2 * std::min(a.aspect, b.aspect))
        return 0;
    double plain = 0, mirror = 0;
    for (size_t i = 0; i < a.cells.size(); ++i) {
        plain += a.cells[i] * b.cells[i];
        mirror += a.cells[i] * b.mirrored[i];
    }
    return std::max(plain, mirror);
}

constexpr double kSameDrawing = 0.9;

// The books drawn from pictures (the others are patterns).
const QStringList kPictureBooks = {"CBAngels", "CBAnimals", "CBButterflies", "CBCute", "CBDragons",
                                   "CBEverydayThings", "CBFlowers", "CBFooddrink", "CBInsects",
                                   "CBPeople", "CBSpace"};

// The generator's record of each drawn page: the SHA-1 of the page picture and, for every
// closed shape of the page's subject, the points inside it (on the 1200x900 page); points
// of several source shapes the drawing joins on purpose form one shape.
struct PageShapes {
    QByteArray sha1;
    QList<QList<QPointF>> shapes;
};

QHash<QString, PageShapes> recordedShapes()
{
    QHash<QString, PageShapes> out;
    QFile f(QStringLiteral(TINTABEL_SOURCE_DIR "/assets/books/shapes.txt"));
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return out;
    while (!f.atEnd()) {
        const QList<QByteArray> fields = f.readLine().simplified().split(' ');
        if (fields.size() < 3 || fields[0].startsWith('#'))
            continue;
        PageShapes page;
        page.sha1 = fields[2];
        for (qsizetype i = 3; i < fields.size(); ++i) {
            QList<QPointF> shape;
            for (const QByteArray& point : fields[i].split('+')) {
                const QList<QByteArray> xy = point.split(',');
                if (xy.size() == 2)
                    shape.append(QPointF(xy[0].toDouble(), xy[1].toDouble()));
            }
            page.shapes.append(shape);
        }
        out.insert(QString::fromLatin1(fields[0] + ' ' + fields[1]), page);
    }
    return out;
}

// What fills wrongly when the page is shown: a point on a line, a point whose region reaches
// the frame (the background fills with it), or two shapes whose points share a region.
QStringList shapeFaults(const ScreenPage& page, const QList<QList<QPointF>>& shapes)
{
    int count = 0;
    const std::vector<int> label = label4(page.open, page.w, page.h, count);
    std::vector<uint8_t> background(size_t(count), 0);
    for (int y = 1; y < page.h - 1; ++y)
        for (int x = 1; x < page.w - 1; ++x)
            if (x == 1 || y == 1 || x == page.w - 2 || y == page.h - 2) {
                const int l = label[size_t(y) * size_t(page.w) + size_t(x)];
                if (l >= 0)
                    background[size_t(l)] = 1;
            }
    QStringList faults;
    std::vector<int> owner(size_t(count), -1);
    for (int s = 0; s < shapes.size(); ++s)
        for (const QPointF& p : shapes[s]) {
            const int x = int(p.x() * page.w / 1200.0), y = int(p.y() * page.h / 900.0);
            const QString at = QStringLiteral("shape at %1,%2").arg(p.x()).arg(p.y());
            const int l = (x >= 0 && y >= 0 && x < page.w && y < page.h) ? label[size_t(y) * size_t(page.w) + size_t(x)] : -1;
            if (l < 0)
                faults << at + QStringLiteral(" is not paper");
            else if (background[size_t(l)])
                faults << at + QStringLiteral(" fills with the background");
            else if (owner[size_t(l)] >= 0 && owner[size_t(l)] != s)
                faults << at + QStringLiteral(" fills with another shape");
            else
                owner[size_t(l)] = s;
        }
    return faults;
}

QByteArray pngBytes(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QList<QByteArray> bookPictures(const QString& item)
{
    QFile f(sourceResourcesFolder() + "/" + item + ".cb");
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QList<QByteArray> out;
    for (const QByteArray& field : modColoringbook::openBookPages(f.readAll()))
        out.append(modColoringbook::trimPage(field));
    return out;
}
} // namespace
Q_DECLARE_METATYPE(Accessor)

class TestBookResources : public QObject {
    Q_OBJECT
private slots:
    void book_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<Accessor>("item");
        QTest::addColumn<QByteArray>("name");
        QTest::newRow("CBAngels") << "CBAngels.cb" << &resources::CBAngels << QByteArray("Angels");
        QTest::newRow("CBAnimals") << "CBAnimals.cb" << &resources::CBAnimals << QByteArray("Animals");
        QTest::newRow("CBButterflies") << "CBButterflies.cb" << &resources::CBButterflies << QByteArray("Butterflies");
        QTest::newRow("CBCute") << "CBCute.cb" << &resources::CBCute << QByteArray("Cute");
        QTest::newRow("CBDragons") << "CBDragons.cb" << &resources::CBDragons << QByteArray("Dragons");
        QTest::newRow("CBEverydayThings") << "CBEverydayThings.cb" << &resources::CBEverydayThings << QByteArray("Everyday Things");
        QTest::newRow("CBFlowers") << "CBFlowers.cb" << &resources::CBFlowers << QByteArray("Flowers");
        QTest::newRow("CBFooddrink") << "CBFooddrink.cb" << &resources::CBFooddrink << QByteArray("Food and Drink");
        QTest::newRow("CBGroovy") << "CBGroovy.cb" << &resources::CBGroovy << QByteArray("Groovy");
        QTest::newRow("CBInsects") << "CBInsects.cb" << &resources::CBInsects << QByteArray("Insects");
        QTest::newRow("CBPeople") << "CBPeople.cb" << &resources::CBPeople << QByteArray("People");
        QTest::newRow("CBScribbles") << "CBScribbles.cb" << &resources::CBScribbles << QByteArray("Scribbles");
        QTest::newRow("CBSpace") << "CBSpace.cb" << &resources::CBSpace << QByteArray("Space");
        QTest::newRow("CBStainedglass") << "CBStainedglass.cb" << &resources::CBStainedglass << QByteArray("Stained Glass");
        QTest::newRow("CBSymmetry") << "CBSymmetry.cb" << &resources::CBSymmetry << QByteArray("Symmetry");
    }

    void book()
    {
        QFETCH(QString, file);
        QFETCH(Accessor, item);
        QFETCH(QByteArray, name);

        ScopedTestServices s;
        s->resources = sourceResourcesFolder();
        const QString path = s->resources + "/" + file;
        QFile f(path);
        QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(path));
        const QByteArray bytes = f.readAll();
        QVERIFY(!bytes.isEmpty());
        QCOMPARE(item(), bytes);

        const auto row = openBookListing(bytes);
        QVERIFY(row);
        QCOMPARE(row->name, name + lineEnd());
        QVERIFY2(row->pageCount >= 6 && row->pageCount <= 12, qPrintable(QString::number(row->pageCount)));
        QImage thumb;
        QVERIFY(thumb.loadFromData(row->thumbnail));
        QVERIFY(thumb.width() > thumb.height());
        QVERIFY(thumb.width() <= 400);

        const QList<QByteArray> pages = openBookPages(bytes);
        QCOMPARE(pages.size(), qsizetype(row->pageCount));
        QSet<QByteArray> seen;
        for (const QByteArray& field : pages) {
            const QByteArray picture = trimPage(field);
            QCOMPARE(field, lineEnd() + picture + lineEnd());
            QVERIFY(!picture.contains(fieldMarker()));
            QVERIFY2(!seen.contains(picture), "a page repeats");
            seen.insert(picture);

            QImage page;
            QVERIFY(page.loadFromData(picture));
            QVERIFY(page.width() > page.height());
            const QImage grey = page.convertToFormat(QImage::Format_Grayscale8);
            checkLineArt(grey);
            checkRegions(grey);
            QVERIFY2(!QTest::currentTestFailed(),
                     qPrintable(QStringLiteral("page %1").arg(seen.size())));
        }
    }


    // Judged as the child sees the page: fitted to 797x598 and masked as the program does.
    // At most three regions under 200 px, none narrower than 8 px, and no solid black wider
    // than a pupil.
    void screenRegions_data() { pictureBookRows(); }

    void screenRegions()
    {
        QFETCH(QString, item);
        const QList<QByteArray> pictures = bookPictures(item);
        // A themed book holds six to ten good pages.
        QVERIFY2(pictures.size() >= 6 && pictures.size() <= 10, qPrintable(QString::number(pictures.size())));
        for (int p = 0; p < pictures.size(); ++p) {
            const ScreenPage page = screenPage(pictures[p]);
            // 1200x900 pages fit the 797x624 paint area at 797x597.
            QCOMPARE(page.w, 797);
            QVERIFY(page.h >= 590 && page.h <= 598);
            int count = 0;
            const std::vector<int> label = label4(page.open, page.w, page.h, count);
            const std::vector<int> depth = chamfer(page.open, page.w, page.h);
            std::vector<qint64> area(size_t(count), 0);
            std::vector<int> deepest(size_t(count), 0);
            for (size_t i = 0; i < label.size(); ++i) {
                if (label[i] < 0)
                    continue;
                ++area[size_t(label[i])];
                deepest[size_t(label[i])] = std::max(deepest[size_t(label[i])], depth[i]);
            }
            const QString where = QStringLiteral("%1 page %2").arg(item).arg(p + 1);
            const auto small = std::count_if(area.begin(), area.end(), [](qint64 a) { return a < 200; });
            QVERIFY2(small <= 3, qPrintable(where + QStringLiteral(": %1 regions under 200 px").arg(small)));
            // A region 8 px wide has a pixel 4 px (12 chamfer steps) from its edges.
            for (int d : deepest)
                QVERIFY2(d >= 12, qPrintable(where + QStringLiteral(": a region %1 px wide").arg(2.0 * d / 3.0)));
            std::vector<uint8_t> ink(page.open.size());
            for (size_t i = 0; i < ink.size(); ++i)
                ink[i] = !page.open[i];
            // The frame the program adds is not part of the drawing.
            for (int x = 0; x < page.w; ++x)
                ink[size_t(x)] = ink[size_t(page.h - 1) * size_t(page.w) + size_t(x)] = 0;
            for (int y = 0; y < page.h; ++y)
                ink[size_t(y) * size_t(page.w)] = ink[size_t(y) * size_t(page.w) + size_t(page.w - 1)] = 0;
            // Black more than 12 px across (6 px, 18 chamfer steps, from paper) is solid; such a
            // patch may be as long as a pupil is wide, as where two lines meet, but no more.
            const std::vector<int> solid = chamfer(ink, page.w, page.h);
            std::vector<uint8_t> core(solid.size());
            for (size_t i = 0; i < core.size(); ++i)
                core[i] = solid[i] >= 18;
            int patches = 0;
            const std::vector<int> patch = label4(core, page.w, page.h, patches);
            std::vector<int> x0(size_t(patches), page.w), x1(size_t(patches), -1), y0(size_t(patches), page.h),
                y1(size_t(patches), -1);
            for (int y = 0; y < page.h; ++y)
                for (int x = 0; x < page.w; ++x) {
                    const int l = patch[size_t(y) * size_t(page.w) + size_t(x)];
                    if (l < 0)
                        continue;
                    x0[size_t(l)] = std::min(x0[size_t(l)], x);
                    x1[size_t(l)] = std::max(x1[size_t(l)], x);
                    y0[size_t(l)] = std::min(y0[size_t(l)], y);
                    y1[size_t(l)] = std::max(y1[size_t(l)], y);
                }
            for (int l = 0; l < patches; ++l) {
                const int extent = std::max(x1[size_t(l)] - x0[size_t(l)], y1[size_t(l)] - y0[size_t(l)]) + 1;
                QVERIFY2(extent <= kPupil, qPrintable(where + QStringLiteral(": solid black %1 px long at %2,%3")
                                                              .arg(extent).arg(x0[size_t(l)]).arg(y0[size_t(l)])));
            }
        }
    }

    // Every closed shape of a page's subject fills on its own at the fit: never with the
    // background, never with another shape. The record must be the one made with these
    // very pages.
    void shapesFillAlone_data() { pictureBookRows(); }

    void shapesFillAlone()
    {
        QFETCH(QString, item);
        const QHash<QString, PageShapes> record = recordedShapes();
        QVERIFY2(!record.isEmpty(), "assets/books/shapes.txt is missing");
        const QList<QByteArray> pictures = bookPictures(item);
        QVERIFY(!pictures.isEmpty());
        for (int p = 0; p < pictures.size(); ++p) {
            const QString where = QStringLiteral("%1 page %2").arg(item).arg(p + 1);
            const auto found = record.constFind(QStringLiteral("%1 %2").arg(item).arg(p + 1));
            QVERIFY2(found != record.constEnd(), qPrintable(where + QStringLiteral(" has no record")));
            QCOMPARE(QCryptographicHash::hash(pictures[p], QCryptographicHash::Sha1).toHex(), found->sha1);
            // A subject is more than its outline: it has parts to colour.
            QVERIFY2(found->shapes.size() >= 2, qPrintable(where + QStringLiteral(" records too few shapes")));
            const QStringList faults = shapeFaults(screenPage(pictures[p]), found->shapes);
            QVERIFY2(faults.isEmpty(), qPrintable(where + QStringLiteral(": ") + faults.join(QStringLiteral("; "))));
        }
        QVERIFY2(!record.contains(QStringLiteral("%1 %2").arg(item).arg(pictures.size() + 1)),
                 qPrintable(item + QStringLiteral(" records more pages than it has")));
    }

    // The shape check sees a break in an outline and a break in the wall between two shapes.
    void shapeCheckFindsGaps_data()
    {
        QTest::addColumn<QRect>("gap");
        QTest::addColumn<QString>("fault");
        QTest::newRow("closed") << QRect() << QString();
        QTest::newRow("outline broken") << QRect(290, 440, 40, 20) << QStringLiteral("fills with the background");
        QTest::newRow("wall broken") << QRect(590, 440, 20, 20) << QStringLiteral("fills with another shape");
    }

    void shapeCheckFindsGaps()
    {
        QFETCH(QRect, gap);
        QFETCH(QString, fault);
        // Two squares side by side sharing a wall, drawn as the pages are: 5 px black lines.
        QImage image(1200, 900, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            painter.setPen(QPen(Qt::black, 5));
            painter.drawRect(QRect(300, 300, 300, 300));
            painter.drawRect(QRect(600, 300, 300, 300));
            painter.fillRect(gap, Qt::white);
        }
        const QList<QList<QPointF>> shapes = {{QPointF(450, 450)}, {QPointF(750, 450)}};
        const QStringList faults = shapeFaults(screenPage(pngBytes(image)), shapes);
        if (fault.isEmpty())
            QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
        else
            QVERIFY2(faults.size() == 1 && faults.first().endsWith(fault), qPrintable(faults.join(QStringLiteral("; "))));
    }

    // The credits that ship name every page drawn from an emoji set, which all ask for credit:
    // the drawing, its set and licence, and for OpenMoji that the page is shared alike. The
    // licence texts are whole, with no template line left to fill in.
    void creditsShip()
    {
        const QString folder = sourceResourcesFolder() + QStringLiteral("/licenses");
        QFile creditsFile(folder + QStringLiteral("/CREDITS.txt"));
        QVERIFY2(creditsFile.open(QIODevice::ReadOnly | QIODevice::Text), "no CREDITS.txt");
        const QStringList credits = QString::fromUtf8(creditsFile.readAll()).split(QLatin1Char('\n'));
        QFile manifestFile(QStringLiteral(TINTABEL_SOURCE_DIR "/assets/books/books.json"));
        QVERIFY(manifestFile.open(QIODevice::ReadOnly));
        const QJsonArray books = QJsonDocument::fromJson(manifestFile.readAll()).object().value("books").toArray();
        QVERIFY(!books.isEmpty());
        const QHash<QString, QString> sets = {{"emoji", "Fluent Emoji Flat"},
                                              {"fluenthc", "Fluent Emoji High Contrast"},
                                              {"noto", "Noto Emoji"},
                                              {"openmoji", "OpenMoji"}};
        int credited = 0;
        for (const QJsonValue& book : books) {
            const QString item = book.toObject().value("item").toString();
            const qsizetype section = credits.indexOf(QRegularExpression(QStringLiteral(".* \\(%1\\.cb\\)$").arg(item)));
            const QJsonArray pages = book.toObject().value("pages").toArray();
            for (int p = 0; p < pages.size(); ++p) {
                const QString subject = pages[p].toObject().value("subject").toString();
                const QString kind = subject.section(QLatin1Char(':'), 0, 0);
                if (!sets.contains(kind))
                    continue;
                QVERIFY2(section >= 0, qPrintable(item + QStringLiteral(" has no credits")));
                const QString name = subject.section(QLatin1Char(':'), 1).replace(QLatin1Char('-'), QLatin1Char(' '));
                const QString start = QStringLiteral("  page %1: \"%2\" from %3").arg(p + 1).arg(name, sets[kind]);
                qsizetype line = section + 1;
                while (line < credits.size() && credits[line].startsWith(QLatin1String("  page ")) && !credits[line].startsWith(start))
                    ++line;
                QVERIFY2(line < credits.size() && credits[line].startsWith(start), qPrintable(item + QStringLiteral(": ") + start));
                QVERIFY2(credits[line].contains(QLatin1String("http")) && credits[line].contains(QLatin1String("Changed:")),
                         qPrintable(credits[line]));
                if (kind == QLatin1String("openmoji"))
                    QVERIFY2(credits[line].endsWith(QLatin1String("This page is shared under CC BY-SA 4.0.")), qPrintable(credits[line]));
                ++credited;
            }
        }
        QVERIFY(credited > 0);
        const QStringList licences = QDir(folder).entryList({QStringLiteral("*.txt")}, QDir::Files);
        QVERIFY(licences.size() >= 3);
        for (const QString& name : licences) {
            QFile f(folder + QLatin1Char('/') + name);
            QVERIFY(f.open(QIODevice::ReadOnly));
            const QByteArray text = f.readAll();
            QVERIFY2(!text.contains("[yyyy]") && !text.contains("[name of copyright owner]"), qPrintable(name));
            if (name != QLatin1String("CREDITS.txt"))
                QVERIFY2(credits.join(QLatin1Char('\n')).contains(name), qPrintable(name + QStringLiteral(" is not named in the credits")));
        }
    }

    // No drawing appears on two pages, in one book or across books.
    void noDrawingRepeats()
    {
        struct Page {
            QString where;
            Signature sig;
        };
        std::vector<Page> all;
        for (const QString& item : kPictureBooks) {
            const QList<QByteArray> pictures = bookPictures(item);
            QVERIFY(!pictures.isEmpty());
            for (int p = 0; p < pictures.size(); ++p) {
                const auto sig = signature(screenPage(pictures[p]));
                QVERIFY2(sig, qPrintable(QStringLiteral("%1 page %2 has no drawing").arg(item).arg(p + 1)));
                all.push_back({QStringLiteral("%1 page %2").arg(item).arg(p + 1), *sig});
            }
        }
        for (size_t a = 0; a < all.size(); ++a)
            for (size_t b = a + 1; b < all.size(); ++b) {
                const double like = likeness(all[a].sig, all[b].sig);
                QVERIFY2(like < kSameDrawing, qPrintable(QStringLiteral("%1 and %2 show the same drawing (%3)")
                                                             .arg(all[a].where, all[b].where).arg(like)));
            }
    }

    // The repeat check finds a drawing again when it is moved, shrunk and mirrored, and
    // tells two different drawings apart.
    void repeatCheckFindsMovedCopy()
    {
        const QList<QByteArray> pictures = bookPictures("CBDragons");
        QVERIFY(pictures.size() >= 2);
        QImage page;
        QVERIFY(page.loadFromData(pictures[0]));
        QImage moved(page.size(), QImage::Format_RGB32);
        moved.fill(Qt::white);
        {
            QPainter painter(&moved);
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawImage(QRect(340, 120, page.width() * 7 / 10, page.height() * 7 / 10),
                              page.mirrored(true, false));
        }
        const QByteArray movedPng = pngBytes(moved);
        QVERIFY(!movedPng.isEmpty());
        const auto original = signature(screenPage(pictures[0]));
        const auto copy = signature(screenPage(movedPng));
        const auto other = signature(screenPage(pictures[1]));
        QVERIFY(original && copy && other);
        QVERIFY2(likeness(*original, *copy) >= kSameDrawing, qPrintable(QString::number(likeness(*original, *copy))));
        QVERIFY(likeness(*original, *other) < kSameDrawing);
    }

private:
    // One row for each book drawn from pictures.
    static void pictureBookRows()
    {
        QTest::addColumn<QString>("item");
        for (const QString& item : kPictureBooks)
            QTest::newRow(qPrintable(item)) << item;
    }

    // The longest patch of solid black allowed at the fit, in pixels: a pupil's width.
    static constexpr int kPupil = 16;

    // Black lines on white whose edges are smoothed with a rim of greys: enough of each to be
    // a drawing, and more grey along the lines than a hard, stair-stepped edge would have.
    static void checkLineArt(const QImage& grey)
    {
        qint64 black = 0, white = 0, between = 0, edge = 0;
        for (int y = 0; y < grey.height(); ++y) {
            const uchar* row = grey.constScanLine(y);
            const uchar* above = grey.constScanLine(std::max(0, y - 1));
            const uchar* below = grey.constScanLine(std::min(grey.height() - 1, y + 1));
            for (int x = 0; x < grey.width(); ++x) {
                if (row[x] < 40)
                    ++black;
                else if (row[x] > 215)
                    ++white;
                else
                    ++between;
                const bool line = row[x] < openGrey;
                const bool openBeside = (x > 0 && row[x - 1] >= openGrey)
                    || (x + 1 < grey.width() && row[x + 1] >= openGrey) || above[x] >= openGrey
                    || below[x] >= openGrey;
                if (line && openBeside)
                    ++edge;
            }
        }
        const qint64 total = qint64(grey.width()) * grey.height();
        QVERIFY(black * 100 >= total);      // at least 1 % lines
        QVERIFY(white * 100 >= total * 50); // at least half paper
        QVERIFY2(between * 100 <= total * 5, "greys beyond a rim along the lines");
        QVERIFY2(between * 10 >= edge, "line edges are hard, not smoothed");
    }

    // The bucket fills what its mask calls open (grey from 134 up); the eye sees paper where
    // the page is light. Each patch of paper must fill on its own, so no grey rim has opened a
    // gap between two of them, and no open region is too small for a child to hit.
    static void checkRegions(const QImage& grey)
    {
        int openCount = 0, paperCount = 0;
        const std::vector<int> open = regions4(grey, openGrey, openCount);
        const std::vector<int> paper = regions4(grey, 216, paperCount);
        std::vector<qint64> openArea(size_t(openCount), 0), paperArea(size_t(paperCount), 0);
        std::vector<int> owner(size_t(paperCount), -1);
        for (size_t i = 0; i < open.size(); ++i) {
            if (open[i] >= 0)
                ++openArea[size_t(open[i])];
            if (paper[i] >= 0) {
                ++paperArea[size_t(paper[i])];
                owner[size_t(paper[i])] = open[i];
            }
        }
        for (qint64 area : openArea)
            QVERIFY2(area >= 200, qPrintable(QStringLiteral("an open region of %1 px").arg(area)));
        std::vector<int> patches(size_t(openCount), 0);
        for (int p = 0; p < paperCount; ++p) {
            if (paperArea[size_t(p)] >= 50)
                ++patches[size_t(owner[size_t(p)])];
        }
        for (int n : patches)
            QVERIFY2(n <= 1, "two patches of paper fill as one: a gap in a line");
    }

    // 4-connected labels of the pixels at least minGrey light; -1 elsewhere.
    static std::vector<int> regions4(const QImage& grey, int minGrey, int& count)
    {
        const int w = grey.width(), h = grey.height();
        std::vector<int> label(size_t(w) * size_t(h), -1);
        std::vector<int> todo;
        count = 0;
        auto light = [&](int x, int y) { return grey.constScanLine(y)[x] >= minGrey; };
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                if (label[size_t(y) * size_t(w) + size_t(x)] >= 0 || !light(x, y))
                    continue;
                label[size_t(y) * size_t(w) + size_t(x)] = count;
                todo.push_back(y * w + x);
                while (!todo.empty()) {
                    const int at = todo.back();
                    todo.pop_back();
                    const int ax = at % w, ay = at / w;
                    const int next[4][2] = {{ax - 1, ay}, {ax + 1, ay}, {ax, ay - 1}, {ax, ay + 1}};
                    for (const auto& n : next) {
                        if (n[0] < 0 || n[0] >= w || n[1] < 0 || n[1] >= h)
                            continue;
                        int& l = label[size_t(n[1]) * size_t(w) + size_t(n[0])];
                        if (l < 0 && light(n[0], n[1])) {
                            l = count;
                            todo.push_back(n[1] * w + n[0]);
                        }
                    }
                }
                ++count;
            }
        }
        return label;
    }

    // The program's mask keeps a pixel as line while its channels add up to under 400.
    static constexpr int openGrey = 134;
};

QTEST_GUILESS_MAIN(TestBookResources)
#include "tst_book_resources.moc"
