// The language window. No resource texts in this process (text items are read once per
// process); the language files are written into the program folder by each test, with
// "LangVersion" current so that choosing a language keeps them.
#include "LangTestKit.h"

#include "app/frmSplash.h"
#include "app/frmStartup.h"
#include "app/modQuorlan.h"
#include "languages/frmHelp.h"
#include "languages/frmLangs.h"
#include "platform/Widgets.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

using namespace modLanguages;
using namespace kit;

namespace {
// This group's name holds only MSG_UNKNOWN, so choosing it shows which window texts stay from an
// earlier choice.
const QString kKlingon = "Invented - Erfunden";

// The English group's source Human is shown through MSG_HUMAN. The German group holds the language
// window's and the test window's texts. The third group's source Crowd is shown through
// MSG_UNKNOWN.
const QString kProgram = kit::file(
    "1.0",
    kit::group("en", kEnglish, "Human", {"<MSG_HUMAN>Human</MSG_HUMAN>"})
        + kit::group("de", kGerman, "Computer",
                     {"<FRMLANGS_CAPTION>Sprachen</FRMLANGS_CAPTION>", "<FRMLANGS_lblLanguage>Sprache:</FRMLANGS_lblLanguage>",
                      "<FRMLANGS_cmdOK>Gut</FRMLANGS_cmdOK>", "<FRMLANGS_txtProgramName>Malprogramm</FRMLANGS_txtProgramName>",
                      "<FRMLANGS_lblSource>Quelle</FRMLANGS_lblSource>",
                      "<MSG_TRANSSOURCE>Übersetzung</MSG_TRANSSOURCE>", "<MSG_COMPUTER>maschine</MSG_COMPUTER>",
                      "<FRMTEST_CAPTION>Testfenster</FRMTEST_CAPTION>", "<FRMTEST_cmdGo>Los</FRMTEST_cmdGo>",
                      "<FRMHELP_CAPTION>Hilfe</FRMHELP_CAPTION>", "<MSG_TOC>Inhalt</MSG_TOC>"})
        + kit::group("xx", kKlingon, "Crowd", {"<MSG_UNKNOWN>Wer weiß</MSG_UNKNOWN>"}));
// Gives German one key that only the shared file has, which is checked after choosing German.
const QString kShared = kit::file("1.0", kit::group("de", kGerman, "", {"<MSG_PROXY01>Proxy an</MSG_PROXY01>"}));

// A window titled Caller with one button, used as frmCalling so a test can see whether choosing a
// language retitles it and its button.
struct Caller {
    std::unique_ptr<Window> w = std::make_unique<Window>();
    // Placed at 0,0 with size 80×20 and text Go. w is declared first, so it already exists when
    // this initializer uses it.
    QPushButton* cmdGo = w->addControl<QPushButton>("cmdGo", kNoIndex, w.get(), {0, 0, 80, 20}, QString("Go"));
    Caller() { w->setWindowTitle("Caller"); }
};
} // namespace

class TestLangWindow : public QObject {
    Q_OBJECT
    kit::TextResourceFixture m_resources;
    // Held by pointer so that init can create fresh services for each test and cleanup can destroy
    // them after resetProgramState.
    std::unique_ptr<ScopedTestServices> m_s;

    // Valid only between init and cleanup, while m_s holds services.
    TestServices& s() { return **m_s; }

    // Chooses a row of the list the way a click in its drop-down does.
    static void choose(frmLangs* w, const QString& name)
    {
        const int row = w->cmbLang->findText(name);
        // findText returns -1 for a missing row, and the failure message names the row that was
        // asked for.
        QVERIFY2(row >= 0, qPrintable(name));
        w->cmbLang->setCurrentIndex(row);
        // setCurrentIndex does not emit activated, so it is emitted here to run the window's
        // handler as a user's choice would.
        emit w->cmbLang->activated(row);
    }

    static frmLangs* open()
    {
        // frmLangs::instance is called here and in every test, and cleanup deletes the window
        // through existing, so each test opens a new one.
        frmLangs* w = frmLangs::instance();
        w->Show();
        return w;
    }

private slots:
    void initTestCase() { m_resources.install({}); }
    void init()
    {
        kit::start();
        m_s = std::make_unique<ScopedTestServices>();
        modQuorlan::setDBPaths();
        modQuorlan::createDatabase();
        QVERIFY(modQuorlan::prefsFileExists());
        // A current LangVersion makes preparing the language files keep the ones written next.
        modQuorlan::savePrefsData("LangVersion", QString::number(TINTABEL_VERSION_MAJOR)
                                                     + QString::number(TINTABEL_VERSION_MINOR));
        QVERIFY(kit::writeFile(programLanguageFile(), kProgram.toUtf8()));
        QVERIFY(kit::writeFile(sharedLanguageFile(), kShared.toUtf8()));
        // The help file holds one blank, so it exists without any help text.
        QVERIFY(kit::writeFile(helpFile(), " "));
        aLangList = ListLangs();
        // The list now comes from the program file's three groups, in file order.
        QCOMPARE(aLangList, (QStringList{kEnglish, kGerman, kKlingon}));
        strLang = kEnglish;
        LoadLang(strLang);
    }
    void cleanup()
    {
        // Deleted here, with its children: the support reset deletes every top-level
        // widget in turn and would reach the list's pop-up a second time.
        delete frmLangs::existing();
        // Program state is reset while the services still exist; they go last.
        resetProgramState();
        m_s.reset();
    }

    void openFillsTheWindow()
    {
        // strLang selects the German row, yet only English is loaded, so the window texts stay in
        // English.
        strLang = kGerman;
        frmLangs* w = open();
        QCOMPARE(w->windowTitle(), QString("Languages"));
        QStringList rows;
        for (int i = 0; i < w->cmbLang->count(); ++i)
            rows << w->cmbLang->itemText(i);
        QCOMPARE(rows, aLangList);
        QCOMPARE(w->cmbLang->currentText(), kGerman);
        // German is the second row of aLangList, so index 1.
        QCOMPARE(w->cmbLang->currentIndex(), 1);
        QCOMPARE(w->lblSource->text(), QString("Translation Source: Human"));
        // On open, the program name shows Tintabel, even in the German row of the next test.
        QCOMPARE(w->txtProgramName->text(), QString("Tintabel"));
        for (QPushButton* hidden : {w->cmdTrans, w->cmdUpdates, w->PushButton1, w->PushButton2})
            QVERIFY(hidden->isHidden());
        // Opening neither loads nor stores anything.
        QCOMPARE(strLangShort, QString("en"));
        QCOMPARE(modQuorlan::getPrefsData("Language", kNone), kNone);
    }

    void openWithTranslationLoaded()
    {
        // With German loaded before opening, the title, the source label and OK take German texts.
        // On open the source label shows FRMLANGS_lblSource alone, not the source line.
        LoadLang(kGerman);
        frmLangs* w = open();
        QCOMPARE(w->windowTitle(), QString("Sprachen"));
        QCOMPARE(w->lblSource->text(), QString("Quelle"));
        QCOMPARE(w->txtProgramName->text(), QString("Tintabel"));
        QCOMPARE(w->cmdOK->text(), QString("Gut"));
    }

    // The German group has FRMTEST_CAPTION and FRMTEST_cmdGo, which become the caller's title and
    // button text only when frmCallingName is FRMTEST.
    void choosingTranslatesAtOnce_data()
    {
        QTest::addColumn<QString>("callerName");
        QTest::addColumn<bool>("callerTranslated");
        QTest::newRow("from a window") << "FRMTEST" << true;
        QTest::newRow("during start-up") << "Startup" << false;
        QTest::newRow("nobody") << "" << false;
    }
    void choosingTranslatesAtOnce()
    {
        QFETCH(QString, callerName);
        QFETCH(bool, callerTranslated);
        Caller caller;
        frmCalling = caller.w.get();
        frmCallingName = callerName;
        frmLangs* w = open();

        choose(w, kGerman);
        QCOMPARE(w->windowTitle(), QString("Sprachen"));
        QCOMPARE(w->lblLanguage->text(), QString("Sprache:"));
        QCOMPARE(w->cmdOK->text(), QString("Gut"));
        QCOMPARE(w->txtProgramName->text(), QString("Malprogramm"));
        // The German group's source Computer is shown through MSG_COMPUTER, whose maschine gets an
        // upper-case first letter after the German prefix.
        QCOMPARE(w->lblSource->text(), QString("Übersetzung: Maschine"));
        QCOMPARE(caller.w->windowTitle(), callerTranslated ? QString("Testfenster") : QString("Caller"));
        QCOMPARE(caller.cmdGo->text(), callerTranslated ? QString("Los") : QString("Go"));
        QCOMPARE(getCaption("MSG_PROXY01"), QString("Proxy an"));
        // Only OK keeps the choice.
        QCOMPARE(strLang, kEnglish);
        QCOMPARE(modQuorlan::getPrefsData("Language", kNone), kNone);

        // A language without those keys leaves the texts; the source label follows it.
        choose(w, kKlingon);
        QCOMPARE(w->cmdOK->text(), QString("Gut"));
        // The prefix falls back to English because this group has no MSG_TRANSSOURCE, while the
        // source Crowd is shown through MSG_UNKNOWN.
        QCOMPARE(w->lblSource->text(), QString("Translation Source: Wer weiß"));
        choose(w, kEnglish);
        QCOMPARE(w->lblSource->text(), QString("Translation Source: Human"));
        // Choosing rows leaves frmCallingName as it was; only OK or closing clears it.
        QCOMPARE(frmCallingName, callerName);
    }

    // An open help window follows a change of language at once: its page, contents heading
    // and title; a page already built for a language is not built again.
    void choosingRebuildsOpenHelp()
    {
        const QString help = kit::file(
            "1.0", kit::group("en", kEnglish, "", {"<APP_HELP_HTML>Hello<h1>Start</h1>go</APP_HELP_HTML>"})
                       + kit::group("de", kGerman, "", {"<APP_HELP_HTML>Hallo<h1>Anfang</h1>los</APP_HELP_HTML>"}));
        QVERIFY(kit::writeFile(helpFile(), help.toUtf8()));
        // The English page is built here, before the window opens.
        LoadHelp(strLang);
        frmHelp* helpWindow = frmHelp::instance();
        helpWindow->Show();
        QCOMPARE(helpWindow->windowTitle(), QString("Help"));
        QVERIFY(helpWindow->HTMLViewer1->toPlainText().startsWith("Table of Contents"));
        const qint64 englishBuilt = helpBuildCounts().pages;

        frmLangs* w = open();
        choose(w, kGerman);
        QCOMPARE(helpWindow->windowTitle(), QString("Hilfe"));
        const QString german = helpWindow->HTMLViewer1->toPlainText();
        QVERIFY2(german.startsWith("Inhalt") && german.contains("Hallo") && !german.contains("Hello"), qPrintable(german));
        // The page in the temporary help file is the German page that helpPage returns.
        QCOMPARE(kit::readFile(helpWindow->fTempHelp), helpPage().toUtf8());

        choose(w, kEnglish);
        QCOMPARE(helpWindow->windowTitle(), QString("Help"));
        const QString english = helpWindow->HTMLViewer1->toPlainText();
        QVERIFY2(english.startsWith("Table of Contents") && english.contains("Hello"), qPrintable(english));
        choose(w, kGerman);
        QVERIFY(helpWindow->HTMLViewer1->toPlainText().contains("Hallo"));
        // English once, German once, however often the language changes.
        QCOMPARE(helpBuildCounts().pages, englishBuilt + 1);
        helpWindow->close();
    }

    // The language is typed into the list's edit field and confirmed with Return. English, in any
    // case, installs nothing and keeps the files. German prepares downloads, which delete the
    // outdated files.
    void englishNeverInstalls_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("filesKept");
        QTest::newRow("english") << kEnglish << true;
        QTest::newRow("english, other case") << "ENGLISH - english" << true;
        QTest::newRow("another language") << kGerman << false;
    }
    void englishNeverInstalls()
    {
        QFETCH(QString, typed);
        QFETCH(bool, filesKept);
        // An outdated install: preparing the language files would delete them.
        modQuorlan::savePrefsData("LangVersion", "0");
        frmLangs* w = open();
        QLineEdit* edit = w->cmbLang->lineEdit();
        edit->clear();
        QTest::keyClicks(edit, typed);
        QCOMPARE(w->cmbLang->currentText(), typed);
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(QFile::exists(programLanguageFile()), filesKept);
        QCOMPARE(QFile::exists(sharedLanguageFile()), filesKept);
        QCOMPARE(QFile::exists(helpFile()), filesKept);
        // Another language needs downloads here, which first ask for the network.
        QCOMPARE(s().messages, filesKept ? QStringList()
                                         : QStringList{"Please connect to the internet, then press OK to download languages."});
    }

    // An empty row leaves the choice as opened, while kNone empties the edit field, and the empty
    // text is then stored.
    void okStoresTheChoice_data()
    {
        QTest::addColumn<QString>("row"); // kNone: the text is emptied instead
        QTest::addColumn<QString>("stored");
        QTest::newRow("changed") << kGerman << kGerman;
        QTest::newRow("unchanged") << QString() << kEnglish;
        QTest::newRow("emptied") << kNone << "";
    }
    void okStoresTheChoice()
    {
        QFETCH(QString, row);
        QFETCH(QString, stored);
        Caller caller;
        frmCalling = caller.w.get();
        frmCallingName = "FRMTEST";
        frmLangs* w = open();
        if (row == kNone)
            w->cmbLang->lineEdit()->clear();
        else if (!row.isEmpty())
            choose(w, row);
        QTest::mouseClick(w->cmdOK, Qt::LeftButton);
        QCOMPARE(modQuorlan::getPrefsData("Language", kNone), stored);
        // ChoseLang is stored as True whatever the choice was.
        QCOMPARE(modQuorlan::getPrefsData("ChoseLang", kNone), QString("True"));
        QCOMPARE(strLang, stored);
        // OK clears frmCallingName but keeps frmCalling. Outside start-up, OK does not set
        // bChoseLang, does not quit and does not show the splash.
        QCOMPARE(frmCallingName, QString());
        QVERIFY(frmCalling);
        QVERIFY(!bChoseLang);
        QVERIFY(s().quitCodes.isEmpty());
        // The window is gone only after events run, so QTRY waits for it.
        QTRY_VERIFY(!frmLangs::existing());
        QVERIFY(!frmSplash::existing());
    }

    // Closing without OK stores nothing and keeps strLang, even after choosing German. During
    // start-up it quits with code 0.
    void closing_data()
    {
        QTest::addColumn<QString>("callerName");
        QTest::addColumn<QList<int>>("quits");
        QTest::newRow("during start-up") << "Startup" << QList<int>{0};
        QTest::newRow("from a window") << "FRMTEST" << QList<int>();
    }
    void closing()
    {
        QFETCH(QString, callerName);
        frmCallingName = callerName;
        frmLangs* w = open();
        choose(w, kGerman);
        QVERIFY(w->close());
        QTEST(s().quitCodes, "quits");
        QCOMPARE(frmCallingName, QString());
        QCOMPARE(modQuorlan::getPrefsData("ChoseLang", kNone), kNone);
        QCOMPARE(modQuorlan::getPrefsData("Language", kNone), kNone);
        QCOMPARE(strLang, kEnglish);
        QVERIFY(!frmSplash::existing());
    }

    void okDuringStartupShowsTheSplash()
    {
        // With the agreement stored, doOpen goes on to the language window, with the caller name
        // Startup.
        modQuorlan::savePrefsData("UserAgreement2", "True");
        frmStartup::instance()->doOpen();
        frmLangs* w = frmLangs::existing();
        QVERIFY(w);
        QVERIFY(w->isVisible());
        QCOMPARE(frmCallingName, QString("Startup"));
        QVERIFY(!frmSplash::existing());

        choose(w, kGerman);
        QTest::mouseClick(w->cmdOK, Qt::LeftButton);
        // OK during start-up shows the splash and sets bChoseLang, instead of quitting.
        QVERIFY(frmSplash::existing());
        QVERIFY(frmSplash::existing()->isVisible());
        QVERIFY(s().quitCodes.isEmpty());
        QVERIFY(bChoseLang);
        QCOMPARE(frmCallingName, QString());
        QCOMPARE(modQuorlan::getPrefsData("ChoseLang", kNone), QString("True"));
        QCOMPARE(modQuorlan::getPrefsData("Language", kNone), kGerman);
        QTRY_VERIFY(!frmLangs::existing());
    }
};

QTEST_MAIN(TestLangWindow)
#include "tst_langwindow.moc"
