// The cutting rules, the language list and the loading of a language, with an empty
// resources folder for the whole process (text items are read once per process, so
// the tests that need resource texts live in tst_langresources).
#include "CollidingKeys.h"
#include "LangTestKit.h"

#include "app/modQuorlan.h"
#include "languages/LanguageFile.h"

#include <optional>

using namespace modLanguages;
using namespace kit;
using Opt = std::optional<QString>;
// Registers std::optional<QString> with Qt's meta-type system so it can be held in a QVariant. The
// data tables below still carry plain QStrings and map an absent result through shown.
Q_DECLARE_METATYPE(Opt)

namespace {
// Turns an optional result into a string that QCOMPARE can check: an empty optional becomes kNone,
// so a table row writes kNone where the function under test is expected to find nothing.
QString shown(const Opt& v)
{
    return v ? *v : kNone;
}
// Upper-case version tag pair with %1 between the tags, so kVer.arg("1.00") puts 1.00 inside it
// and the rows vary only the value.
const QString kVer = QStringLiteral("<LOCALIZATION_FILE_VERSION>%1</LOCALIZATION_FILE_VERSION>");
} // namespace

// Covers the text-cutting functions in languageFile, then ListLangs, LoadLang, getCaption,
// createLanguageFiles and googleLangString against files written into the program folder.
class TestLanguageFiles : public QObject {
    Q_OBJECT
    kit::TextResourceFixture m_resources;

private slots:
    // Installs an empty resource set before any test runs, so every test in this process sees the
    // same resource state.
    void initTestCase() { m_resources.install({}); }
    // Runs before every test function and before each of its data rows, so every row starts from
    // kit::start rather than from the previous row's leftovers.
    void init() { kit::start(); }
    void cleanupTestCase() { resetProgramState(); }

    // The value is found with tags matched without regard to case, even when the opening and
    // closing tags differ in case. Blanks inside are kept. A '>' inside the value ends it, so 3>x
    // yields 3. Only the first tag pair counts. A missing closing tag, or no tag at all, gives no
    // value.
    void version_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain") << kVer.arg("1.00") << "1.00";
        QTest::newRow("lower-case tags")
            << "<localization_file_version>2.5</Localization_File_Version>" << "2.5";
        QTest::newRow("blanks kept") << kVer.arg(" 1.5 ") << " 1.5 ";
        QTest::newRow("ends at >") << kVer.arg("3>x") << "3";
        QTest::newRow("first tag counts") << kVer.arg("1") + "\n" + kVer.arg("2") << "1";
        QTest::newRow("no closing tag") << "<LOCALIZATION_FILE_VERSION>1.00" << kNone;
        QTest::newRow("no tag") << "<DESCRIPTION>x</DESCRIPTION>" << kNone;
        QTest::newRow("single blank") << " " << kNone;
    }
    void version()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        // Goes through shown so that an absent result compares equal to a kNone row.
        QCOMPARE(shown(languageFile::version(text)), expected);
    }

    // The code is read after xml:lang=, matched in any case. A double quote is dropped on each
    // side, single quotes are kept, and a blank before '>' stays in the result. Without the
    // attribute the result is empty. The last three rows pin a 99-character window that starts at
    // xml:lang=. With no quote, that is 9 attribute characters plus 90 x's. With a double quote it
    // is 10 plus 89. In the last row the '>' is the 99th character, so it still ends the value
    // after 88 x's.
    void languageCode_data()
    {
        QTest::addColumn<QString>("groupText");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain") << "<LANGUAGE_GROUP xml:lang=\"de\">\n<LANGUAGE_NAME>" << "de";
        QTest::newRow("mixed case attribute") << "<LANGUAGE_GROUP XML:Lang=\"pt-BR\">" << "pt-BR";
        QTest::newRow("blank before >") << "<LANGUAGE_GROUP xml:lang=\"de\" >" << "de ";
        QTest::newRow("single quotes stay") << "<LANGUAGE_GROUP xml:lang='fr'>" << "'fr'";
        QTest::newRow("no attribute") << "<LANGUAGE_GROUP>" << "";
        QTest::newRow("99 characters, no quote") << "<LANGUAGE_GROUP xml:lang=" + QString(120, 'x') << QString(90, 'x');
        QTest::newRow("99 characters, quote") << "<LANGUAGE_GROUP xml:lang=\"" + QString(120, 'x') + "\">"
                                              << QString(89, 'x');
        QTest::newRow("> just inside") << "xml:lang=\"" + QString(88, 'x') + ">" << QString(88, 'x');
    }
    void languageCode()
    {
        QFETCH(QString, groupText);
        QFETCH(QString, expected);
        // languageCode returns a plain string rather than an optional, so a missing attribute is
        // compared as "".
        QCOMPARE(languageFile::languageCode(groupText), expected);
    }

    // kit::group takes a code, a name, a source and item lines, as the loadLang rows show. The
    // name is compared without regard to case, and the first matching group wins, so the first
    // Alpha group yields M1 and never M3. A group runs to the next closing tag: an unclosed group
    // swallows the group after it, so Gamma is then found holding M6 and Delta is lost. An
    // unclosed last group is not found. A group with no name tag never matches, not even the empty
    // name, while a group whose name is empty does.
    void findGroup_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("marker");
        const QString three = kit::group("a", "Alpha", "", {"<M1>1</M1>"}) + kit::group("b", "Beta", "", {"<M2>2</M2>"})
            + kit::group("a", "Alpha", "", {"<M3>3</M3>"});
        QTest::newRow("first wins") << three << "Alpha" << "<M1>";
        QTest::newRow("case ignored") << three << "bETA" << "<M2>";
        QTest::newRow("absent") << three << "Gamma" << kNone;
        QTest::newRow("lower-case tags")
            << "<language_group xml:lang=\"de\"><language_name>Deutsch</language_name><M4>4</M4></language_group>"
            << "DEUTSCH" << "<M4>";
        // Gamma's group has no closing tag, so where it ends depends on what follows it in each
        // row.
        const QString open = "<LANGUAGE_GROUP xml:lang=\"c\">\n<LANGUAGE_NAME>Gamma</LANGUAGE_NAME>\n<M5>5</M5>\n";
        QTest::newRow("unclosed last group") << three + open << "Gamma" << kNone;
        QTest::newRow("groups before an unclosed one") << three + open << "Beta" << "<M2>";
        QTest::newRow("unclosed group takes the next close")
            << kit::group("a", "Alpha", "", {}) + open + kit::group("d", "Delta", "", {"<M6>6</M6>"}) << "Gamma"
            << "<M6>";
        QTest::newRow("swallowed group is lost")
            << kit::group("a", "Alpha", "", {}) + open + kit::group("d", "Delta", "", {"<M6>6</M6>"}) << "Delta"
            << kNone;
        QTest::newRow("no name tag matches nothing")
            << "<LANGUAGE_GROUP xml:lang=\"x\"><M7>7</M7></LANGUAGE_GROUP>" << "" << kNone;
        QTest::newRow("empty name matches empty") << kit::group("x", "", "", {"<M8>8</M8>"}) << "" << "<M8>";
        QTest::newRow("single blank") << " " << "" << kNone;
    }
    void findGroup()
    {
        QFETCH(QString, text);
        QFETCH(QString, name);
        QFETCH(QString, marker);
        // The group text is expected to start at its opening tag and to stop before its closing
        // tag, which the last two checks confirm for every row that finds a group.
        const Opt group = languageFile::findGroup(text, name);
        if (marker == kNone) {
            QVERIFY(!group);
            return;
        }
        QVERIFY(group);
        QVERIFY2(group->contains(marker), qPrintable(*group));
        QVERIFY(group->startsWith("<LANGUAGE_GROUP", Qt::CaseInsensitive));
        QVERIFY(!group->contains("</LANGUAGE_GROUP>", Qt::CaseInsensitive));
    }

    // Names come back in file order. An empty name and a missing name tag both give "". A trailing
    // group without a closing tag is left out, and a file with no groups gives an empty list.
    void groupNames_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("file order") << kit::group("b", "B", "", {}) + kit::group("a", "A", "", {})
                                    << QStringList{"B", "A"};
        QTest::newRow("empty and missing names")
            << kit::group("a", "A", "", {}) + kit::group("e", "", "", {}) + "<LANGUAGE_GROUP></LANGUAGE_GROUP>"
            << QStringList{"A", "", ""};
        QTest::newRow("unclosed last left out")
            << kit::group("a", "A", "", {}) + "<LANGUAGE_GROUP><LANGUAGE_NAME>Z</LANGUAGE_NAME>" << QStringList{"A"};
        QTest::newRow("no groups") << kit::file("1.0", "") << QStringList();
        QTest::newRow("single blank") << " " << QStringList();
    }
    void groupNames()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, expected);
        QCOMPARE(languageFile::groupNames(text), expected);
    }

    // The tag value is returned as written, with tags matched in any case. An empty value is
    // present but empty, while a missing closing tag or a missing tag means no value.
    void translationSource_data()
    {
        QTest::addColumn<QString>("groupText");
        QTest::addColumn<QString>("expected");
        QTest::newRow("computer") << "<TRANSLATION_SOURCE>Computer</TRANSLATION_SOURCE>" << "Computer";
        QTest::newRow("lower-case tags") << "<translation_source>human</translation_source>" << "human";
        QTest::newRow("empty value") << "<TRANSLATION_SOURCE></TRANSLATION_SOURCE>" << "";
        QTest::newRow("no closing tag") << "<TRANSLATION_SOURCE>Human" << kNone;
        QTest::newRow("absent") << "<TRANSLATION_ITEMS></TRANSLATION_ITEMS>" << kNone;
    }
    void translationSource()
    {
        QFETCH(QString, groupText);
        QFETCH(QString, expected);
        QCOMPARE(shown(languageFile::translationSource(groupText)), expected);
    }

    // Returns the inside of the first TRANSLATION_ITEMS block, line ends included. Unlike
    // translationSource, the result is a plain string, so an unclosed or absent block gives "".
    void items_data()
    {
        QTest::addColumn<QString>("groupText");
        QTest::addColumn<QString>("expected");
        QTest::newRow("line ends belong")
            << "<TRANSLATION_ITEMS>\n<AB>x</AB>\n</TRANSLATION_ITEMS>" << "\n<AB>x</AB>\n";
        QTest::newRow("lower-case tags") << "<translation_items><AB>x</AB></Translation_Items>" << "<AB>x</AB>";
        QTest::newRow("first block") << "<TRANSLATION_ITEMS>1</TRANSLATION_ITEMS><TRANSLATION_ITEMS>2</TRANSLATION_ITEMS>"
                                     << "1";
        QTest::newRow("no closing tag") << "<TRANSLATION_ITEMS>\n<AB>x</AB>" << "";
        QTest::newRow("absent") << "<LANGUAGE_NAME>A</LANGUAGE_NAME>" << "";
    }
    void items()
    {
        QFETCH(QString, groupText);
        QFETCH(QString, expected);
        QCOMPARE(languageFile::items(groupText), expected);
    }

    // The key must have at least two characters, so a one-letter key finds nothing. The key is
    // matched whole and without regard to case, so ABC does not match AB. A leading tab and a
    // trailing carriage return are allowed around the tags, and blanks inside the value are kept.
    // A missing closing tag gives an empty value, while an empty line gives none.
    void itemText_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");
        QTest::newRow("two-char key") << "<AB>x</AB>" << "AB" << "x";
        QTest::newRow("one-char key") << "<A>x</A>" << "A" << kNone;
        QTest::newRow("case ignored") << "<Ab>x</aB>" << "ab" << "x";
        QTest::newRow("longer key") << "<ABC>x</ABC>" << "AB" << kNone;
        QTest::newRow("tab and cr") << "\t<AB> y </AB>\r" << "AB" << " y ";
        QTest::newRow("no closing tag") << "<AB>x" << "AB" << "";
        QTest::newRow("empty line") << "" << "AB" << kNone;
    }
    void itemText()
    {
        QFETCH(QString, line);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        QCOMPARE(shown(languageFile::itemText(line, key)), expected);
    }

    // Only the first '*' is removed, wherever it stands: Ger*man* becomes German*, and **A becomes
    // *A.
    void withoutFirstStar_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");
        QTest::newRow("leading") << "*German - Deutsch" << "German - Deutsch";
        QTest::newRow("only the first") << "Ger*man*" << "German*";
        QTest::newRow("two in a row") << "**A" << "*A";
        QTest::newRow("none") << "A" << "A";
    }
    void withoutFirstStar()
    {
        QFETCH(QString, name);
        QFETCH(QString, expected);
        QCOMPARE(languageFile::withoutFirstStar(name), expected);
    }

    // The program folder exists but holds no language file, so ListLangs must use its built-in
    // list. That list has 56 names, with English first and Yiddish last, and index 11 is checked
    // as one fixed point in between.
    void builtInNamesWithoutFile()
    {
        ScopedTestServices s;
        const QStringList names = ListLangs();
        QCOMPARE(names.size(), 56);
        QCOMPARE(names.first(), QString("English - English"));
        QCOMPARE(names[11], QString::fromUtf8("Chinese (Traditional) - 中文（繁體）"));
        QCOMPARE(names.last(), QString::fromUtf8("Yiddish - ייִדיש"));
        QVERIFY(QFileInfo(kit::programFolder(*s)).isDir());
        QVERIFY(!QFile::exists(programLanguageFile()));
    }

    // Group names come back in order, except that a run of empty names between two non-empty ones
    // loses one entry. For example, {A,"",B} becomes {A,B} and {A,"","",B} becomes {A,"",B}. An
    // empty name at the start or at the end is kept.
    void listFromFile_data()
    {
        QTest::addColumn<QStringList>("groupNames");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("two") << QStringList{"English - English", "German - Deutsch"}
                             << QStringList{"English - English", "German - Deutsch"};
        QTest::newRow("empty between") << QStringList{"A", "", "B"} << QStringList{"A", "B"};
        QTest::newRow("two empty between") << QStringList{"A", "", "", "B"} << QStringList{"A", "", "B"};
        QTest::newRow("empty first") << QStringList{"", "A"} << QStringList{"", "A"};
        QTest::newRow("empty last") << QStringList{"A", ""} << QStringList{"A", ""};
        QTest::newRow("no groups") << QStringList() << QStringList();
    }
    void listFromFile()
    {
        QFETCH(QStringList, groupNames);
        QFETCH(QStringList, expected);
        ScopedTestServices s;
        QString groups;
        // Each name becomes a group with code xx, source Human and one item, so only the names
        // differ between rows.
        for (const QString& name : groupNames)
            groups += kit::group("xx", name, "Human", {"<FRMX_A>a</FRMX_A>"});
        QDir().mkpath(kit::programFolder(*s));
        const QByteArray bytes = kit::file("1.0", groups).toUtf8();
        QVERIFY(kit::writeFile(programLanguageFile(), bytes));
        // The byte-for-byte check after this shows that listing the languages leaves the file as
        // written.
        QCOMPARE(ListLangs(), expected);
        // Without a resource text the file is only read.
        QCOMPARE(kit::readFile(programLanguageFile()), bytes);
    }

    // Version comes from the program file and versionGlobal from the shared file. Code and source
    // come only from the program file's group. Each test row writes "9", "xx", "Earlier" or OLD
    // beforehand, so an expected value equal to one of these means LoadLang left that field alone.
    void loadLang_data()
    {
        QTest::addColumn<QString>("program"); // kNone: no file
        QTest::addColumn<QString>("shared");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("versionGlobal");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("source");
        const QString p = "<FRMX_P>p</FRMX_P>", q = "<FRMX_S>s</FRMX_S>";
        const QString de = "German - Deutsch";
        const QString progDe = kit::file("1.5", kit::group("fr", "French - Français", "Human", {"<FRMX_F>f</FRMX_F>"})
                                                     + kit::group("de", de, "Computer", {p}));
        const QString progFr = kit::file("1.5", kit::group("fr", "French - Français", "Human", {"<FRMX_F>f</FRMX_F>"}));
        const QString sharedDe = kit::file("2.0", kit::group("de", de, "Human", {q}));
        const QString sharedFr = kit::file("2.0", kit::group("fr", "French - Français", "", {q}));
        const QStringList old{"OLD"};
        // aLangData holds the program group's item lines followed by the shared group's, with the
        // blank lines the kit's layout leaves around them.
        QTest::newRow("both files") << progDe << sharedDe << de << QStringList{"", p, "", "", q, ""} << "1.5" << "2.0"
                                    << "de" << "Computer";
        QTest::newRow("program group only") << progDe << sharedFr << de << QStringList{"", p, "", ""} << "1.5"
                                            << "2.0" << "de" << "Computer";
        // When the program file lacks the group, the shared lines alone are loaded. The code is
        // emptied and the source keeps its earlier value, while the program file's version is
        // still read.
        QTest::newRow("shared group only") << progFr << sharedDe << de << QStringList{"", "", q, ""} << "1.5" << "2.0"
                                           << "" << "Earlier";
        // When neither file has the group, the old lines stay, but both versions are still taken
        // from the files and the code is still emptied.
        QTest::newRow("neither keeps lines") << progFr << sharedFr << de << old << "1.5" << "2.0" << "" << "Earlier";
        // The leading star is dropped and case is ignored, so *gERMAN - deutsch finds the German
        // group. With no shared file, versionGlobal keeps 9.
        QTest::newRow("star and case") << progDe << kNone << "*gERMAN - deutsch" << QStringList{"", p, "", ""}
                                       << "1.5" << "9" << "de" << "Computer";
        // Only the first star is removed, so the trailing one remains and no group matches.
        QTest::newRow("second star stays") << progDe << kNone << "*German - Deutsch*" << old << "1.5" << "9" << ""
                                           << "Earlier";
        // Without a program file nothing changes, not even the code, although the shared file has
        // the group.
        QTest::newRow("no program file") << kNone << sharedDe << de << old << "9" << "9" << "xx" << "Earlier";
        // Removing the closing version tag leaves version at 9, while the group is still loaded.
        QTest::newRow("unclosed version kept")
            << QString(progDe).replace("</LOCALIZATION_FILE_VERSION>", "") << kNone << de
            << QStringList{"", p, "", ""} << "9" << "9" << "de" << "Computer";
        // An empty source tag keeps the earlier source, and a lower-case source is stored
        // unchanged.
        QTest::newRow("no source keeps it") << kit::file("1.5", kit::group("de", de, "", {p})) << kNone << de
                                            << QStringList{"", p, "", ""} << "1.5" << "9" << "de" << "Earlier";
        QTest::newRow("source as written") << kit::file("1.5", kit::group("de", de, "computer", {p})) << kNone << de
                                           << QStringList{"", p, "", ""} << "1.5" << "9" << "de" << "computer";
        // A file of one blank has no group and no version tag: only the code is emptied.
        QTest::newRow("single blank") << " " << kNone << de << old << "9" << "9" << "" << "Earlier";
    }
    void loadLang()
    {
        QFETCH(QString, program);
        QFETCH(QString, shared);
        QFETCH(QString, name);
        QFETCH(QStringList, lines);
        ScopedTestServices s;
        QDir().mkpath(kit::programFolder(*s));
        if (program != kNone)
            QVERIFY(kit::writeFile(programLanguageFile(), program.toUtf8()));
        if (shared != kNone)
            QVERIFY(kit::writeFile(sharedLanguageFile(), shared.toUtf8()));
        // Presets every field that LoadLang may write, so each QTEST can tell whether the field
        // was overwritten or kept.
        aLangData = QStringList{"OLD"};
        langVersion = langVersionGlobal = "9";
        strLangShort = "xx";
        langTransSource = "Earlier";

        LoadLang(name);
        QCOMPARE(aLangData, lines);
        QTEST(langVersion, "version");
        QTEST(langVersionGlobal, "versionGlobal");
        QTEST(strLangShort, "code");
        QTEST(langTransSource, "source");
    }

    // Both files define MSG_MUTE, and the program file's value wins because its lines come first.
    // A key only in the shared file is still found. MSG_BUCKET, which is in neither file, gives
    // the built-in text.
    void loadedTextsReachTheLookup()
    {
        ScopedTestServices s;
        QDir().mkpath(kit::programFolder(*s));
        const QString de = "German - Deutsch";
        QVERIFY(kit::writeFile(programLanguageFile(),
                               kit::file("1", kit::group("de", de, "", {"<MSG_MUTE>Stumm</MSG_MUTE>"})).toUtf8()));
        QVERIFY(kit::writeFile(sharedLanguageFile(),
                               kit::file("1", kit::group("de", de, "", {"<MSG_MUTE>Leise</MSG_MUTE>",
                                                                          "<MSG_PROXY02>Kein Proxy</MSG_PROXY02>"}))
                                   .toUtf8()));
        LoadLang(de);
        QCOMPARE(getCaption("MSG_MUTE"), QString("Stumm"));
        QCOMPARE(getCaption("MSG_PROXY02"), QString("Kein Proxy"));
        QCOMPARE(getCaption("MSG_BUCKET"), QString("Bucket"));
    }

    // A language file of many lines is indexed once when it is loaded; each lookup then
    // compares the key with about one line, wherever the item stands in the file.
    void manyLinesLookedUpByKey_data()
    {
        QTest::addColumn<int>("lines");
        QTest::newRow("shipped size") << 600;
        QTest::newRow("the most lines a file may have") << 99980;
    }
    // The keys are K followed by i in base 36. MSG_MUTE appears twice, once in lower case, and the
    // first occurrence wins. A non-ASCII key checks that matching without regard to case also
    // covers letters such as ä and Ü.
    void manyLinesLookedUpByKey()
    {
        QFETCH(int, lines);
        ScopedTestServices s;
        QDir().mkpath(kit::programFolder(*s));
        const QString de = "German - Deutsch";
        QStringList items;
        // Reserves room for the generated lines plus the three items appended after them.
        items.reserve(lines + 3);
        for (int i = 0; i < lines; ++i)
            items << QString("<K%1>x</K%1>").arg(i, 0, 36);
        // At the end, where a walk from the top finds them last; the first of a key wins,
        // whatever its letter case.
        items << "<MSG_MUTE>Stumm</MSG_MUTE>" << "<msg_mute>Leise</msg_mute>" << "<FRMÄ_Ü>Groß</FRMÄ_Ü>";
        QVERIFY(kit::writeFile(programLanguageFile(), kit::file("1", kit::group("de", de, "", items)).toUtf8()));
        const CaptionCounts before = captionCounts();
        LoadLang(de);
        // Loading builds the index exactly once.
        QCOMPARE(captionCounts().indexBuilds, before.indexBuilds + 1);

        const qint64 compared = captionCounts().linesCompared;
        QCOMPARE(getCaption("msg_Mute"), QString("Stumm"));
        QCOMPARE(getCaption("frmä_ü"), QString("Groß"));
        // Half of 600 is 300, and 300 in base 36 is 8·36+12, so the key is K8c. The stored x comes
        // back as X because the caption's first letter is upper-cased.
        QCOMPARE(getCaption(QString("K%1").arg(lines / 2, 0, 36)), QString("X"));
        QCOMPARE(getCaption("MSG_BUCKET"), QString("Bucket"));
        // 113 lookups of keys that are in no file, so that misses are counted too.
        for (int i = 0; i < 113; ++i)
            getCaption(QString("FRMMAIN_control%1").arg(i));
        // Across all 117 lookups at most 4 lines are compared, which a walk through the whole file
        // could not stay under.
        QVERIFY2(captionCounts().linesCompared - compared <= 4, qPrintable(QString::number(captionCounts().linesCompared - compared)));
        // None of the lookups above triggered another index build.
        QCOMPARE(captionCounts().indexBuilds, before.indexBuilds + 1);

        // Lines set by other means are indexed again at the next lookup.
        aLangData = QStringList{"<MSG_MUTE>Ruhe</MSG_MUTE>"};
        // Assigning aLangData directly triggers a rebuild at this lookup. After the prepend, the
        // new first line wins, and after clear the lookup falls back to the built-in Mute.
        QCOMPARE(getCaption("MSG_MUTE"), QString("Ruhe"));
        aLangData.prepend("<MSG_MUTE>Still</MSG_MUTE>");
        QCOMPARE(getCaption("MSG_MUTE"), QString("Still"));
        aLangData.clear();
        QCOMPARE(getCaption("MSG_MUTE"), QString("Mute"));
    }

    // An installed file keeps a download's bounds: more lines or bytes than a download may
    // have and it is not read at all; an item longer than an item may be is cut.
    void installedFileBounds_data()
    {
        // Every row also has one long MSG_MUTE item at the top of the group.
        QTest::addColumn<int>("items");      // of the form <Kn>x</Kn>, after the long item
        QTest::addColumn<QString>("text");   // of the long item
        QTest::addColumn<QString>("shown");  // its caption; kNone: the file is not read
        const QString x4000(4000, 'x');
        // The caption upper-cases its first letter, so 4,000 x's come back as X followed by 3,999
        // x's, unchanged in length.
        QTest::newRow("item of 4,000 characters") << 0 << x4000 << x4000.mid(0, 1).toUpper() + x4000.mid(1);
        // Cut to 4,000 characters, so the trailing y is lost.
        QTest::newRow("item of 4,001 characters") << 0 << x4000 + "y" << "X" + x4000.mid(1);
        // Three million characters are cut to 4,000 in the same way.
        QTest::newRow("item of 3 million characters") << 0 << QString(3'000'000, 'z') << "Z" + QString(3999, 'z');
        // The surrogate pair spans characters 4,000 and 4,001, so cutting at 4,000 would split it.
        // Instead the whole pair goes, leaving 3,999 characters.
        QTest::newRow("pair of surrogates at the cut") << 0 << QString(3999, 'x') + QString::fromUtf8("\xF0\x9F\x98\x80y")
                                                       << "X" + QString(3998, 'x');
        // The file's own lines are 12 besides the items.
        QTest::newRow("100,000 lines") << 99987 << "short" << "Short";
        // 99,988 items plus the long item plus 12 other lines makes 100,001 lines, one over the
        // limit, so the file is not read.
        QTest::newRow("100,001 lines") << 99988 << "short" << kNone;
        // 8·1024·1024 one-byte characters plus the file's tags exceed 8 MiB, so the file is not
        // read.
        QTest::newRow("over 8 MiB") << 0 << QString(8 * 1024 * 1024, 'w') << kNone;
    }
    void installedFileBounds()
    {
        QFETCH(int, items);
        QFETCH(QString, text);
        QFETCH(QString, shown);
        ScopedTestServices s;
        QDir().mkpath(kit::programFolder(*s));
        const QString de = "German - Deutsch";
        QStringList lines{"<MSG_MUTE>" + text + "</MSG_MUTE>"};
        for (int i = 0; i < items; ++i)
            lines << QString("<K%1>x</K%1>").arg(i, 0, 36);
        const QByteArray file = kit::file("1", kit::group("de", de, "", lines)).toUtf8();
        // Counts 12 of the file's own lines, plus the long item, plus the generated items, so a
        // row's items value alone sets the total.
        QCOMPARE(languageFile::lineCount(file.trimmed()), qsizetype(items + 13));
        QVERIFY(kit::writeFile(programLanguageFile(), file));
        LoadLang(de);
        QCOMPARE(getCaption("MSG_MUTE"), shown == kNone ? QString("Mute") : shown);
        // A file that is not read leaves no language code.
        QCOMPARE(strLangShort, shown == kNone ? QString() : QString("de"));
        for (const QString& line : aLangData)
            QVERIFY(line.size() <= kMaxItemChars + 32);
    }

    // Keys built to meet under a fixed hash do not meet in the index: loading two files of
    // 99,995 lines of them, and looking every key up, visits about one slot a key.
    void collidingKeysStayApart()
    {
        ScopedTestServices s;
        QDir().mkpath(kit::programFolder(*s));
        const QString de = "German - Deutsch";
        // 99,983 keys plus 12 other lines brings each file to 99,995 lines.
        const int perFile = 99995 - 12;
        const QStringList program = collide::keys(perFile, "P"), shared = collide::keys(perFile, "S");
        QCOMPARE(program.size(), perFile);
        QCOMPARE(shared.size(), perFile);
        for (const QStringList* keys : {&program, &shared})
            for (const QString& key : *keys)
                QCOMPARE(collide::fnv1a(key) & collide::kLowBits, quint32(0x5A5A5));
        const auto write = [&](const QString& path, const QStringList& keys, const QString& text) {
            QStringList lines;
            for (const QString& key : keys)
                lines << "<" + key + ">" + text + "</" + key + ">";
            const QByteArray bytes = kit::file("1", kit::group("de", de, "", lines)).toUtf8();
            QCOMPARE(languageFile::lineCount(bytes.trimmed()), qsizetype(99995));
            QVERIFY(kit::writeFile(path, bytes));
        };
        write(programLanguageFile(), program, "p");
        write(sharedLanguageFile(), shared, "s");

        const CaptionCounts before = captionCounts();
        LoadLang(de);
        // Both files' key lines plus four layout lines.
        QCOMPARE(aLangData.size(), 2 * perFile + 4);
        const qint64 built = captionCounts().slotsProbed - before.slotsProbed;
        // Building the index probes at most four slots per stored line.
        QVERIFY2(built <= 4 * aLangData.size(), qPrintable(QString::number(built)));

        const qint64 probed = captionCounts().slotsProbed;
        for (int i = 0; i < perFile; i += 7) {
            QCOMPARE(getCaption(program[i]), QString("P"));
            // The shared key's first character is replaced by a lower-case s, so these lookups
            // also exercise matching without regard to case.
            QCOMPARE(getCaption("s" + shared[i].mid(1)), QString("S"));
        }
        // i runs 0, 7, …, 99,981, which is (99,983+6)/7 = 14,284 steps, with two lookups per step.
        const qint64 lookups = 2 * ((perFile + 6) / 7);
        const double perLookup = double(captionCounts().slotsProbed - probed) / double(lookups);
        QVERIFY2(perLookup <= 3.0, qPrintable(QString::number(perLookup)));
    }

    void staleVersionDeletesWithoutResources_data()
    {
        QTest::addColumn<QString>("stored"); // kNone: absent
        QTest::addColumn<bool>("deleted");
        // The current version is the major number followed by the minor number, as digits,
        // matching what the window tests store.
        const QString current = QString::number(TINTABEL_VERSION_MAJOR) + QString::number(TINTABEL_VERSION_MINOR);
        QTest::newRow("absent") << kNone << true;
        QTest::newRow("older") << "9" << true;
        QTest::newRow("current") << current << false;
    }
    void staleVersionDeletesWithoutResources()
    {
        QFETCH(QString, stored);
        QFETCH(bool, deleted);
        ScopedTestServices s;
        kit::makeStore(*s, stored);
        // Each of the three files is written as old content before the call.
        for (const QString& f : {programLanguageFile(), sharedLanguageFile(), helpFile()})
            QVERIFY(kit::writeFile(f, "old"));
        // An absent or older stored version makes createLanguageFiles delete all three files. A
        // current version keeps them.
        createLanguageFiles();
        for (const QString& f : {programLanguageFile(), sharedLanguageFile(), helpFile()})
            QCOMPARE(QFile::exists(f), !deleted);
        // Nothing was installed, so the version is not stored.
        QCOMPARE(modQuorlan::getPrefsData("LangVersion", kNone), stored);
    }

    // An empty code, or English in any case, gives no fragment. Other codes give one only when the
    // URL holds one of the recognised site markers, matched without regard to case, so the foreign
    // site gives "".
    void googleLangString_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("expected");
        const QString brand = "https://www.vantrelsoftware.example/tintabel/";
        QTest::newRow("english") << "en" << brand << "";
        QTest::newRow("english upper") << "EN" << brand << "";
        QTest::newRow("no code") << "" << brand << "";
        QTest::newRow("german") << "de" << brand << "#googtrans/en/de";
        QTest::newRow("mixed-case marker") << "pt-BR" << "http://www.VantrelSoftware.example/" << "#googtrans/en/pt-BR";
        QTest::newRow("other marker") << "fr" << "http://QuorLan.example/x" << "#googtrans/en/fr";
        QTest::newRow("foreign site") << "de" << "https://other.example/" << "";
    }
    void googleLangString()
    {
        QFETCH(QString, code);
        QFETCH(QString, url);
        strLangShort = code;
        // The fragment depends on both strLangShort and this URL, so each row sets both before the
        // call.
        modVantrel::vantrelWebsiteURL = url;
        QTEST(modLanguages::googleLangString(), "expected");
    }
};

QTEST_MAIN(TestLanguageFiles)
#include "tst_languagefiles.moc"
