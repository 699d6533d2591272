/*
 * Tests the picture decoder in three layers: inspectPicture reads only a header and reports the
 * format, the canvas it would allocate and where rows lie; decodePicture applies DecodeLimits and,
 * given a size callback, returns the picture at the size that callback names; reduceInBands is the
 * area-averaging reduction. Files built by hand or encoded by the toolkit are decoded under two
 * limit sets, the page defaults and bannerLimits. Each decode is checked for its error and for how
 * far the process's peak resident memory rose while it ran.
 */
#include "ProcessMemory.h"
#include "PictureFixtures.h"
#include "platform/PictureDecoder.h"

#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QtTest>

using namespace platform;
using namespace picturekit;

namespace {

// Only PNG, JPEG and GIF pass, so every BMP row expects NotAPicture here; 4096 a side can refuse a
// file whose pixel count is small, as with the 5000x2 PNG.
DecodeLimits bannerLimits()
{
    DecodeLimits limits;
    limits.formats = {PictureFormat::Png, PictureFormat::Jpeg, PictureFormat::Gif};
    limits.maxSide = 4096;
    limits.maxPixels = 4096ll * 4096;
    return limits;
}

// A scanned page: white with 24-pixel black lines across at y 1000 and 4000 and down at x 2000.
QImage scan(QImage::Format format, int w, int h)
{
    QImage image(w, h, format);
    // Index 0 is white in both palettes, so filling with 0 gives blank paper.
    if (format == QImage::Format_Mono) {
        image.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
        image.fill(0);
    } else if (format == QImage::Format_Indexed8) {
        QList<QRgb> table;
        // Entries fade from white by 17 per step, and the last becomes black so index 15 draws the
        // lines.
        for (int i = 0; i < 16; ++i)
            table << qRgb(255 - i * 17, 255 - i * 17, 255);
        table[15] = qRgb(0, 0, 0);
        image.setColorTable(table);
        image.fill(0);
    } else {
        image.fill(Qt::white);
    }
    // The pixel value meaning black: palette index 1 or 15, else 0, which is black in the grey
    // formats.
    const uint black = format == QImage::Format_Mono ? 1 : format == QImage::Format_Indexed8 ? 15 : 0;
    // In 1-bit rows the leftmost pixel is a byte's top bit: x = 2005 sets 0x80 >> 5 = 0x04 in byte
    // 250.
    auto dot = [&](int x, int y) {
        if (format == QImage::Format_Mono)
            image.scanLine(y)[x >> 3] |= uchar(0x80 >> (x & 7));
        else if (format == QImage::Format_Grayscale16)
            reinterpret_cast<quint16*>(image.scanLine(y))[x] = quint16(black);
        else
            image.scanLine(y)[x] = uchar(black);
    };
    // Rows 1000-1023 and 4000-4023 and columns 2000-2023 are drawn, so w must exceed 2023 and h
    // 4023.
    for (int y : {1000, 4000})
        for (int dy = 0; dy < 24; ++dy)
            for (int x = 0; x < w; ++x)
                dot(x, y + dy);
    for (int y = 0; y < h; ++y)
        for (int dx = 0; dx < 24; ++dx)
            dot(2000 + dx, y);
    return image;
}

int grey(const QImage& image, int x, int y)
{
    return qGray(image.pixel(x, y));
}
} // namespace

class TestPictureDecoder : public QObject {
    Q_OBJECT

private slots:
    // What the header tells before any pixel is decoded, and what the limits make of it.
    void limits_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("format");
        QTest::addColumn<QSize>("allocated");
        QTest::addColumn<int>("pageError");   // DecodeError under the page limits (100 M pixels)
        QTest::addColumn<int>("bannerError"); // under the banner limits (4096 a side, three formats)

        const QImage small(32, 24, QImage::Format_RGB32);
        QTest::newRow("one small GIF frame") << gif(8, 8, gifFrame(0, 0, 1, 1)) << int(PictureFormat::Gif) << QSize(8, 8)
                                             << int(DecodeError::None) << int(DecodeError::None);
        // 16000 x 16000 is 256 million pixels, over both pixel caps.
        const QByteArray huge = gif(16000, 16000, gifFrame(0, 0, 1, 1));
        QTest::newRow("1x1 frame on a 16000x16000 screen")
            << huge << int(PictureFormat::Gif) << QSize(16000, 16000) << int(DecodeError::TooLarge)
            << int(DecodeError::TooLarge);
        // The second frame at (14999, 9999) stretches the canvas to 15000 x 10000 = 150 million
        // pixels, though the screen is 1x1.
        QTest::newRow("frame far beyond a 1x1 screen")
            << gif(1, 1, gifFrame(0, 0, 1, 1) + gifFrame(14999, 9999, 1, 1)) << int(PictureFormat::Gif)
            << QSize(15000, 10000) << int(DecodeError::TooLarge) << int(DecodeError::TooLarge);
        QByteArray frames;
        for (int i = 0; i < 1001; ++i)
            frames += gifFrame(0, 0, 1, 1);
        QTest::newRow("1001 frames") << gif(4, 4, frames) << int(PictureFormat::Gif) << QSize(4, 4)
                                     << int(DecodeError::TooManyFrames) << int(DecodeError::TooManyFrames);
        QTest::newRow("PNG declaring 20000x20000") << pngHeader(20000, 20000, 8, 2) << int(PictureFormat::Png)
                                                   << QSize(20000, 20000) << int(DecodeError::TooLarge)
                                                   << int(DecodeError::TooLarge);
        // Under the pixel cap, but 8 bytes a pixel with no scaled read: more memory than a page may take.
        QTest::newRow("16-bit colour PNG of 64 M pixels") << pngHeader(8000, 8000, 16, 2) << int(PictureFormat::Png)
                                                          << QSize(8000, 8000) << int(DecodeError::TooLarge)
                                                          << int(DecodeError::TooLarge);
        // Together with the next row this brackets the scan count: 100 scans decode, 101 are
        // refused.
        QTest::newRow("101 scans") << jpegWithScans(small, 101) << int(PictureFormat::Jpeg) << QSize(32, 24)
                                   << int(DecodeError::TooManyScans) << int(DecodeError::TooManyScans);
        QTest::newRow("100 scans") << jpegWithScans(small, 100) << int(PictureFormat::Jpeg) << QSize(32, 24)
                                   << int(DecodeError::None) << int(DecodeError::None);
        // Within the page limits, but BMP is not among the banner's formats.
        QTest::newRow("BMP") << encode(small, "BMP") << int(PictureFormat::Bmp) << QSize(32, 24)
                             << int(DecodeError::None) << int(DecodeError::NotAPicture);
        QTest::newRow("BMP of 5000x5000 on a banner") << encode(QImage(5000, 5000, QImage::Format_Mono), "BMP")
                                                      << int(PictureFormat::Bmp) << QSize(5000, 5000)
                                                      << int(DecodeError::None) << int(DecodeError::NotAPicture);
        // Only 10000 pixels, yet 5000 is over the banner's 4096 a side.
        QTest::newRow("PNG of 5000x2 on a banner") << encode(QImage(5000, 2, QImage::Format_RGB32), "PNG")
                                                   << int(PictureFormat::Png) << QSize(5000, 2)
                                                   << int(DecodeError::None) << int(DecodeError::TooLarge);
        // Sides of 2^31 - 1: the byte counts of such headers go past 64 bits.
        QTest::newRow("16-bit colour PNG declaring 2^31 a side")
            << pngHeader(0x7FFFFFFF, 0x7FFFFFFF, 16, 2) << int(PictureFormat::Png) << QSize(0x7FFFFFFF, 0x7FFFFFFF)
            << int(DecodeError::TooLarge) << int(DecodeError::TooLarge);
        // Each pair of 16-bit halves forms one 32-bit field: file size 54, row offset 54, header
        // size 40, then width and height 0x7FFFFFFF, one plane, 24 bits.
        QByteArray bmpHeader = "BM" + le16(54) + le16(0) + le16(0) + le16(0) + le16(54) + le16(0) + le16(40) + le16(0);
        bmpHeader += le16(0xFFFF) + le16(0x7FFF) + le16(0xFFFF) + le16(0x7FFF) + le16(1) + le16(24);
        bmpHeader += QByteArray(24, 0); // no compression, the rest zero
        // Such a canvas has about 4.6e18 pixels; at 3 bytes each that passes 9.2e18, the largest
        // signed 64-bit count.
        QTest::newRow("54-byte BMP declaring 2^31 a side")
            << bmpHeader << int(PictureFormat::Bmp) << QSize(0x7FFFFFFF, 0x7FFFFFFF) << int(DecodeError::TooLarge)
            << int(DecodeError::NotAPicture);
        QTest::newRow("text") << QByteArray("just words, no picture\n") << int(PictureFormat::Unknown) << QSize()
                              << int(DecodeError::NotAPicture) << int(DecodeError::NotAPicture);
        QTest::newRow("empty") << QByteArray() << int(PictureFormat::Unknown) << QSize() << int(DecodeError::Empty)
                               << int(DecodeError::Empty);
        // Sixty bytes keep the signature and the 25-byte header chunk, so format and size are
        // known but the pixel data is gone.
        QTest::newRow("PNG cut short") << encode(small, "PNG").left(60) << int(PictureFormat::Png) << QSize(32, 24)
                                       << int(DecodeError::Damaged) << int(DecodeError::Damaged);
        // Chunks and blocks that the file does not hold, and sizes its data cannot give.
        for (const char* type : {"tEXt", "zTXt"})
            QTest::newRow(qPrintable(QString("75-byte PNG with a 2 GB %1 chunk").arg(type)))
                << pngTextBomb(type) << int(PictureFormat::Png) << QSize(1, 1) << int(DecodeError::Damaged)
                << int(DecodeError::Damaged);
        // 36 million pixels is under the page cap, so the page reports Damaged, as 2 KB cannot
        // fill those rows; the banner reports TooLarge for a side of 6000.
        QTest::newRow("PNG of 6000x6000 with 2 KB of image data")
            << pngWithData(6000, 6000, 2048) << int(PictureFormat::Png) << QSize(6000, 6000)
            << int(DecodeError::Damaged) << int(DecodeError::TooLarge);
        // 7500 x 7334 = 55,005,000 pixels: under the page cap, yet one 1x1 frame is all the file
        // holds.
        const QByteArray screen55M = gif(7500, 7334, gifFrame(0, 0, 1, 1));
        QTest::newRow("36-byte GIF, screen of 55 million pixels")
            << screen55M << int(PictureFormat::Gif) << QSize(7500, 7334) << int(DecodeError::Damaged)
            << int(DecodeError::TooLarge);
        QTest::newRow("GIF frame of 25 million pixels in 40 bytes")
            << gif(1, 1, gifFrame(0, 0, 5000, 5000)) + QByteArray(4, 0) << int(PictureFormat::Gif) << QSize(5000, 5000)
            << int(DecodeError::Damaged) << int(DecodeError::TooLarge);
        // Dropping the last four bytes, the trailer among them, cuts the only frame inside its
        // image data.
        QTest::newRow("GIF frame cut short") << gif(8, 8, gifFrame(0, 0, 8, 8)).chopped(4) << int(PictureFormat::Gif)
                                             << QSize(8, 8) << int(DecodeError::Damaged) << int(DecodeError::Damaged);
        // A 26-byte header and 14 filler bytes, far short of the rows 7500 x 7334 at 24 bits
        // declare.
        QTest::newRow("40-byte BMP of 55 million pixels")
            << bmpCoreHeader(7500, 7334, 40) << int(PictureFormat::Bmp) << QSize(7500, 7334)
            << int(DecodeError::Damaged) << int(DecodeError::NotAPicture);
        // Rows of 4000 x 3 = 12000 bytes, already a multiple of 4, times 3000 rows make 36 MB;
        // 4096 bytes keep the header and part of one row.
        QByteArray rowsMissing = encode(QImage(4000, 3000, QImage::Format_RGB888), "BMP");
        rowsMissing.truncate(4096);
        QTest::newRow("BMP of 12 million pixels cut to 4 KB") << rowsMissing << int(PictureFormat::Bmp)
                                                              << QSize(4000, 3000) << int(DecodeError::Damaged)
                                                              << int(DecodeError::NotAPicture);
    }

    void limits()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, format);
        QFETCH(QSize, allocated);
        QFETCH(int, pageError);
        QFETCH(int, bannerError);
        // Only the header is read, so allocated is the declared or frame-stretched canvas even
        // where decoding then fails.
        const PictureHeader header = inspectPicture(bytes);
        QCOMPARE(int(header.format), format);
        QCOMPARE(header.allocated, allocated);
        // The byte count must not wrap negative, even for the 2^31-a-side headers.
        QVERIFY(header.wholeBytes >= 0);
        // Rows read in place lie inside the file.
        QVERIFY(header.rowsOffset == 0
                || imageBytes(header.allocated.width(), header.allocated.height(), header.bitsPerPixel)
                    <= bytes.size() - header.rowsOffset);

        // The refusals come before any decoding: the peak stays far below what the header declares.
        QVERIFY(resetPeak());
        // Growth is the Linux high-water mark VmHWM after both decodes less VmRSS before them, in
        // KiB.
        const qint64 before = statusKiB("VmRSS:");
        // The page decode asks for 400x300 whatever size the header reports; the banner decode
        // gets no size callback.
        const Decoded page = decodePicture(bytes, DecodeLimits{}, [](QSize) { return QSize(400, 300); });
        const Decoded banner = decodePicture(bytes, bannerLimits());
        const qint64 grown = statusKiB("VmHWM:") - before;
        QCOMPARE(int(page.error), pageError);
        QCOMPARE(int(banner.error), bannerError);
        QCOMPARE(page.image.isNull(), pageError != int(DecodeError::None));
        QCOMPARE(banner.image.isNull(), bannerError != int(DecodeError::None));
        // 64 * 1024 KiB is 64 MiB, far below what the refused headers declare.
        QVERIFY2(grown < 64 * 1024, qPrintable(QString::number(grown) + " KiB"));
    }

    // Scanned pages in formats the toolkit cannot read scaled: every line shows, and the
    // decode never holds a 32-bit copy of the whole page.
    void bigScans_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<QByteArray>("container");
        QTest::addColumn<int>("maxMiB"); // the page in its own pixel format, plus a few bands
        // At 4960 x 7016 the page has 34,799,360 pixels: about 4.1 MiB at 1 bit, 33 MiB at 8 bits,
        // 66 MiB at 16 bits, hence these budgets.
        QTest::newRow("1-bit PNG") << int(QImage::Format_Mono) << QByteArray("PNG") << 16;
        QTest::newRow("grey PNG") << int(QImage::Format_Grayscale8) << QByteArray("PNG") << 48;
        QTest::newRow("16-bit grey PNG") << int(QImage::Format_Grayscale16) << QByteArray("PNG") << 80;
        QTest::newRow("palette PNG") << int(QImage::Format_Indexed8) << QByteArray("PNG") << 48;
        QTest::newRow("1-bit BMP, read in place") << int(QImage::Format_Mono) << QByteArray("BMP") << 16;
        QTest::newRow("16-colour BMP (4-bit)") << int(QImage::Format_Indexed8) << QByteArray("BMP") << 48;
        // "BMP256" pads the 16-entry table to 256 before writing; only its first three letters
        // reach the writer.
        QTest::newRow("256-colour BMP, read in place") << int(QImage::Format_Indexed8) << QByteArray("BMP256") << 16;
    }

    void bigScans()
    {
        QFETCH(int, format);
        QFETCH(QByteArray, container);
        QFETCH(int, maxMiB);
        const int W = 4960, H = 7016;
        QByteArray bytes;
        {
            QImage page = scan(QImage::Format(format), W, H);
            if (container == "BMP256") {
                QList<QRgb> table = page.colorTable();
                while (table.size() < 256)
                    table << qRgb(128, 128, 128);
                page.setColorTable(table);
            }
            bytes = encode(page, container.left(3).constData());
        }
        QVERIFY(!bytes.isEmpty());
        // The reader's allocation limit is still set, so a pass cannot come from lifting it.
        QVERIFY(QImageReader::allocationLimit() > 0);

        QVERIFY(resetPeak());
        const qint64 before = statusKiB("VmRSS:");
        // 4960 / 8 = 620 and 7016 / 8 = 877.
        const QSize box(620, 877); // an eighth of the page
        const Decoded d = decodePicture(bytes, DecodeLimits{}, [box](QSize) { return box; });
        const qint64 grownMiB = (statusKiB("VmHWM:") - before) / 1024;
        QCOMPARE(int(d.error), int(DecodeError::None));
        QCOMPARE(d.image.size(), box);
        // Well under the 400 MB bound, and far under one 32-bit copy of the page (133 MiB).
        qInfo("peak above resting: %lld MiB", grownMiB);
        QVERIFY2(grownMiB < maxMiB, qPrintable(QString::number(grownMiB) + " MiB"));

        // The lines (24 pixels, so 3 after the reduction) are dark, the paper stays white.
        const QImage& out = d.image;
        // Rows 1000-1023 reduce to rows 125-127, so 1012 / 8 = 126 is their middle; 4012 / 8 = 501
        // and 2012 / 8 = 251 likewise.
        QVERIFY(grey(out, 100, 1012 / 8) < 64);
        QVERIFY(grey(out, 400, 4012 / 8) < 64);
        QVERIFY(grey(out, 2012 / 8, 50) < 64);
        QVERIFY(grey(out, 2012 / 8, 800) < 64);
        // These come from source points (800, 2400) and (4000, 5600), clear of all three lines.
        QVERIFY(grey(out, 100, 300) > 240);
        QVERIFY(grey(out, 500, 700) > 240);
        // Row 123 averages source rows 984-991, just above the line at 1000, so any smear of the
        // line into it fails.
        QVERIFY(grey(out, 100, 990 / 8) > 240);
    }

    // A BMP read where its rows lie gives what the toolkit's own decode and the same
    // reduction give, rows upright and colours from its table.
    void bmpReadInPlace_data()
    {
        QTest::addColumn<int>("format");
        QTest::newRow("24-bit") << int(QImage::Format_RGB32);
        QTest::newRow("8-bit palette") << int(QImage::Format_Indexed8);
        QTest::newRow("1-bit") << int(QImage::Format_Mono);
    }

    void bmpReadInPlace()
    {
        QFETCH(int, format);
        // Red rises with x, green with y, blue is a 50-pixel checkerboard, so a flipped or shifted
        // row changes the result.
        QImage image(403, 301, QImage::Format_RGB32);
        for (int y = 0; y < image.height(); ++y) {
            QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x)
                line[x] = qRgb((x * 255) / 402, (y * 255) / 300, (x / 50 + y / 50) % 2 ? 255 : 0);
        }
        // Threshold dithering yields the palette or 1-bit image this row's BMP stores.
        if (format != QImage::Format_RGB32)
            image = image.convertToFormat(QImage::Format(format), Qt::ThresholdDither);
        const QByteArray bmp = encode(image, "BMP");
        const PictureHeader header = inspectPicture(bmp);
        // A nonzero offset shows the rows are taken where they lie in the file.
        QVERIFY(header.rowsOffset > 0);
        const QSize to(101, 75);
        const Decoded d = decodePicture(bmp, DecodeLimits{}, [to](QSize) { return to; });
        QCOMPARE(int(d.error), int(DecodeError::None));
        // The reference is the toolkit's own full decode, reduced the same way; both sides go to
        // RGB32 to compare colours, not formats.
        const QImage expected = reduceInBands(QImage::fromData(bmp, "BMP"), to).convertToFormat(QImage::Format_RGB32);
        QCOMPARE(d.image.convertToFormat(QImage::Format_RGB32), expected);
        // Upright: the top-left corner is dark in red and green, the bottom-left is green.
        QVERIFY(qGreen(expected.pixel(0, 74)) > 200 || format == QImage::Format_Mono);
    }

    // The reduction averages areas: a half-black, half-white stripe pattern becomes even grey.
    void reductionAverages()
    {
        // Rows alternate 255 and 0, so each 4x4 block reduced to one pixel holds two white and two
        // black rows.
        QImage stripes(400, 200, QImage::Format_Grayscale8);
        for (int y = 0; y < 200; ++y)
            memset(stripes.scanLine(y), (y % 2) ? 0 : 255, 400);
        // Both sides shrink by 4; the exact mean is 127.5, so 127 or 128 passes.
        const QImage out = reduceInBands(stripes, QSize(100, 50));
        QCOMPARE(out.size(), QSize(100, 50));
        for (int y = 0; y < 50; y += 7)
            for (int x = 0; x < 100; x += 9)
                QVERIFY(qAbs(grey(out, x, y) - 127) <= 1);
    }

    // Transparent pixels lend no colour: black line art on a transparent white background
    // reduces to half-transparent black, grey on white paper, never a lighter or tinted grey.
    void reductionWeighsColourByCover()
    {
        QImage art(400, 200, QImage::Format_ARGB32);
        for (int y = 0; y < 200; ++y) {
            QRgb* row = reinterpret_cast<QRgb*>(art.scanLine(y));
            for (int x = 0; x < 400; ++x)
                row[x] = (x % 2) ? qRgba(0, 0, 0, 255) : qRgba(255, 255, 255, 0);
        }
        // Each output pixel covers four columns, two opaque, so its alpha comes out near half.
        const QImage out = reduceInBands(art, QSize(100, 50)).convertToFormat(QImage::Format_ARGB32);
        // Half-transparent black over white gives about 128; had the transparent white counted in
        // the colour, mid grey at half cover would show about 191.
        QImage onPaper(out.size(), QImage::Format_RGB32);
        onPaper.fill(Qt::white);
        QPainter(&onPaper).drawImage(0, 0, out);
        for (int y = 0; y < 50; y += 7)
            for (int x = 0; x < 100; x += 9)
                QVERIFY2(qAbs(grey(onPaper, x, y) - 128) <= 2, qPrintable(QString::number(grey(onPaper, x, y))));
    }
};

// Runs each private slot in turn; a slot ending in _data supplies the rows of the slot named
// without it.
QTEST_MAIN(TestPictureDecoder)
#include "tst_picturedecoder.moc"
