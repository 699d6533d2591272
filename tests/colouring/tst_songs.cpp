// The songs of the main window: the song table, the note played on each painting or colour
// click through the sound seam, muting, and the note names.
#include "MainWindowKit.h"
#include "app/modQuorlan.h"
#include "colouring/Songs.h"

#include <QtTest>

using namespace mwkit;

namespace {
// The 21 note names the program knows.
const QStringList kNoteNames = {"g3", "a3", "b3", "c",  "d",  "db", "e",  "eb",  "f",   "g",  "gb",
                                "a",  "ab", "b",  "bb", "c2", "d2", "db2", "e2", "eb2", "f2"};
} // namespace

class TestSongs : public QObject {
    Q_OBJECT
    Session session;
    frmMain* w = nullptr;

    std::vector<SoundPtr>& played() { return session.s().playedSounds; }

    // A painting click on the open page with the crayon.
    void paintClick()
    {
        w->document().tool = Tool::Crayon;
        QVERIFY(w->PaintArea_MouseDown(200, 200));
    }

private slots:
    void initTestCase()
    {
        w = session.open();
        showDocument(w, {canvasPage(w)});
    }
    void cleanupTestCase() { session.close(); }

    void songTable_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("notes");
        QTest::newRow("1") << 1 << "TwinkleTwinkle" << "Twinkle Twinkle Little Star" << 42;
        QTest::newRow("2") << 2 << "Sunshine" << "You are my sunshine" << 37;
        QTest::newRow("3") << 3 << "Teapot" << "I'm a little teapot" << 35;
        QTest::newRow("4") << 4 << "Clementine" << "Oh my darling, Clementine" << 30;
        QTest::newRow("5") << 5 << "LittleBunny" << "Little Bunny Foo Foo" << 26;
        QTest::newRow("6") << 6 << "Wheels" << "The wheels on the bus" << 28;
        QTest::newRow("7") << 7 << "ThreeBlind" << "Three blind mice" << 48;
        QTest::newRow("8") << 8 << "ItsyBitsy" << "The Itsy Bitsy Spider" << 49;
        QTest::newRow("9") << 9 << "OldMacDonald" << "Old MacDonald" << 59;
        QTest::newRow("10") << 10 << "BaBa" << "Bah Bah Black Sheep" << 54;
        QTest::newRow("11") << 11 << "Happy" << "If you're happy and you know it" << 49;
    }

    void songTable()
    {
        QFETCH(int, number);
        QFETCH(QString, key);
        QFETCH(QString, title);
        QFETCH(int, notes);
        w->changeSong(11);
        for (int i = 0; i < 7; ++i)
            w->PlaySongNote();
        QCOMPARE(w->iSongCurrent, 7);
        w->changeSong(number);
        QCOMPARE(w->txtSong->text(), title);
        QCOMPARE(w->songNotes.size(), notes);
        QCOMPARE(w->iSongCurrent, 0);
        QVERIFY(!w->bMute);
        QCOMPARE(modQuorlan::getPrefsData("lastSong", ""), QString::number(number));
        for (const QString& note : w->songNotes) {
            QVERIFY2(kNoteNames.contains(note), qPrintable(note));
            QVERIFY2(songs::noteSound(note), qPrintable(note)); // its clip is in the resources
        }
        // LoadSong by key gives the same list; an unknown key or a title changes nothing.
        const QStringList loaded = w->songNotes;
        w->LoadSong(QStringLiteral("TwinkleTwinkle"));
        w->LoadSong(key);
        QCOMPARE(w->songNotes, loaded);
        w->LoadSong(title);
        w->LoadSong(QString());
        QCOMPARE(w->songNotes, loaded);
    }

    void twinklePlaysItsNotesThenStartsAgain()
    {
        w->changeSong(1);
        played().clear();
        const QStringList tune = QStringLiteral("c c g g a a g f f e e d d c g g f f e e d g g f f e e d c c g g a a g f f e e d d c")
                                     .split(' ');
        for (int click = 0; click < 43; ++click) {
            if (click % 2)
                paintClick();
            else
                w->rColor_MouseDown(0); // colour clicks play too
        }
        QCOMPARE(played().size(), size_t(43));
        for (int i = 0; i < 43; ++i)
            QVERIFY2(played()[i] == songs::noteSound(tune[i % 42]), qPrintable(QString::number(i)));
        QCOMPARE(w->iSongCurrent, 1);
        w->doBucket();
    }

    void muteKeepsThePositionMoving()
    {
        w->changeSong(3);
        const QStringList teapot = w->songNotes;
        paintClick();
        paintClick();
        w->changeSong(0);
        QVERIFY(w->bMute);
        QCOMPARE(w->txtSong->text(), QStringLiteral("Mute"));
        played().clear();
        for (int i = 0; i < 5; ++i)
            paintClick();
        QVERIFY(played().empty());
        QCOMPARE(w->iSongCurrent, 5);
        QCOMPARE(w->songNotes, teapot);

        // Choosing a song plays nothing; the next click plays its first note.
        w->changeSong(3);
        QVERIFY(played().empty());
        paintClick();
        QCOMPARE(played().size(), size_t(1));
        QCOMPARE(played()[0], songs::noteSound(teapot[0]));
        w->changeSong(0);
        w->doBucket();
    }

    void bucketOnALinePlaysNoNote()
    {
        showDocument(w, {canvasPage(w, [](QPainter& p) { drawRoom(p, QRect(102, 102, 46, 46)); })});
        w->changeSong(1);
        played().clear();
        w->doBucket();
        w->document().mColor = colour::rgb(255, 0, 0);
        QVERIFY(!w->PaintArea_MouseDown(101, 120));
        QVERIFY(played().empty());
        QCOMPARE(w->iSongCurrent, 0);
        QVERIFY(w->PaintArea_MouseDown(120, 120));
        QCOMPARE(played().size(), size_t(1));
        w->changeSong(0);
    }

    void noteNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("plays"); // empty: nothing
        QTest::newRow("G3") << "G3" << "g3";
        QTest::newRow("Db2") << "Db2" << "db2";
        QTest::newRow("BB") << "BB" << "bb";
        QTest::newRow("f2") << "f2" << "f2";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("c4") << "c4" << "";
        QTest::newRow("h") << "h" << "";
    }

    void noteNames()
    {
        QFETCH(QString, name);
        QFETCH(QString, plays);
        w->changeSong(1); // a song: notes are heard
        played().clear();
        w->PlayNote(name);
        if (plays.isEmpty()) {
            QVERIFY(played().empty());
        } else {
            QCOMPARE(played().size(), size_t(1));
            QCOMPARE(played()[0], songs::noteSound(plays));
            QVERIFY(played()[0]);
        }
        w->changeSong(0); // muted
        w->PlayNote(name);
        QCOMPARE(played().size(), size_t(plays.isEmpty() ? 0 : 1));
    }
};

QTEST_MAIN(TestSongs)
#include "tst_songs.moc"
