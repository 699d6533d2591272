/*
 * Qt Test cases for the lazy resource items, which read files from the resources folder of a
 * ScopedTestServices. Each test points that folder somewhere, writes files into it with writePng
 * or writeFile, and checks when an item looks again for a missing file. A picture is asked for
 * again until it appears. Text and sounds missing at first use stay missing. A masked picture
 * calls its companion accessor once. The companion function and its call counter are file-scope
 * state, and each test resets them before it builds an item.
 */
#include "TestFiles.h"
#include "TestServices.h"
#include "resources/ResourceItem.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QtTest>

using namespace resources;

namespace {
// Counts calls to companion(). Tests set it to zero before creating an item, so the count they
// compare starts fresh.
int companionCalls = 0;
PicturePtr companionPicture;
PicturePtr companion()
{
    ++companionCalls;
    return companionPicture;
}

// A failing QVERIFY here only returns from this helper; Qt Test still records the failure against
// the running test.
void writePng(const QString& path, int w, int h, QColor fill)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(fill);
    QVERIFY(img.save(path, "PNG"));
}
} // namespace

class TestResourceItems : public QObject {
    Q_OBJECT
private slots:
    void pictureIsSharedAndRetriedUntilPresent()
    {
        ScopedTestServices s;
        // The item is created before late.png exists. The two null results below show that a
        // missing picture is looked up again on every get.
        PictureItem item("late.png");
        QVERIFY(!item.get());
        QVERIFY(!item.get());
        writePng(s->resources + "/late.png", 4, 3, Qt::red);
        PicturePtr first = item.get();
        QVERIFY(first);
        QCOMPARE(first->width(), 4);
        // Same address on a second get: the loaded picture is kept and shared, not read again.
        QCOMPARE(item.get().get(), first.get());
    }

    void missingFolderGivesNothing()
    {
        ScopedTestServices s;
        // The subfolder is never created, so each item kind reports its empty value.
        s->resources = s->resources + "/absent";
        QVERIFY(!PictureItem("x.png").get());
        QVERIFY(TextItem("x.txt").get().isEmpty());
        QVERIFY(!SoundItem("x.wav").get());
    }

    void textIsExactBytesAndTriedOnce()
    {
        ScopedTestServices s;
        TextItem late("late.txt");
        QVERIFY(late.get().isEmpty());
        QVERIFY(writeFile(s->resources + "/late.txt", "now here"));
        // late.txt now exists, but the item missed at its first get, so it keeps returning empty.
        QVERIFY2(late.get().isEmpty(), "a text absent at first use stays absent");

        // The explicit size keeps the bytes past the embedded NUL, where a C-string constructor
        // would stop. The mix of CR, LF and high bytes shows that no newline or encoding
        // translation happens.
        const QByteArray raw("a\0b\r\n\xff\xfe\rz", 10);
        QVERIFY(writeFile(s->resources + "/raw.txt", raw));
        TextItem item("raw.txt");
        QCOMPARE(item.get(), raw);
        QCOMPARE(item.get(), raw);

        QVERIFY(writeFile(s->resources + "/empty.txt", QByteArray()));
        QVERIFY(TextItem("empty.txt").get().isEmpty());

        // After release, get is empty even though raw.txt is still on disk.
        item.release();
        QVERIFY(item.get().isEmpty());
    }

    void soundIsSharedAndTriedOnce()
    {
        ScopedTestServices s;
        SoundItem late("late.wav");
        QVERIFY(!late.get());
        // A minimal PCM file: 16-bit mono, 4 samples.
        QByteArray wav("RIFF");
        // Little-endian, lowest byte first: 44100 = 0xAC44 gives bytes 44 AC 00 00.
        auto le32 = [](quint32 v) { QByteArray b(4, 0); for (int i = 0; i < 4; ++i) b[i] = char((v >> (8 * i)) & 255); return b; };
        auto le16 = [](quint16 v) { QByteArray b(2, 0); b[0] = char(v & 255); b[1] = char(v >> 8); return b; };
        const QByteArray pcm(8, '\1');
        // RIFF size 36 + 8 = 44; fmt chunk of 16 bytes; format 1 (PCM), 1 channel, 44100 Hz; byte
        // rate 88200 = 44100 × 2; block align 2; 16 bits; then 8 data bytes, which are four 2-byte
        // samples.
        wav += le32(36 + pcm.size()) + "WAVE" + "fmt " + le32(16) + le16(1) + le16(1) + le32(44100)
            + le32(88200) + le16(2) + le16(16) + "data" + le32(pcm.size()) + pcm;
        QVERIFY(writeFile(s->resources + "/late.wav", wav));
        // late.wav was missing at the first get, so even a valid file written afterwards is not
        // picked up.
        QVERIFY(!late.get());
        QVERIFY(writeFile(s->resources + "/note.wav", wav));
        SoundItem item("note.wav");
        SoundPtr first = item.get();
        QVERIFY(first);
        QCOMPARE(first->sampleRate(), 44100);
        QCOMPARE(item.get().get(), first.get());
        // A file that exists but does not parse as a wave yields null rather than a sound.
        QVERIFY(writeFile(s->resources + "/bad.wav", "not a wave file"));
        QVERIFY(!SoundItem("bad.wav").get());
    }

    // Companion sizes against the 6 × 4 picture: smaller, equal and larger in both directions.
    void maskedPictureDrawsCompanionOnce_data()
    {
        QTest::addColumn<int>("companionW");
        QTest::addColumn<int>("companionH");
        QTest::newRow("smaller companion") << 3 << 2;
        QTest::newRow("same size") << 6 << 4;
        QTest::newRow("larger companion is cut off") << 9 << 7;
    }

    void maskedPictureDrawsCompanionOnce()
    {
        QFETCH(int, companionW);
        QFETCH(int, companionH);
        ScopedTestServices s;
        writePng(s->resources + "/pic.png", 6, 4, Qt::blue);
        companionCalls = 0;
        companionPicture = Picture::create(companionW, companionH);
        companionPicture->fill(colour::white);

        // The companion is passed as a function pointer, so the test can count when the item asks
        // for it.
        MaskedPictureItem item("pic.png", &companion);
        PicturePtr pic = item.get();
        QVERIFY(pic);
        QCOMPARE(companionCalls, 1);
        QVERIFY(pic->mask());
        QCOMPARE(pic->mask()->width(), 6);
        QCOMPARE(pic->mask()->height(), 4);
        // The mask keeps the picture's 6 × 4 size. Pixels the white companion covers are white;
        // the rest are black. With a 3 × 2 companion, (2,1) is white and (3,0) is black. With 9 ×
        // 7, all 24 pixels are white.
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 6; ++x) {
                const bool covered = x < companionW && y < companionH;
                QCOMPARE(colour::of(pic->mask()->constScanLine(y)[x]), covered ? colour::white : colour::black);
            }
        // The second get returns the same picture without calling the companion again.
        QCOMPARE(item.get().get(), pic.get());
        QCOMPARE(companionCalls, 1);
    }

    void maskedPictureWithoutFileNeverAsksCompanion()
    {
        ScopedTestServices s;
        companionCalls = 0;
        // The picture file is absent, so the item must fail before it ever asks for the companion;
        // the counter stays zero.
        MaskedPictureItem item("absent.png", &companion);
        QVERIFY(!item.get());
        QCOMPARE(companionCalls, 0);
    }
};

QTEST_MAIN(TestResourceItems)
#include "tst_resourceitems.moc"
