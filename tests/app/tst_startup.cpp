/*
 * Drives the program's start through its real windows and settings store. Each test resets the
 * shared program state, runs the brand setup and the start router, then checks which window is
 * visible and what reached the prefs store. A second sqlite connection reads the file directly,
 * which separates values on disk from values held in memory. The same kind of connection can hold
 * an exclusive lock to stand for another program blocking the store. ScopedTestServices records
 * quit codes, user messages and opened URLs, so quitting, messages and links can be checked
 * without taking effect.
 */
#include "ProgramState.h"
#include "TestServices.h"
#include "app/App.h"
#include "app/frmAbout.h"
#include "app/frmAgreement.h"
#include "app/frmSplash.h"
#include "app/frmStartup.h"
#include "app/modQuorlan.h"
#include "app/modVantrel.h"
#include "languages/frmLangs.h"
#include "languages/modLanguages.h"
#include "mainwindow/frmMain.h"
#include "platform/Widgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>
#include <sqlite3.h>

namespace {
// Runs pending deferred deletions at once, since no event loop turns between test steps; checks
// that a closed window's existing() has become null depend on this.
void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// existing() gives null when the window was never made, and this counts that as not shown instead
// of dereferencing it.
bool shown(QWidget* w)
{
    return w && w->isVisible();
}

// Gives an empty array when the file cannot be opened, so a missing file compares equal to zero
// bytes.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A value read straight from the file, past the program's memory; null when absent.
QString storedValue(const QString& path, const char* name)
{
    // Each call opens its own read-only connection, so it sees only what was committed to disk; a
    // failed prepare (no prefs table) or a missing row both leave the null string.
    sqlite3* db = nullptr;
    QString value;
    sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "select Value from prefs where Name=?1", -1, &st, nullptr) == SQLITE_OK) {
        // SQLITE_STATIC is enough here because the caller's name string outlives the statement,
        // which is finalized before returning.
        sqlite3_bind_text(st, 1, name, -1, SQLITE_STATIC);
        if (sqlite3_step(st) == SQLITE_ROW)
            value = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return value;
}

// The start sequence and the router, as the application object runs them.
void startProgram()
{
    // Resetting first makes a second call in the same test act like a new process that must read
    // the store again.
    resetProgramState();
    modVantrel::eventAppOpen();
    frmStartup::instance()->doOpen();
}
} // namespace

class TestStartup : public QObject {
    Q_OBJECT
private slots:
    // QtTest runs this after every test function, so windows and prefs left by a failed check do
    // not reach the next one.
    void cleanup() { resetProgramState(); }

    void brandValuesAfterStart()
    {
        ScopedTestServices s;
        resetProgramState();
        modVantrel::eventAppOpen();
        using namespace modVantrel;
        QCOMPARE(vantrelProgName, QStringLiteral("Tintabel"));
        QCOMPARE(vantrelProgramTitle, QStringLiteral("Tintabel"));
        QCOMPARE(vantrelWebsiteCaption, QStringLiteral("My Website"));
        QCOMPARE(vantrelProgNumber, 31);
        QVERIFY(vantrelBanner);
        QVERIFY(!vantrelBannerFull);
        QVERIFY(!vantrelAppStore);
        QVERIFY(vantrelBannerURL.isEmpty());
        QCOMPARE(modLanguages::strLang, QStringLiteral("English - English"));
        // eventAppOpen alone creates the prefs store, in the program's own folder under the test's
        // user-data directory.
        QVERIFY(QFile::exists(s->userData + "/Tintabel/prefs.rsd"));
    }

    // Each row gives the store-edition flag, the stored UserAgreement2 and ChoseLang texts (empty
    // means not stored) and the one window expected; "False" with "x" still reaches the splash, so
    // any stored text counts.
    void routing_data()
    {
        QTest::addColumn<bool>("store");
        QTest::addColumn<QString>("agreed");
        QTest::addColumn<QString>("chose");
        QTest::addColumn<QString>("expected");
        QTest::newRow("first run") << false << "" << "" << "agreement";
        QTest::newRow("agreed, no language") << false << "True" << "" << "language";
        QTest::newRow("both given") << false << "True" << "True" << "splash";
        QTest::newRow("any text counts as agreed") << false << "False" << "x" << "splash";
        QTest::newRow("language without agreement") << false << "" << "True" << "agreement";
        QTest::newRow("store edition, first run") << true << "" << "" << "main";
    }

    void routing()
    {
        QFETCH(bool, store);
        QFETCH(QString, agreed);
        QFETCH(QString, chose);
        QFETCH(QString, expected);
        ScopedTestServices s;
        resetProgramState();
        modVantrel::eventAppOpen();
        // eventAppOpen sets the brand flags itself (brandValuesAfterStart sees this one false), so
        // the override has to come after it.
        modVantrel::vantrelAppStore = store;
        if (!agreed.isEmpty())
            modQuorlan::savePrefsData("UserAgreement2", agreed);
        if (!chose.isEmpty())
            modQuorlan::savePrefsData("ChoseLang", chose);
        frmStartup::instance()->doOpen();

        QCOMPARE(shown(frmAgreement::existing()), expected == "agreement");
        QCOMPARE(shown(frmLangs::existing()), expected == "language");
        QCOMPARE(shown(frmSplash::existing()), expected == "splash");
        QCOMPARE(shown(frmMain::existing()), expected == "main");
        // The router sets frmCallingName to "Startup" only when it opens the language window; on
        // every other route it stays empty.
        QCOMPARE(modLanguages::frmCallingName, QString(expected == "language" ? "Startup" : ""));
    }

    void firstRunThroughTheRealWindows()
    {
        ScopedTestServices s;
        // Pointing resources at the source folder lets the windows load their real resource files,
        // such as the language list.
        s->resources = sourceResourcesFolder();
        startProgram();

        frmAgreement* agreement = frmAgreement::existing();
        QVERIFY(shown(agreement));
        QCOMPARE(agreement->windowTitle(), QStringLiteral("Tintabel"));
        QCOMPARE(agreement->size(), QSize(541, 417));
        QVERIFY(!agreement->cmdNext->isEnabled());
        // Three clicks: checking enables Next, unchecking disables it again, and checking once
        // more lets Next be pressed.
        QTest::mouseClick(agreement->chkUser, Qt::LeftButton, {}, QPoint(5, 10));
        QVERIFY(agreement->cmdNext->isEnabled());
        QTest::mouseClick(agreement->chkUser, Qt::LeftButton, {}, QPoint(5, 10));
        QVERIFY(!agreement->cmdNext->isEnabled());
        QTest::mouseClick(agreement->chkUser, Qt::LeftButton, {}, QPoint(5, 10));
        QTest::mouseClick(agreement->cmdNext, Qt::LeftButton);
        QCOMPARE(modQuorlan::getPrefsData("UserAgreement2", ""), QStringLiteral("True"));
        flushDeletes();
        QVERIFY(!frmAgreement::existing());

        frmLangs* langs = frmLangs::existing();
        QVERIFY(shown(langs));
        QCOMPARE(modLanguages::frmCallingName, QStringLiteral("Startup"));
        QCOMPARE(langs->cmbLang->currentText(), QStringLiteral("English - English"));
        QTest::mouseClick(langs->cmdOK, Qt::LeftButton);
        QCOMPARE(modQuorlan::getPrefsData("Language", ""), QStringLiteral("English - English"));
        QCOMPARE(modQuorlan::getPrefsData("ChoseLang", ""), QStringLiteral("True"));
        QVERIFY(modLanguages::frmCallingName.isEmpty());
        flushDeletes();
        QVERIFY(!frmLangs::existing());

        frmSplash* splash = frmSplash::existing();
        QVERIFY(shown(splash));
        QCOMPARE(splash->size(), QSize(480, 320));
        QCOMPARE(splash->windowTitle(), QStringLiteral("Tintabel"));
        QVERIFY(!frmMain::existing());
        // QTRY processes events while polling, which lets the splash's timer run, for up to 5000
        // ms.
        QTRY_VERIFY_WITH_TIMEOUT(shown(frmMain::existing()), 5000);
        QVERIFY(!splash->isVisible());
        QVERIFY(frmSplash::existing()); // hidden, not closed
        QCOMPARE(frmMain::existing()->windowTitle(), QStringLiteral("Tintabel"));
        QVERIFY(s->quitCodes.isEmpty());

        // The second start goes straight to the splash.
        startProgram();
        QVERIFY(shown(frmSplash::existing()));
        // The first run stored UserAgreement2 and ChoseLang, so the fresh start skips both
        // first-run windows.
        QVERIFY(!frmAgreement::existing());
        QVERIFY(!frmLangs::existing());
    }

    // Another program holds the store locked through the whole start: the start waits a few
    // seconds, then goes on with defaults held in memory. It shows no first-run window (the
    // agreement was accepted and a language chosen), and once the lock ends nothing the
    // start never read is written over: the language stays French, the crayon size as stored.
    void aStoreLockedThroughTheStartIsNotAnEmptyOne()
    {
        ScopedTestServices s;
        s->resources = sourceResourcesFolder();
        startProgram();
        const QString french = QStringLiteral("French - Français");
        QVERIFY(modLanguages::aLangList.contains(french));
        modQuorlan::savePrefsData("UserAgreement2", "True");
        modQuorlan::savePrefsData("ChoseLang", "True");
        modQuorlan::savePrefsData("Language", french);
        modQuorlan::savePrefsData("lastSize", "4");
        // DBPrefs is the store path fixed by the first start; the lock and the direct reads below
        // both use it.
        const QString store = modQuorlan::DBPrefs;

        sqlite3* holder = nullptr;
        QCOMPARE(sqlite3_open(QFile::encodeName(store).constData(), &holder), SQLITE_OK);
        // The exclusive transaction on the second connection blocks the program's reads and writes
        // until COMMIT, for the whole second start.
        QCOMPARE(sqlite3_exec(holder, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
        startProgram();
        QVERIFY(modQuorlan::lockedAtStart());
        // lockWaitMs is the time spent waiting on the lock; at least 1000 ms shows the start
        // waited instead of failing at once.
        QVERIFY(modQuorlan::lockWaitMs() >= 1000); // waited, bounded
        QVERIFY(!shown(frmAgreement::existing()));
        QVERIFY(!shown(frmLangs::existing()));
        QVERIFY(shown(frmSplash::existing()));
        QCOMPARE(modLanguages::strLang, QStringLiteral("English - English")); // the default, in memory
        QVERIFY(s->messages.isEmpty());
        // The main window restores its tool settings from the defaults and stores them back.
        frmMain* main = frmMain::instance();
        QVERIFY(main);

        QCOMPARE(sqlite3_exec(holder, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(holder);
        modQuorlan::savePrefsData("lastColorR", "7"); // a choice of the user's after the lock
        // Writing the queued values is expected to succeed now that the lock is gone.
        QVERIFY(modQuorlan::savePendingPrefs());
        // Only values set during the lock are written; the English default held in memory did not
        // replace the stored French, nor did the main window's defaults replace lastSize.
        QCOMPARE(storedValue(store, "Language"), french);
        QCOMPARE(storedValue(store, "lastSize"), QStringLiteral("4"));
        QCOMPARE(storedValue(store, "UserAgreement2"), QStringLiteral("True"));
        QCOMPARE(storedValue(store, "ChoseLang"), QStringLiteral("True"));
        QCOMPARE(storedValue(store, "lastColorR"), QStringLiteral("7"));
        QCOMPARE(modQuorlan::getPrefsData("Language", ""), french); // read once it is free
        // After a read against the free store, lockedAtStart reports false again.
        QVERIFY(!modQuorlan::lockedAtStart());
    }

    void decliningQuitsAndStoresNothing_data()
    {
        QTest::addColumn<bool>("viaCloseBox");
        QTest::newRow("Cancel") << false;
        QTest::newRow("close box") << true;
    }

    void decliningQuitsAndStoresNothing()
    {
        // Cancel and the close box must both quit without storing the agreement.
        QFETCH(bool, viaCloseBox);
        ScopedTestServices s;
        startProgram();
        frmAgreement* agreement = frmAgreement::existing();
        QVERIFY(shown(agreement));
        if (viaCloseBox)
            agreement->close();
        else
            QTest::mouseClick(agreement->cmdCancel, Qt::LeftButton);
        QCOMPARE(s->quitCodes, QList<int>{0});
        // The "absent" default comes back, so no UserAgreement2 row was written.
        QCOMPARE(modQuorlan::getPrefsData("UserAgreement2", "absent"), QStringLiteral("absent"));
    }

    void closingTheLanguageWindowDuringStartupQuits_data()
    {
        QTest::addColumn<bool>("escape");
        QTest::newRow("close box") << false;
        QTest::newRow("Escape") << true;
    }

    void closingTheLanguageWindowDuringStartupQuits()
    {
        QFETCH(bool, escape);
        ScopedTestServices s;
        resetProgramState();
        modVantrel::eventAppOpen();
        // Only the agreement is stored, so the router opens the language window.
        modQuorlan::savePrefsData("UserAgreement2", "True");
        frmStartup::instance()->doOpen();
        QVERIFY(shown(frmLangs::existing()));
        // No main window yet: the language window stands alone.
        QVERIFY(!frmLangs::existing()->parentWidget());
        QCOMPARE(frmLangs::existing()->windowType(), Qt::Window);
        if (escape)
            QTest::keyClick(frmLangs::existing()->cmbLang, Qt::Key_Escape);
        else
            frmLangs::existing()->close();
        QVERIFY(!shown(frmLangs::existing()));
        QCOMPARE(s->quitCodes, QList<int>{0});
        QVERIFY(modLanguages::frmCallingName.isEmpty());
        // ChoseLang stays unset, so the next start shows the language window again.
        QCOMPARE(modQuorlan::getPrefsData("ChoseLang", ""), QString());
    }

    void brokenStoreStillReachesTheSplash()
    {
        ScopedTestServices s;
        // A plain file takes the path where the program's folder belongs, so neither the folder
        // nor the store can be made.
        QFile blocker(s->userData + "/Tintabel");
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        startProgram();
        QCOMPARE(s->messages.size(), 1); // the store could not be made: told once
        frmAgreement* agreement = frmAgreement::existing();
        QVERIFY(shown(agreement));
        agreement->chkUser->setChecked(true);
        QTest::mouseClick(agreement->cmdNext, Qt::LeftButton);
        QVERIFY(shown(frmLangs::existing()));
        QTest::mouseClick(frmLangs::existing()->cmdOK, Qt::LeftButton);
        QVERIFY(shown(frmSplash::existing()));
        // The start goes on with values held in memory; no quit is requested even though the store
        // failed.
        QVERIFY(s->quitCodes.isEmpty());
    }

    void damagedStoreIsSetAsideAtStart_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::newRow("zero-byte store") << "empty";
        QTest::newRow("junk store") << "junk";
        QTest::newRow("database cut short") << "cut";
    }

    void damagedStoreIsSetAsideAtStart()
    {
        // Three damages: a zero-byte file, text junk repeated 200 times, and the first 512 bytes
        // of a real store.
        QFETCH(QString, damage);
        ScopedTestServices s;
        startProgram();
        // Stored before the damage; had the damaged file been read, these would skip the agreement
        // window checked below.
        modQuorlan::savePrefsData("UserAgreement2", "True");
        modQuorlan::savePrefsData("ChoseLang", "True");
        const QString store = modQuorlan::DBPrefs;
        QByteArray bytes;
        if (damage == "junk")
            bytes = QByteArray("not a settings file\n").repeated(200);
        else if (damage == "cut")
            bytes = readAll(store).left(512);
        {
            QFile f(store);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            QCOMPARE(f.write(bytes), bytes.size());
        }

        startProgram();
        const QString bad = store + ".bad";
        QCOMPARE(s->messages.size(), 1);
        QCOMPARE(s->messages.first(), "The preferences file could not be read. It was set aside and new preferences were "
                                      "started.\n" + bad);
        // The set-aside file holds exactly the damaged bytes, and the store path now has a fresh
        // database.
        QCOMPARE(readAll(bad), bytes);
        QCOMPARE(storedValue(store, "UserAgreement2"), QString()); // a fresh store, with its table
        // Masking with 0x0FFF drops the owner bits Qt reports separately, leaving the user, group
        // and other bits.
        QCOMPARE(QFileInfo(store).permissions() & 0x0FFF, QFileDevice::ReadUser | QFileDevice::WriteUser); // 0600
        QVERIFY(shown(frmAgreement::existing())); // what the damaged store held is gone

        // The fresh store keeps what is written now, and the next start uses it quietly.
        modQuorlan::savePrefsData("UserAgreement2", "True");
        modQuorlan::savePrefsData("ChoseLang", "True");
        modQuorlan::savePrefsData("lastColorR", "12");
        startProgram();
        QVERIFY(shown(frmSplash::existing()));
        QCOMPARE(modQuorlan::getPrefsData("lastColorR", ""), QStringLiteral("12"));
        // The clean start adds no message, and the set-aside file is not replaced by a second one.
        QCOMPARE(s->messages.size(), 1);
        QCOMPARE(readAll(bad), bytes);
    }

    void lockedStoreDelaysNothing_data()
    {
        QTest::addColumn<bool>("atQuit");
        QTest::newRow("written at the next change") << false;
        QTest::newRow("written at quit") << true;
    }

    void lockedStoreDelaysNothing()
    {
        QFETCH(bool, atQuit);
        ScopedTestServices s;
        s->resources = sourceResourcesFolder();
        startProgram();
        modQuorlan::savePrefsData("UserAgreement2", "True");
        modQuorlan::savePrefsData("ChoseLang", "True");
        modQuorlan::savePrefsData("lastColorR", "255");
        const QString store = modQuorlan::DBPrefs;

        // Another program holds the store's lock for the whole start: the start waits for it a
        // few seconds, once, then goes on.
        sqlite3* holder = nullptr;
        QCOMPARE(sqlite3_open(QFile::encodeName(store).constData(), &holder), SQLITE_OK);
        // The lock can be taken and released more than once on the same connection, to block the
        // start and then a later click.
        auto lock = [&] { QCOMPARE(sqlite3_exec(holder, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK); };
        auto unlock = [&] { QCOMPARE(sqlite3_exec(holder, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK); };
        lock();
        QElapsedTimer clock;
        clock.start();
        startProgram();
        frmMain* main = frmMain::instance();
        main->Show();
        // Despite the lock, the whole start including showing the main window stays under 4500 ms.
        QVERIFY2(clock.elapsed() < 4500, qPrintable(QString::number(clock.elapsed())));
        // Between 1000 and 3200 ms in total means one bounded wait, not one wait per value read.
        QVERIFY(modQuorlan::lockWaitMs() >= 1000); // the lock was met and waited for ...
        QVERIFY(modQuorlan::lockWaitMs() <= 3200); // ... once, for the whole start
        QVERIFY(s->messages.isEmpty());            // a locked store is not a damaged one
        QVERIFY(!QFile::exists(store + ".bad"));
        QVERIFY(!shown(frmAgreement::existing())); // unknown is not "not agreed"
        unlock();
        QCOMPARE(modQuorlan::getPrefsData("ChoseLang", ""), QStringLiteral("True")); // read once it is free

        // A colour click stores three values: the screen waits once, not per value.
        lock();
        const int waited = modQuorlan::lockWaitMs();
        clock.restart();
        // Choosing a colour stores three values (lastColorR, G and B); all three must share one
        // wait of at most 250 ms.
        main->rColor_MouseDown(12);
        QVERIFY2(clock.elapsed() < 1000, qPrintable(QString::number(clock.elapsed())));
        QVERIFY(modQuorlan::lockWaitMs() > waited);
        QVERIFY(modQuorlan::lockWaitMs() - waited <= 250);
        const Colour chosen = main->document().mColor;
        // The value just set is read back from memory even while the store is locked.
        QCOMPARE(modQuorlan::getPrefsData("lastColorG", ""), QString::number(colour::green(chosen)));
        unlock();
        sqlite3_close(holder);
        QCOMPARE(storedValue(store, "lastColorR"), QStringLiteral("255")); // nothing landed under the lock
        QCOMPARE(storedValue(store, "lastColorG"), QString());

        // Either the quit or the next save after unlocking must write the queued colour values.
        if (atQuit) {
            App::eventQuit();
        } else {
            modQuorlan::savePrefsData("lastSong", "3");
            QCOMPARE(storedValue(store, "lastSong"), QStringLiteral("3"));
        }
        QCOMPARE(storedValue(store, "lastColorR"), QString::number(colour::red(chosen)));
        QCOMPARE(storedValue(store, "lastColorG"), QString::number(colour::green(chosen)));
        QCOMPARE(storedValue(store, "lastColorB"), QString::number(colour::blue(chosen)));
        QCOMPARE(storedValue(store, "UserAgreement2"), QStringLiteral("True"));
        QCOMPARE(storedValue(store, "ChoseLang"), QStringLiteral("True"));
        // Nothing is left pending once the queue has been written.
        QVERIFY(modQuorlan::savePendingPrefs());
        QVERIFY(s->messages.isEmpty());
    }

    void aboutWindow()
    {
        ScopedTestServices s;
        resetProgramState();
        modVantrel::eventAppOpen();
        frmAbout* about = frmAbout::instance();
        about->show();
        QCOMPARE(about->windowTitle(), QStringLiteral("Tintabel"));
        QCOMPARE(about->txtProgramName->text(), QStringLiteral("Tintabel"));
        QCOMPARE(about->txtVersion->text(), QStringLiteral("1.0"));
        QCOMPARE(about->txtOwner->text(), modVantrel::vantrelCompany);
        QCOMPARE(about->txtWebsite->text(), QStringLiteral("My Website"));
        QCOMPARE(about->size(), QSize(501, 232));
        QTest::mouseClick(about->txtWebsite, Qt::LeftButton);
        // Clicking the website label opens the link through the test services instead of a real
        // browser.
        QCOMPARE(s->openedUrls, QStringList{"https://www.vantrelsoftware.example/tintabel/"});

        // A loaded language other than English adds the page-translation fragment.
        modLanguages::strLangShort = "fr";
        QTest::mouseClick(about->txtWebsite, Qt::LeftButton);
        QCOMPARE(s->openedUrls.last(), QStringLiteral("https://www.vantrelsoftware.example/tintabel/#googtrans/en/fr"));

        const QRect before = about->lblVersion->geometry();
        about->resize(700, 400);
        // Resizing the window leaves the version label where it is, so its geometry does not
        // follow the window size.
        QCOMPARE(about->lblVersion->geometry(), before);

        // While the window is open, instance() returns the same object, so an edit shows through
        // it; after close and deletion a new window starts with the original text.
        QCOMPARE(frmAbout::instance(), about);
        about->txtOwner->setText("changed");
        QCOMPARE(frmAbout::instance()->txtOwner->text(), QStringLiteral("changed"));
        about->close();
        flushDeletes();
        QVERIFY(!frmAbout::existing());
        QCOMPARE(frmAbout::instance()->txtOwner->text(), modVantrel::vantrelCompany);
    }

    void mainWindowIsSingleAndClosingQuits()
    {
        ScopedTestServices s;
        resetProgramState();
        modVantrel::eventAppOpen();
        frmMain* main = frmMain::instance();
        QCOMPARE(frmMain::instance(), main);
        main->Show();
        main->close();
        // Closing the one main window requests a single quit with code 0.
        QCOMPARE(s->quitCodes, QList<int>{0});
    }
};

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
