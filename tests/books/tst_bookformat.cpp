/*
 * Tests the coloring book byte format without files or windows. makeBookBytes writes the fields
 * divided by a fixed marker, and splitFields cuts them apart again. openBookListing takes the
 * name, the page count and the thumbnail from the first three fields. openBookPages takes the
 * pages from the fields between the thumbnail and the final field. trimPage and readPageCount each
 * clean one field.
 */
#include "books/ColoringBookFormat.h"

#include <QtTest>

using namespace modColoringbook;

namespace {
// The field marker; splitting happens only on a full, exact, case-sensitive occurrence.
const QByteArray M("FILECB000000001");

// Bytes that a naive text path would damage: zero bytes, high bytes, stray line ends.
QByteArray awkwardBytes()
{
    QByteArray b("\x89PNG\r\n\x1a\n", 8);
    b += QByteArray(3, '\0');
    b += "\xff\xfe\x80\x7f";
    b += "\r\rmid\n\r\n";
    b += QByteArray("\0end\xc3", 5);
    return b;
}
} // namespace

class TestBookFormat : public QObject {
    Q_OBJECT
private slots:
    void writerLayout()
    {
        const QByteArray book = makeBookBytes("Sky", "TH", {"P1", "P2"});
        // The name is followed by a newline, the count and each page are wrapped in newlines, and
        // the thumbnail is written bare; a marker and a newline end the book.
        QCOMPARE(book, "Sky\n" + M + "\n2\n" + M + "TH" + M + "\nP1\n" + M + "\nP2\n" + M + "\n");
        // An empty book still has four fields; the empty thumbnail shows as two adjacent markers.
        QCOMPARE(makeBookBytes("", "", {}), "\n" + M + "\n0\n" + M + M + "\n");
    }

    void roundTrip_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QByteArray>("thumb");
        QTest::addColumn<QList<QByteArray>>("pages");
        QTest::newRow("no pages") << QByteArray("Empty") << QByteArray("T") << QList<QByteArray>{};
        QTest::newRow("one page") << QByteArray("One") << QByteArray() << QList<QByteArray>{"abc"};
        QTest::newRow("binary") << QByteArray("B\xc3\xa4r") << awkwardBytes()
                                << QList<QByteArray>{awkwardBytes(), QByteArray(1, '\0'), "x"};
        // An empty page still takes its own field, so the pages after it keep their positions.
        QTest::newRow("unreadable page keeps numbering")
            << QByteArray("Gap") << QByteArray("t") << QList<QByteArray>{"one", "", "three"};
        QList<QByteArray> twelve;
        for (int i = 0; i < 12; ++i)
            twelve << QByteArray(1000 + i, char(i * 21));
        QTest::newRow("twelve") << QByteArray("Big") << QByteArray(500, '\xee') << twelve;
    }

    void roundTrip()
    {
        QFETCH(QByteArray, name);
        QFETCH(QByteArray, thumb);
        QFETCH(QList<QByteArray>, pages);
        const QByteArray book = makeBookBytes(name, thumb, pages);

        const QList<QByteArray> fields = splitFields(book);
        // Three header fields plus one per page plus the final newline field: for two pages, six.
        QCOMPARE(fields.size(), pages.size() + 4);

        const QList<QByteArray> read = openBookPages(book);
        if (pages.isEmpty()) {
            QVERIFY(read.isEmpty());
        } else {
            QCOMPARE(read.size(), pages.size());
            for (int k = 0; k < pages.size(); ++k) {
                // Pages start at field 3, after name, count and thumbnail, and come back
                // untrimmed, newlines included.
                QCOMPARE(read.at(k), fields.at(k + 3));
                QCOMPARE(read.at(k), "\n" + pages.at(k) + "\n");
            }
        }

        const auto row = openBookListing(book);
        QVERIFY(row);
        // The listing keeps the name field as written, trailing newline included.
        QCOMPARE(row->name, name + "\n");
        QCOMPARE(row->pageCount, int(pages.size()));
        QCOMPARE(row->thumbnail, thumb);
    }

    void split_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QList<QByteArray>>("fields");
        // Empty input still gives one empty field, and a lone marker gives two.
        QTest::newRow("empty") << QByteArray() << QList<QByteArray>{QByteArray()};
        QTest::newRow("no marker") << QByteArray("just text") << QList<QByteArray>{"just text"};
        QTest::newRow("only marker") << M << QList<QByteArray>{"", ""};
        QTest::newRow("adjacent") << QByteArray("a" + M + M + "b")
                                  << QList<QByteArray>{"a", "", "b"};
        // A prefix one byte short of the marker stays field text, and the full marker right after
        // it still splits.
        QTest::newRow("no overlap")
            << QByteArray("FILECB00000000FILECB000000001" "1")
            << QList<QByteArray>{"FILECB00000000", "1"};
        QTest::newRow("partial marker kept")
            << QByteArray("xFILECB00000000") << QList<QByteArray>{"xFILECB00000000"};
        QTest::newRow("lower case is not a marker")
            << QByteArray("a filecb000000001 b") << QList<QByteArray>{"a filecb000000001 b"};
    }

    void split()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QList<QByteArray>, fields);
        QCOMPARE(splitFields(bytes), fields);
    }

    void pageReader_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QList<QByteArray>>("pages");
        QTest::newRow("empty file") << QByteArray() << QList<QByteArray>{};
        QTest::newRow("no marker") << QByteArray("\x89PNG") << QList<QByteArray>{};
        QTest::newRow("book of no pages")
            << makeBookBytes("N", "T", {}) << QList<QByteArray>{};
        QTest::newRow("five parts, one page")
            << QByteArray("a" + M + "b" + M + "c" + M + "PAGE" + M + "z")
            << QList<QByteArray>{"PAGE"};
        // The page reader ignores the stored count of 9 and returns the two page fields that are
        // present.
        QTest::newRow("count disagrees: fewer pages than said")
            << QByteArray("n\n" + M + "\n9\n" + M + "t" + M + "\nA\n" + M + "\nB\n" + M + "\n")
            << QList<QByteArray>{"\nA\n", "\nB\n"};
        // A page containing the marker is split in two, so such a page cannot round-trip.
        QTest::newRow("marker inside a page gives an extra page")
            << makeBookBytes("n", "t", {"left" + M + "right"})
            << QList<QByteArray>{"\nleft", "right\n"};
        QTest::newRow("crlf kept in fields")
            << QByteArray("n\r\n" + M + "\r\n1\r\n" + M + "t" + M + "\r\nP\r\n" + M + "\r\n")
            << QList<QByteArray>{"\r\nP\r\n"};
    }

    void pageReader()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QList<QByteArray>, pages);
        QCOMPARE(openBookPages(bytes), pages);
    }

    void trim_data()
    {
        QTest::addColumn<QByteArray>("field");
        QTest::addColumn<QByteArray>("shown");
        QTest::newRow("lf") << QByteArray("\nPIC\n") << QByteArray("PIC");
        QTest::newRow("crlf") << QByteArray("\r\nPIC\r\n") << QByteArray("PIC");
        QTest::newRow("cr, blanks, tabs") << QByteArray("\r \tPIC \t\r") << QByteArray("PIC");
        // Only blanks, tabs, CR and LF are cut from the ends; inner line ends and zero bytes stay.
        QTest::newRow("inner kept") << QByteArray("\nP \n\0Q\n", 7) << QByteArray("P \n\0Q", 5);
        QTest::newRow("zero byte is not space")
            << QByteArray("\0P\0", 3) << QByteArray("\0P\0", 3);
        QTest::newRow("only space") << QByteArray("\r\n\r\n") << QByteArray();
    }

    void trim()
    {
        QFETCH(QByteArray, field);
        QFETCH(QByteArray, shown);
        QCOMPARE(trimPage(field), shown);
    }

    void count_data()
    {
        QTest::addColumn<QByteArray>("field");
        QTest::addColumn<int>("count");
        QTest::newRow("lf") << QByteArray("\n12\n") << 12;
        QTest::newRow("crlf") << QByteArray("\r\n12\r\n") << 12;
        QTest::newRow("cr") << QByteArray("\r12\r") << 12;
        QTest::newRow("zero") << QByteArray("\n0\n") << 0;
        QTest::newRow("empty") << QByteArray() << 0;
        QTest::newRow("no number") << QByteArray("\nabc\n") << 0;
        // The rows show that control bytes, bytes above 0x7F, dots and inner line ends are skipped
        // inside the number; "7 pages" gives 7, and a leading letter gives 0.
        QTest::newRow("junk after digits") << QByteArray("\n7 pages\n") << 7;
        QTest::newRow("control bytes inside vanish") << QByteArray("\n1\x01" "0\n") << 10;
        QTest::newRow("high bytes inside vanish") << QByteArray("\n\xff" "3\xc3\xa9" "4\n") << 34;
        QTest::newRow("dots vanish") << QByteArray("\n1.5\n") << 15;
        QTest::newRow("line end inside") << QByteArray("\n1\r\n2\n") << 12;
        QTest::newRow("blanks around") << QByteArray(" \t 8 \n") << 8;
        QTest::newRow("letters first") << QByteArray("\nx8\n") << 0;
    }

    void count()
    {
        QFETCH(QByteArray, field);
        QFETCH(int, count);
        QCOMPARE(readPageCount(field), count);
    }

    void listReader_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("listed");
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<int>("count");
        QTest::addColumn<QByteArray>("thumb");
        // Fewer than three fields means no listing; three are enough even with no pages or final
        // field.
        QTest::newRow("empty file") << QByteArray() << false << QByteArray() << 0 << QByteArray();
        QTest::newRow("no marker") << QByteArray("hello") << false << QByteArray() << 0 << QByteArray();
        QTest::newRow("two fields") << QByteArray("n" + M + "3") << false << QByteArray() << 0
                                    << QByteArray();
        QTest::newRow("three fields, nothing after")
            << QByteArray("Nm\r\n" + M + "\r\n4\r\n" + M + "TT") << true << QByteArray("Nm\r\n")
            << 4 << QByteArray("TT");
        QTest::newRow("empty thumbnail")
            << makeBookBytes("Plain", "", {"p"}) << true << QByteArray("Plain\n") << 1
            << QByteArray();
        // An unreadable count still lists the book, with 0 pages.
        QTest::newRow("junk count")
            << QByteArray("J\n" + M + "\nlots\n" + M + "t" + M + "\np\n" + M + "\n") << true
            << QByteArray("J\n") << 0 << QByteArray("t");
    }

    void listReader()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, listed);
        const auto row = openBookListing(bytes);
        QCOMPARE(bool(row), listed);
        if (!row)
            return;
        // QTEST compares against the named column of the current data row.
        QTEST(row->name, "name");
        QTEST(row->pageCount, "count");
        QTEST(row->thumbnail, "thumb");
    }
};

// Nothing here needs widgets, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestBookFormat)
#include "tst_bookformat.moc"
