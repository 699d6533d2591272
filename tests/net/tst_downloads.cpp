// Language and help downloads from a translation service on loopback. This process has
// no language texts in its resources folder, so every non-English choice downloads; it
// has a short English help text.
#include "../languages/LangTestKit.h"
#include "NetTestKit.h"

#include "languages/frmHelp.h"
#include "languages/frmLangs.h"
#include "net/WebFetch.h"
#include "net/frmProxy.h"

#include <QPushButton>
#include <QTextDocument>
#include <QUrlQuery>

using namespace modLanguages;

namespace {
// Shown when the network is off. The user may connect while it shows.
const QString kConnect = QStringLiteral("Please connect to the internet, then press OK to download languages.");
// The question asked before a download. Its OK or Cancel comes from okCancelDefault.
const QString kAsk = QStringLiteral("Additional languages will now be downloaded.  Please be patient.");
// Content for files that a failed download must leave exactly as they are.
const QString kOld = QStringLiteral("<old file, kept byte for byte>\r\n");
} // namespace

// An English help text is installed in the resources, the origin plays the translation service,
// and the proxy asks for user kid and password pw.
class TestDownloads : public QObject {
    Q_OBJECT
    kit::TextResourceFixture m_resources;
    netkit::Origin m_origin;
    netkit::Proxy m_proxy;

    // The service answers each document with the status given ("101=404"; "body101=plain"
    // sends no language file; "v101=2.0" the version in it; "server=2.5" the version check).
    void useService(TestServices& s, const QString& plan)
    {
        // The plan travels in the path, so "101=404" gives /svc/101=404/. An empty plan becomes
        // "-" so that the segment is never empty.
        s.translationUrl = m_origin.url("/svc/" + (plan.isEmpty() ? QString("-") : plan) + "/");
    }
    // "doc_id=version" of each request, in order.
    QStringList requested() const
    {
        QStringList out;
        for (const QString& path : m_origin.paths()) {
            const QUrlQuery query(QUrl(path).query());
            // Downloads send version and the version check sends vers. Both are appended, so
            // whichever a request carries is shown, percent-encoded, as "g 1&2" gives g%201%262.
            out << query.queryItemValue("doc_id") + "=" + query.queryItemValue("version", QUrl::FullyEncoded)
                    + query.queryItemValue("vers", QUrl::FullyEncoded);
        }
        return out;
    }
    // Names which of the shared, program and help files are on disk, in that order.
    static QStringList present()
    {
        QStringList out;
        if (QFile::exists(sharedLanguageFile()))
            out << "shared";
        if (QFile::exists(programLanguageFile()))
            out << "program";
        if (QFile::exists(helpFile()))
            out << "help";
        return out;
    }

private slots:
    void initTestCase()
    {
        // The shipped English help that frmHelp falls back to when a download is refused.
        m_resources.install({{"HelpEN", kit::file("1.0", kit::group("en", kit::kEnglish, "",
                                                                      {"<APP_HELP_HTML>Shipped English help</APP_HELP_HTML>"}))
                                           .toUtf8()}});
        QVERIFY(m_origin.start());
        QVERIFY(m_proxy.start("kid", "pw"));
    }
    void init()
    {
        kit::start();
        m_origin.clear();
    }
    void cleanupTestCase() { resetProgramState(); }

    void createLanguageFiles_data()
    {
        QTest::addColumn<bool>("online");
        QTest::addColumn<bool>("connects"); // the user connects while the first message shows
        QTest::addColumn<bool>("answer");
        QTest::addColumn<QString>("plan");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QStringList>("requests");
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<bool>("stored");
        QTest::addColumn<QString>("lang");
        const QStringList all{"shared", "program", "help"};
        // Shared 100, program 101 and help 107, each with the version held in memory.
        const QStringList three{"100=g%201%262", "101=1.5", "107=h"};
        QTest::newRow("online, OK") << true << false << true << "" << QStringList{kAsk} << three << all << true << kit::kGerman;
        // On Cancel nothing is requested or written, and the version is not stored.
        QTest::newRow("online, Cancel") << true << false << false << "" << QStringList{kAsk} << QStringList{} << QStringList{} << false << kit::kGerman;
        // Staying offline through the message ends the install without asking or requesting.
        QTest::newRow("offline") << false << false << true << "" << QStringList{kConnect} << QStringList{} << QStringList{} << false << kit::kGerman;
        QTest::newRow("connects, OK") << false << true << true << "" << QStringList{kConnect, kAsk} << three << all << true << kit::kGerman;
        QTest::newRow("connects, Cancel") << false << true << false << "" << QStringList{kConnect, kAsk} << QStringList{} << QStringList{} << false << kit::kGerman;
        // When one file fails the others are still fetched. The version is not stored and the
        // language falls back to English.
        QTest::newRow("program file 404") << true << false << true << "101=404" << QStringList{kAsk} << three
                                          << QStringList{"shared", "help"} << false << kit::kEnglish;
        // A 303 counts as a failure like a 404.
        QTest::newRow("program file 303") << true << false << true << "101=303" << QStringList{kAsk} << three
                                          << QStringList{"shared", "help"} << false << kit::kEnglish;
        QTest::newRow("shared file 500") << true << false << true << "100=500" << QStringList{kAsk} << three
                                         << QStringList{"program", "help"} << false << kit::kEnglish;
        // A 200 reply whose body is no language file counts as a failure too.
        QTest::newRow("help without a language file") << true << false << true << "body107=plain" << QStringList{kAsk} << three
                                                      << QStringList{"shared", "program"} << false << kit::kEnglish;
    }
    void createLanguageFiles()
    {
        QFETCH(bool, online);
        QFETCH(bool, connects);
        QFETCH(bool, answer);
        QFETCH(QString, plan);
        ScopedTestServices s;
        kit::makeStore(*s);
        useService(*s, plan);
        s->network = online;
        s->okCancelDefault = answer;
        // Runs while each message shows, so the "connects" rows go online before the question
        // comes.
        s->onMessage = [&](const QString&) {
            if (connects)
                s->network = true;
        };
        // A non-English choice, which needs downloads because the resources hold no language
        // texts.
        strLang = kit::kGerman;
        // The versions held in memory go out encoded.
        langVersionGlobal = "g 1&2";
        langVersion = "1.5";
        helpVersion = "h";
        modLanguages::createLanguageFiles();
        QTEST(s->messages, "messages");
        QTEST(requested(), "requests");
        QTEST(present(), "files");
        QFETCH(bool, stored);
        // LangVersion is stored only when every file came down.
        QCOMPARE(modQuorlan::getPrefsData("LangVersion", kit::kNone), stored ? currentVersionValue() : kit::kNone);
        QTEST(strLang, "lang");
        if (present().contains("program")) {
            // Stored as the reply's text without its surrounding white space.
            const QByteArray written = kit::readFile(programLanguageFile());
            QVERIFY(written.startsWith("<?xml"));
            QVERIFY(written.endsWith("</LANGUAGE_GROUP>"));
        }
        if (!stored)
            return;
        // Installed for this version: the next choice neither deletes nor fetches.
        m_origin.clear();
        s->messages.clear();
        // A second run with the version already stored must leave the files and ask nothing.
        modLanguages::createLanguageFiles();
        QCOMPARE(present(), QStringList(all_files()));
        QVERIFY(m_origin.paths().isEmpty());
        QVERIFY(s->messages.isEmpty());
    }

    void failedDownloadKeepsOldFile_data()
    {
        QTest::addColumn<QString>("plan");
        QTest::addColumn<bool>("written");
        QTest::newRow("200 with a language file") << "" << true;
        QTest::newRow("404 with a language file") << "101=404" << false;
        QTest::newRow("307 with a language file") << "101=307" << false;
        QTest::newRow("500 with a language file") << "101=500" << false;
        // A 200 without a language file counts as a failure, like the error statuses.
        QTest::newRow("200 without a language file") << "body101=plain" << false;
        QTest::newRow("no service") << "unreachable" << false;
        // Up to 100,000 lines and items of up to 4,000 characters are accepted. One more of either
        // is refused.
        QTest::newRow("100,000 lines") << "lines101=100000" << true;
        QTest::newRow("100,001 lines") << "lines101=100001" << false;
        QTest::newRow("an item of 4,000 characters") << "item101=4000" << true;
        QTest::newRow("an item of 4,001 characters") << "item101=4001" << false;
    }
    void failedDownloadKeepsOldFile()
    {
        QFETCH(QString, plan);
        QFETCH(bool, written);
        ScopedTestServices s;
        kit::makeStore(*s);
        useService(*s, plan);
        if (plan == "unreachable")
            s->translationUrl = "http://127.0.0.1:1/";
        QVERIFY(kit::writeFile(programLanguageFile(), kOld.toUtf8()));
        langVersion = "3.1";
        QCOMPARE(DownloadLanguageLocal(), written);
        const QByteArray now = kit::readFile(programLanguageFile());
        if (written)
            QVERIFY(now.startsWith("<?xml") && now.contains("<DOC>101</DOC>"));
        else
            QCOMPARE(now, kOld.toUtf8());
        // DownloadLanguageLocal reports failure only through its result, never through a message.
        QVERIFY(s->messages.isEmpty());
    }

    void updateSequence_data()
    {
        QTest::addColumn<bool>("helpPresent");
        QTest::addColumn<QString>("plan");
        QTest::addColumn<bool>("result");
        QTest::addColumn<QStringList>("requests");
        // With the help present only the program and shared files are updated, in that order.
        QTest::newRow("help present") << true << "" << true << QStringList{"101=2.0", "100=1.1"};
        // A missing help file is fetched first, at helpVersion.
        QTest::newRow("help missing") << false << "" << true << QStringList{"107=0.5", "101=2.0", "100=1.1"};
        // A failed help download still lets the other two run, but the result is false.
        QTest::newRow("help fails, the rest still runs") << false << "107=404" << false << QStringList{"107=0.5", "101=2.0", "100=1.1"};
        QTest::newRow("shared fails") << true << "100=500" << false << QStringList{"101=2.0", "100=1.1"};
    }
    void updateSequence()
    {
        QFETCH(bool, helpPresent);
        QFETCH(QString, plan);
        ScopedTestServices s;
        kit::makeStore(*s);
        useService(*s, plan);
        if (helpPresent)
            QVERIFY(kit::writeFile(helpFile(), kOld.toUtf8()));
        langVersion = "2.0";
        langVersionGlobal = "1.1";
        helpVersion = "0.5";
        QTEST(downloadLanguageFiles(), "result");
        QTEST(requested(), "requests");
        if (helpPresent)
            QCOMPARE(kit::readFile(helpFile()), kOld.toUtf8());
    }

    void newLangVersion_data()
    {
        QTest::addColumn<QString>("server"); // kNone: the service cannot be reached
        QTest::addColumn<QString>("local");
        QTest::addColumn<bool>("newer");
        QTest::newRow("newer major") << "3.0" << "2.5" << true;
        QTest::newRow("newer minor") << "2.6" << "2.5" << true;
        QTest::newRow("same") << "2.5" << "2.5" << false;
        QTest::newRow("older") << "2.4" << "2.5" << false;
        // Only the part after the dot is compared: 5 against 0 counts as newer although 2 is below
        // 3.
        QTest::newRow("minor counts alone") << "2.5" << "3.0" << true;
        // A version without a dot, on either side, never counts as newer.
        QTest::newRow("local without dot") << "2.5" << "0" << false;
        QTest::newRow("server minor not numeric") << "2.x" << "1.0" << false;
        QTest::newRow("server without dot") << "25" << "1.0" << false;
        QTest::newRow("no service") << kit::kNone << "1.0" << false;
    }
    void newLangVersion()
    {
        QFETCH(QString, server);
        QFETCH(QString, local);
        ScopedTestServices s;
        kit::makeStore(*s);
        useService(*s, "server=" + server);
        if (server == kit::kNone)
            s->translationUrl = "http://127.0.0.1:1/";
        langVersion = local;
        frmLangs* w = frmLangs::instance();
        QTEST(w->newLangVersion(), "newer");
        if (server != kit::kNone)
            QCOMPARE(m_origin.paths(), QStringList{"/svc/server=" + server + "/checkvers.asp?doc_id=101&vers=" + local});
        w->close();
    }

    void checkForUpdates_data()
    {
        QTest::addColumn<QString>("plan");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QString>("version");
        // The server's version equals the local one, so only the message is shown and nothing is
        // downloaded.
        QTest::newRow("no update") << "server=1.0" << QStringList{"No updates available."} << "1.0";
        QTest::newRow("updated") << "server=1.5,v101=1.5"
                                 << QStringList{"The language file has been updated with version 1.5."} << "1.5";
        // A failed update shows no message and keeps the old version.
        QTest::newRow("update fails") << "server=1.5,101=404" << QStringList{} << "1.0";
    }
    void checkForUpdates()
    {
        QFETCH(QString, plan);
        ScopedTestServices s;
        kit::makeStore(*s);
        useService(*s, plan);
        strLang = kit::kGerman;
        langVersion = "1.0";
        frmLangs* w = frmLangs::instance();
        // The updates button is hidden; its action is run directly.
        QVERIFY(!w->cmdUpdates->isVisible());
        w->cmdUpdates_Action();
        QTEST(s->messages, "messages");
        QTEST(langVersion, "version");
        w->close();
    }

    // A help file whose page would be too large is refused like a failed download: the
    // old file stays, and the work stops at the bound.
    void helpDownloadBounds_data()
    {
        QTest::addColumn<QString>("plan");
        QTest::addColumn<bool>("written");
        // Up to 1000 headings are accepted; 1001 is refused.
        QTest::newRow("1000 headings") << "h1107=1000" << true;
        QTest::newRow("1001 headings") << "h1107=1001" << false;
        // Also refused, and helpBuildCounts shows that building stopped at kMaxHelpSections rather
        // than reading all 800,000.
        QTest::newRow("many headings, 8 MB") << "h1107=800000" << false;
        QTest::newRow("100,001 lines") << "lines107=100001" << false;
    }
    void helpDownloadBounds()
    {
        QFETCH(QString, plan);
        QFETCH(bool, written);
        ScopedTestServices s;
        kit::makeStore(*s);
        useService(*s, plan);
        QVERIFY(kit::writeFile(helpFile(), kOld.toUtf8()));
        QCOMPARE(DownloadLanguageHelp(), written);
        QCOMPARE(kit::readFile(helpFile()) == kOld.toUtf8(), !written);
        // One request each time, refused or not.
        QCOMPARE(m_origin.paths().size(), 1);
        QVERIFY(helpBuildCounts().sections <= kMaxHelpSections);
        QVERIFY(s->messages.isEmpty());
    }

    void helpWindowAsks_data()
    {
        QTest::addColumn<bool>("answer");
        QTest::addColumn<QString>("plan");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<bool>("english"); // the shipped English help instead
        QTest::newRow("OK") << true << "" << true << false;
        QTest::newRow("Cancel") << false << "" << false << false;
        QTest::newRow("download fails") << true << "107=500" << false << false;
        // The refused download leaves no help file, so the shipped English help is shown, still
        // under the German caption.
        QTest::newRow("too many headings") << true << "h1107=5000" << false << true;
    }
    void helpWindowAsks()
    {
        QFETCH(bool, answer);
        QFETCH(QString, plan);
        QFETCH(bool, shown);
        QFETCH(bool, english);
        ScopedTestServices s;
        kit::makeStore(*s);
        useService(*s, plan);
        s->okCancelDefault = answer;
        strLang = kit::kGerman;
        // Only the caption is set in German, so a German title shows the caption was applied.
        aLangData = {"<FRMHELP_CAPTION>Hilfe</FRMHELP_CAPTION>"};
        // Creating the window shows the wait message and, on OK, makes the download.
        frmHelp* w = frmHelp::instance();
        QCOMPARE(s->messages, QStringList{"Please wait while the help file is downloaded.  You will only have to do this once."});
        QCOMPARE(m_origin.paths().size(), answer ? 1 : 0);
        QCOMPARE(QFile::exists(helpFile()), shown);
        QCOMPARE(w->windowTitle(), shown || english ? QString("Hilfe") : QString("Help"));
        QCOMPARE(w->HTMLViewer1->toPlainText().contains("Hilfe 107"), shown);
        QCOMPARE(w->HTMLViewer1->toPlainText().contains("Shipped English help"), english);
        // The page is shown from temphelp.html in the program folder, which exists while the
        // window shows and is removed on close.
        const QString temp = kit::programFolder(*s) + "/temphelp.html";
        QCOMPARE(QFile::exists(temp), shown || english);
        QVERIFY(w->close());
        QVERIFY(!QFile::exists(temp));
    }

    // Wrong proxy credentials during an install or an update: the first refused request
    // tells the user once and opens the connection settings; the others are not made.
    void wrongProxyCredentialsPromptOnce_data()
    {
        QTest::addColumn<bool>("update"); // the update sequence instead of an install
        QTest::newRow("install") << false;
        QTest::newRow("update") << true;
    }
    void wrongProxyCredentialsPromptOnce()
    {
        QFETCH(bool, update);
        ScopedTestServices s;
        kit::makeStore(*s);
        useService(*s, "");
        // Proxy prefs with authentication on and a wrong password for the loopback proxy.
        for (const auto& [key, value] : {std::pair{"iProxy", "3"}, {"sProxyServer", "127.0.0.1"},
                                         {"bProxyAuth", "True"}, {"sProxyUser", "kid"}, {"sProxyPass", "wrong"}})
            modQuorlan::savePrefsData(key, value);
        modQuorlan::savePrefsData("iProxyPort", QString::number(m_proxy.port));
        s->network = true;
        s->okCancelDefault = true;
        strLang = kit::kGerman;
        // Each time the settings window is opened it shows anew: the message before it hides it.
        struct ShowCounter : QObject {
            // Counts Show events of frmProxy windows only.
            int shown = 0;
            bool eventFilter(QObject* watched, QEvent* event) override
            {
                if (event->type() == QEvent::Show && qobject_cast<frmProxy*>(watched))
                    ++shown;
                // Returning false lets every event go on as usual.
                return false;
            }
        } windows;
        qApp->installEventFilter(&windows);
        // Hides the settings window at each message, so a later open shows it again and counts.
        s->onMessage = [](const QString&) {
            if (frmProxy* w = frmProxy::existing())
                w->hide();
        };
        if (update)
            QVERIFY(!downloadLanguageFiles());
        else
            modLanguages::createLanguageFiles();
        const QString told = getCaption("MSG_CONNECTION03");
        // The install asks first and then tells of the refusal once. The update tells only.
        QCOMPARE(s->messages, update ? QStringList{told} : (QStringList{kAsk, told}));
        QCOMPARE(windows.shown, 1);
        frmProxy* settings = frmProxy::existing();
        QVERIFY(settings && settings->isVisible());
        // The refused request never passed the proxy, and no further document was requested.
        QVERIFY(m_origin.paths().isEmpty());
        QVERIFY(present().isEmpty());
        // The failed install falls back to English; the failed update keeps German.
        QCOMPARE(strLang, update ? kit::kGerman : kit::kEnglish);
        settings->close();

        // The next action tells the user again.
        s->messages.clear();
        // A later action makes its own first request, so the user is told again and the window
        // shows a second time.
        QVERIFY(!DownloadLanguageLocal());
        QCOMPARE(s->messages, QStringList{told});
        QCOMPARE(windows.shown, 2);
        // Removed before the counter, which lives on the stack, goes out of scope.
        qApp->removeEventFilter(&windows);
        frmProxy::existing()->close();
    }

private:
    // The full set present() reports when all three files exist.
    static QStringList all_files() { return {"shared", "program", "help"}; }
};

QTEST_MAIN(TestDownloads)
#include "tst_downloads.moc"
