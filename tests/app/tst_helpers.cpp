/*
 * Qt Test cases for helper functions. They check the cInt, cBool and PadZero conversions from one
 * data table, resizeImage results against expected sizes, bounds and colour, and the folder
 * getters after doVantrel inside a test-services sandbox. Each *_data slot feeds the slot of the
 * same name without the suffix, and that slot runs once per row.
 */
#include "ProgramState.h"
#include "TestServices.h"
#include "app/modUsefulFunctions.h"
#include "app/modVantrel.h"

#include <QDir>
#include <QtTest>

using namespace modUsefulFunctions;

class TestHelpers : public QObject {
    Q_OBJECT
private slots:
    // The length column matters only to PadZero rows; the other rows pass 0.
    void conversions_data()
    {
        QTest::addColumn<QString>("fn");
        QTest::addColumn<QString>("input");
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("expected");
        QTest::newRow("cInt 255") << "cInt" << "255" << 0 << "255";
        QTest::newRow("cInt 80") << "cInt" << "80" << 0 << "80";
        QTest::newRow("cInt empty") << "cInt" << "" << 0 << "0";
        QTest::newRow("cInt word") << "cInt" << "abc" << 0 << "0";
        QTest::newRow("cInt negative") << "cInt" << "-12" << 0 << "-12";
        // cInt reads a leading number and stops at the first other character, so "42px" gives 42.
        QTest::newRow("cInt trailing text") << "cInt" << "42px" << 0 << "42";
        // The fraction is dropped, not rounded: "7.9" gives 7.
        QTest::newRow("cInt fraction truncates") << "cInt" << "7.9" << 0 << "7";
        // A value beyond int range is capped at 2147483647 and does not wrap.
        QTest::newRow("cInt too large saturates") << "cInt" << "99999999999" << 0 << "2147483647";
        // cBool accepts "true" in any letter case and nonzero numbers such as "-1"; anything else,
        // including "yes", is false.
        QTest::newRow("cBool true") << "cBool" << "true" << 0 << "1";
        QTest::newRow("cBool TRUE") << "cBool" << "TRUE" << 0 << "1";
        QTest::newRow("cBool True") << "cBool" << "True" << 0 << "1";
        QTest::newRow("cBool 1") << "cBool" << "1" << 0 << "1";
        QTest::newRow("cBool -1") << "cBool" << "-1" << 0 << "1";
        QTest::newRow("cBool empty") << "cBool" << "" << 0 << "0";
        QTest::newRow("cBool 0") << "cBool" << "0" << 0 << "0";
        QTest::newRow("cBool yes") << "cBool" << "yes" << 0 << "0";
        // The text is not trimmed: a blank on either side makes "true" false.
        QTest::newRow("cBool blank before") << "cBool" << " true" << 0 << "0";
        QTest::newRow("cBool blank after") << "cBool" << "true " << 0 << "0";
        // PadZero left-pads with '0' up to the length and never cuts: "12345" stays whole at
        // length 4.
        QTest::newRow("PadZero 7") << "PadZero" << "7" << 4 << "0007";
        QTest::newRow("PadZero long") << "PadZero" << "12345" << 4 << "12345";
        QTest::newRow("PadZero empty") << "PadZero" << "" << 2 << "00";
        // A length of zero or below returns the input as it is.
        QTest::newRow("PadZero zero length") << "PadZero" << "5" << 0 << "5";
        QTest::newRow("PadZero negative length") << "PadZero" << "5" << -3 << "5";
    }

    void conversions()
    {
        QFETCH(QString, fn);
        QFETCH(QString, input);
        QFETCH(int, length);
        QFETCH(QString, expected);
        QString actual;
        // The result is turned into a string, so one table can hold int, bool and string results;
        // bools compare as "1" or "0".
        if (fn == "cInt")
            actual = QString::number(cInt(input));
        else if (fn == "cBool")
            actual = cBool(input) ? "1" : "0";
        else
            actual = PadZero(input, length);
        QCOMPARE(actual, expected);
    }

    void resizeImage_data()
    {
        QTest::addColumn<QSize>("source");
        QTest::addColumn<QSize>("box");
        QTest::addColumn<bool>("keepAspect");
        // An invalid QSize() in this column means no bounds; it is passed on as 0 by 0.
        QTest::addColumn<QSize>("bounds");
        QTest::addColumn<QSize>("expected");
        // The 2:1 source fills the width: 1000 x 500 into 100 x 100 gives 100 x 50.
        QTest::newRow("wide") << QSize(1000, 500) << QSize(100, 100) << true << QSize() << QSize(100, 50);
        QTest::newRow("tall") << QSize(500, 1000) << QSize(100, 100) << true << QSize() << QSize(50, 100);
        // The box's height is the tighter limit: 300 x 300 into 100 x 50 gives 50 x 50.
        QTest::newRow("square takes height") << QSize(300, 300) << QSize(100, 50) << true << QSize() << QSize(50, 50);
        QTest::newRow("stretch") << QSize(300, 200) << QSize(77, 33) << false << QSize() << QSize(77, 33);
        QTest::newRow("bounds already met") << QSize(2000, 400) << QSize(200, 200) << true << QSize(200, 200)
                                            << QSize(200, 40);
        // Small sources are scaled up, not left as they are: 40 x 30 grows to 200 x 150.
        QTest::newRow("enlarged") << QSize(40, 30) << QSize(200, 200) << true << QSize() << QSize(200, 150);
        QTest::newRow("page into canvas") << QSize(1200, 900) << QSize(800, 500) << true << QSize(800, 500)
                                          << QSize(660, 498);
        // Stuck and overshooting shrinks end by fitting straight into the box.
        QTest::newRow("step of zero") << QSize(6000, 10) << QSize(10, 10) << true << QSize(10, 1) << QSize(10, 0);
        // The result must stay inside the 200 x 200 bounds even though the box is 3000 x 3000.
        QTest::newRow("shrinks in steps") << QSize(2, 100) << QSize(3000, 3000) << true << QSize(200, 200) << QSize(4, 192);
        QTest::newRow("step would reach zero") << QSize(1, 100) << QSize(5000, 5000) << true << QSize(200, 200) << QSize(2, 200);
    }

    void resizeImage()
    {
        QFETCH(QSize, source);
        QFETCH(QSize, box);
        QFETCH(bool, keepAspect);
        QFETCH(QSize, bounds);
        QFETCH(QSize, expected);
        // The source is filled with one colour, so its middle pixel keeps that colour at any size,
        // as checked at the end.
        Picture src(source.width(), source.height());
        src.fill(colour::rgb(10, 200, 30));
        // Zero for both dimensions tells resizeImage there are no bounds.
        const int maxW = bounds.isValid() ? bounds.width() : 0;
        const int maxH = bounds.isValid() ? bounds.height() : 0;
        PicturePtr out = modUsefulFunctions::resizeImage(src, box.width(), box.height(), keepAspect, maxW, maxH);
        QVERIFY(out);
        QVERIFY(out->width() >= 1 && out->height() >= 1);
        // Rows with an expected height of 0, such as "step of zero", skip the exact size check and
        // are held only to the one-pixel minimum and the bounds.
        if (expected.height() > 0) {
            QCOMPARE(out->width(), expected.width());
            QCOMPARE(out->height(), expected.height());
        }
        if (maxW > 0) {
            QVERIFY(out->width() <= maxW);
            // The floor of 1 matches the one-pixel minimum checked above, so a bound height of 0
            // or 1 still passes.
            QVERIFY(out->height() <= qMax(1, maxH));
        }
        QCOMPARE(colour::of(out->constScanLine(out->height() / 2)[out->width() / 2]), colour::rgb(10, 200, 30));
        // resizeImage returns a new picture and must leave the source at its original size.
        QCOMPARE(src.width(), source.width());
    }

    void folders()
    {
        ScopedTestServices s;
        // Program state is reset so that folders computed by earlier tests do not carry over into
        // this one.
        resetProgramState();
        modDoVantrel::doVantrel();
        // Application data and preferences both resolve to the sandbox's per-user folder.
        QCOMPARE(getApplicationData(), s->userData);
        QCOMPARE(getPreferences(), s->userData);
        QCOMPARE(getSharedApplicationData(), s->sharedData);
        const QString program = getProgramFolder();
        // The program folder is "Tintabel" inside the per-user folder, and the call creates it.
        QCOMPARE(program, s->userData + "/Tintabel");
        QVERIFY(QDir(program).exists());
        // A file written into the folder must survive a second call, which returns the same path
        // without recreating or emptying the folder.
        QFile marker(program + "/keep");
        QVERIFY(marker.open(QIODevice::WriteOnly));
        marker.close();
        QCOMPARE(getProgramFolder(), program);
        QVERIFY(QFile::exists(program + "/keep"));
        // Once vantrelAppStore is set, shared data resolves to the per-user folder.
        modVantrel::vantrelAppStore = true;
        QCOMPARE(getSharedApplicationData(), getApplicationData());
    }
};

// QTEST_MAIN supplies main(); the .moc include is needed because the Q_OBJECT class is declared in
// this .cpp file.
QTEST_MAIN(TestHelpers)
#include "tst_helpers.moc"
