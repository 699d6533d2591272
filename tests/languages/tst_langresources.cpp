// Everything that installs language texts from the resources folder. Text items are read
// once per process, so this executable fixes its resource texts ("Localization" and
// "LocalizationGlobal", no "HelpEN") once, before anything reads them; the tests that
// need other resource situations live in their own executables.
#include "LangTestKit.h"

#include "app/modQuorlan.h"
#include "languages/frmHelp.h"

using namespace modLanguages;
using namespace kit;

namespace {
// Marker that state() returns when a file's bytes equal either resource text exactly.
const QString kRes = "<resource>";
// Contents a row writes into a file beforehand, so a file left alone still reads back as this
// marker.
const QString kOld = "old";

// Two German groups make ListLangs list German twice; the first has no help item, so help must
// come from the second. The English help item spans two lines, giving "Go\non" in the page, and
// the French group has no help item at all.
const QString kLocalization = kit::file(
    "1.20",
    kit::group("en", "English - English", "Human",
               {"<FRMHELP_CAPTION>Help</FRMHELP_CAPTION>", "<APP_HELP_HTML>Hello<h1>Start</h1>Go", "on</APP_HELP_HTML>"})
        // The first German group has no help item; the second one supplies it.
        + kit::group("de", kGerman, "Computer",
                     {"<FRMHELP_CAPTION>Hilfe</FRMHELP_CAPTION>", "<MSG_MUTE>Stumm</MSG_MUTE>"})
        + kit::group("de", kGerman, "", {"<APP_HELP_HTML>Hallo<h1>Anfang</h1>[ProgramName]</APP_HELP_HTML>"})
        + kit::group("fr", "French - Français", "Human", {"<MSG_MUTE>Muet</MSG_MUTE>"}));
// Its MSG_MUTE differs from the program file's, so installedFilesLoad can tell which file wins;
// MSG_PROXY02 exists only here.
const QString kGlobal = kit::file("3.1", kit::group("de", kGerman, "", {"<MSG_PROXY02>Kein Proxy</MSG_PROXY02>",
                                                                         "<MSG_MUTE>Leise</MSG_MUTE>"}));

// Joins major and minor with no dot: a major of 4 and a minor of 2 give "42", which is why the
// dotted "0.0" row never matches.
QString versionValue()
{
    return QString::number(TINTABEL_VERSION_MAJOR) + QString::number(TINTABEL_VERSION_MINOR);
}

// Reduces a file to one comparable word: kNone when absent, kRes when it holds a resource text,
// else its own contents, which is kOld for files a row wrote.
QString state(const QString& path)
{
    if (!QFile::exists(path))
        return kNone;
    const QByteArray bytes = kit::readFile(path);
    if (bytes == kLocalization.toUtf8() || bytes == kGlobal.toUtf8())
        return kRes;
    return QString::fromUtf8(bytes);
}
} // namespace

class TestLangResources : public QObject {
    Q_OBJECT
    kit::TextResourceFixture m_resources;

private slots:
    // Installed before anything reads text items, since they are read once per process; this
    // process has no HelpEN text.
    void initTestCase()
    {
        m_resources.install({{"Localization", kLocalization.toUtf8()}, {"LocalizationGlobal", kGlobal.toUtf8()}});
    }
    void init() { kit::start(); }
    void cleanupTestCase() { resetProgramState(); }

    void listLangsRewritesTheProgramFile()
    {
        ScopedTestServices s;
        QDir().mkpath(kit::programFolder(*s));
        // A stale program file must be replaced, not read: afterwards it holds exactly the
        // resource text, names come in file order with the duplicate German kept, and no shared
        // file is made.
        QVERIFY(kit::writeFile(programLanguageFile(), kit::file("9", kit::group("xx", "Stale", "", {})).toUtf8()));
        QCOMPARE(ListLangs(), (QStringList{"English - English", kGerman, kGerman, "French - Français"}));
        QCOMPARE(kit::readFile(programLanguageFile()), kLocalization.toUtf8());
        QVERIFY(!QFile::exists(sharedLanguageFile()));
    }

    void createLanguageFiles_data()
    {
        QTest::addColumn<QString>("stored"); // "LangVersion"; kNone: absent
        // Order is shared, program, help, matching the files list below.
        QTest::addColumn<QStringList>("before"); // shared, program, help: kOld or kNone
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<QString>("storedAfter");
        const QString v = versionValue();
        // In every row the help file ends absent; only the row with the current version and all
        // three files present leaves them untouched.
        QTest::newRow("first choice") << kNone << QStringList{kNone, kNone, kNone} << QStringList{kRes, kRes, kNone}
                                      << v;
        QTest::newRow("stale version deletes all first") << "9" << QStringList{kOld, kOld, kOld}
                                                         << QStringList{kRes, kRes, kNone} << v;
        QTest::newRow("absent version, only help") << kNone << QStringList{kNone, kNone, kOld}
                                                   << QStringList{kRes, kRes, kNone} << v;
        QTest::newRow("dotted default never matches") << "0.0" << QStringList{kOld, kOld, kOld}
                                                      << QStringList{kRes, kRes, kNone} << v;
        QTest::newRow("current, all three present") << v << QStringList{kOld, kOld, kOld}
                                                    << QStringList{kOld, kOld, kOld} << v;
        QTest::newRow("current, help missing") << v << QStringList{kOld, kOld, kNone}
                                               << QStringList{kRes, kRes, kNone} << v;
    }
    void createLanguageFiles()
    {
        QFETCH(QString, stored);
        QFETCH(QStringList, before);
        QFETCH(QStringList, after);
        ScopedTestServices s;
        kit::makeStore(*s, stored);
        const QStringList files{sharedLanguageFile(), programLanguageFile(), helpFile()};
        // Only kOld entries are written; kNone entries stay absent.
        for (int i = 0; i < 3; ++i)
            if (before[i] == kOld)
                QVERIFY(kit::writeFile(files[i], kOld.toUtf8()));

        modLanguages::createLanguageFiles();
        QCOMPARE((QStringList{state(files[0]), state(files[1]), state(files[2])}), after);
        // An absent key reads as kNone through the default argument.
        QTEST(modQuorlan::getPrefsData("LangVersion", kNone), "storedAfter");
        QVERIFY(s->messages.isEmpty());
    }

    void installedFilesLoad()
    {
        ScopedTestServices s;
        kit::makeStore(*s);
        modLanguages::createLanguageFiles();
        LoadLang(kGerman);
        QCOMPARE(langVersion, QString("1.20"));
        QCOMPARE(langVersionGlobal, QString("3.1"));
        QCOMPARE(strLangShort, QString("de"));
        QCOMPARE(langTransSource, QString("Computer"));
        // MSG_MUTE is in both files and the program file's text is returned.
        QCOMPARE(getCaption("MSG_MUTE"), QString("Stumm")); // the program file wins
        QCOMPARE(getCaption("MSG_PROXY02"), QString("Kein Proxy"));
    }

    void loadHelpLocalNew_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("page");
        QTest::newRow("english, help over two lines")
            << "English - English"
            << kHead + kToc + "<a href='#Start'>Start</a><BR>" + "Hello<a name='Start'></a><h1>Start</h1>Go\non" + kEnd;
        const QString german = kHead + kToc + "<a href='#Anfang'>Anfang</a><BR>"
            + "Hallo<a name='Anfang'></a><h1>Anfang</h1>Tintabel" + kEnd;
        QTest::newRow("group without help passed over") << kGerman << german;
        QTest::newRow("star and case") << "*gerMAN - DEUTSCH" << german;
        // A group with no help item still yields the head, contents heading and end, unlike an
        // unknown name, which yields an empty string.
        QTest::newRow("no help item anywhere") << "French - Français" << kHead + kToc + kEnd;
        QTest::newRow("no such group") << "Welsh - Cymru" << "";
    }
    void loadHelpLocalNew()
    {
        QFETCH(QString, name);
        ScopedTestServices s;
        QDir().mkpath(kit::programFolder(*s));
        // The junk program file is rewritten from the resource text before help is read, and
        // helpVersion then holds that file's version.
        QVERIFY(kit::writeFile(programLanguageFile(), "junk"));
        strHelpFile = "PREVIOUS";
        LoadHelpLocalNew(name);
        QTEST(strHelpFile, "page");
        QCOMPARE(helpVersion, QString("1.20"));
        QCOMPARE(kit::readFile(programLanguageFile()), kLocalization.toUtf8());
    }

    void helpWindowUsesTheResourceText()
    {
        ScopedTestServices s;
        kit::makeStore(*s);
        modLanguages::createLanguageFiles();
        LoadLang(kGerman);
        // The help file is written only to show it is never read or changed: the window takes its
        // page from the installed German text.
        QVERIFY(kit::writeFile(helpFile(), "not used"));
        strLang = kGerman;
        frmHelp* w = frmHelp::instance();
        QCOMPARE(w->windowTitle(), QString("Hilfe"));
        QVERIFY(strHelpFile.contains("<h1>Anfang</h1>Tintabel"));
        QVERIFY(w->HTMLViewer1->toPlainText().contains("Hallo"));
        QCOMPARE(kit::readFile(helpFile()), QByteArray("not used"));
        const QString temp = kit::programFolder(*s) + "/temphelp.html";
        // The temporary page holds exactly the built page and is removed when the window closes.
        QCOMPARE(kit::readFile(temp), strHelpFile.toUtf8());
        w->close();
        QVERIFY(!QFile::exists(temp));
    }
};

QTEST_MAIN(TestLangResources)
#include "tst_langresources.moc"
