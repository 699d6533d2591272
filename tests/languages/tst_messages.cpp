/*
 * Checks the message table and caption lookup in modLanguages. getMessage reads the built-in table
 * aMessages, which holds "KEY|text" entries. myMsgBox shows a message through the test services.
 * getCaption searches the loaded language lines in aLangData before falling back to that table.
 * init runs kit::start before each test function, and every test after the first expects the table
 * to be filled by then. aMessages, aLangData and the website caption are program-wide, so each
 * test sets the ones it reads.
 */
#include "LangTestKit.h"

#include "app/ProgramHooks.h"

#include <QRegularExpression>

using namespace modLanguages;

class TestMessages : public QObject {
    Q_OBJECT
private slots:
    // This runs before each test function, so the next test starts from kit::start's state even
    // after the first test clears everything.
    void init() { kit::start(); }
    void cleanupTestCase() { resetProgramState(); }

    void nothingBeforeTheTableIsBuilt()
    {
        // This undoes what init just did, so the checks see the state before any table is built,
        // and both lookups must return an empty QString.
        resetProgramState();
        QVERIFY(aMessages.isEmpty());
        QCOMPARE(modLanguages::getMessage("MSG_TOC"), QString());
        QCOMPARE(modLanguages::getCaption("MSG_TOC"), QString());
    }

    // These rows fix the lookup rules. Key case is ignored and the MSG_ prefix is part of the key.
    // A leading blank makes a different key because it is not trimmed. An unknown or empty key
    // yields an empty string. The shared and local rows probe both ends of the point where the 17
    // shared entries meet those from setMessagesLocal.
    void getMessage_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");
        QTest::newRow("toc") << "MSG_TOC" << "Table of Contents";
        QTest::newRow("toc lower case") << "msg_toc" << "Table of Contents";
        QTest::newRow("without prefix") << "TOC" << "";
        QTest::newRow("blank counts") << " MSG_TOC" << "";
        // The double blank inside the text survives, so entries are not normalised when the table
        // is built.
        QTest::newRow("two blanks kept") << "MSG_QUORLAN04"
                                         << "Unable to create a preferences database.  Your preferences will not be saved.";
        QTest::newRow("help question") << "MSG_HELPDL"
                                       << "Please wait while the help file is downloaded.  You will only have to do this once.";
        QTest::newRow("last shared") << "MSG_PROXY04" << "Manual";
        QTest::newRow("first local") << "MSG_MUTE" << "Mute";
        QTest::newRow("cancel") << "MSG_CANCEL" << "Cancel";
        QTest::newRow("import") << "MSG_IMPORT" << "Import";
        QTest::newRow("last local") << "Msg_Books" << "Books";
        QTest::newRow("colours are palettes") << "MSG_COLORS" << "Palettes";
        QTest::newRow("unknown") << "MSG_NOSUCH" << "";
        QTest::newRow("empty") << "" << "";
    }
    void getMessage()
    {
        QFETCH(QString, key);
        QFETCH(QString, expected);
        QCOMPARE(modLanguages::getMessage(key), expected);
    }

    // The local text ends with a newline, so its count of '\n' equals its line count. With 32
    // local lines the table holds 17 + 32 + 1 = 50 entries.
    void tableShape()
    {
        // 17 shared + the local messages and the empty entry after the last line end.
        QCOMPARE(aMessages.size(), 17 + modProgramSpecific::setMessagesLocal().count('\n') + 1);
        QCOMPARE(aMessages.last(), QString());
        QCOMPARE(aMessages.first(),
                 QString("MSG_QUORLAN04|Unable to create a preferences database.  Your preferences will not be saved."));
        QSet<QString> keys;
        // The loop stops one short of the end to skip the empty final entry. Every other entry
        // must split into exactly two fields, so no text may contain '|'. Keys must carry the MSG_
        // prefix and may appear only once.
        for (qsizetype i = 0; i + 1 < aMessages.size(); ++i) {
            const QStringList fields = aMessages[i].split('|');
            QCOMPARE(fields.size(), 2);
            QVERIFY2(fields[0].startsWith("MSG_"), qPrintable(aMessages[i]));
            QVERIFY2(!keys.contains(fields[0]), qPrintable(fields[0]));
            keys.insert(fields[0]);
        }
    }

    void localListInOrder()
    {
        const QString text = modProgramSpecific::setMessagesLocal();
        // The local text uses element lines while the table holds "KEY|text", so building the
        // table converts each line. Splitting after the final newline leaves an empty last piece,
        // which takeLast removes and checks.
        QVERIFY(text.endsWith('\n'));
        QStringList lines = text.split('\n');
        QCOMPARE(lines.takeLast(), QString());
        const QStringList expectedKeys = {"MUTE", "COLORINGBOOK", "IMPORTED", "COLORS", "BUCKET", "STAMPS", "BRUSHSIZES",
                                          "SONGS", "SAVEAS", "SAVED", "IMPORT", "SELECT", "IMAGE", "FILES", "OPEN",
                                          "CANCEL", "NOTHUMB", "THUMBNAIL", "NAME", "PAGES", "BOOKS",
                                          "SAVEFAILED", "PRINTFAILED", "IMPORTFAILED", "NOBOOKFOLDER",
                                          "INBOOKFOLDER", "BOOKFAILED", "PREFSBAD", "LASTBOOKFAILED",
                                          "DEFAULTBOOKFAILED", "NOTHINGTOSAVE", "NOTHINGTOPRINT"};
        QCOMPARE(lines.size(), expectedKeys.size());
        QCOMPARE(lines.first(), QString("<MSG_MUTE>Mute</MSG_MUTE>"));
        // The backreference makes the closing tag repeat the opening key. The text must be
        // non-empty and free of '<', '>' and '|', which keeps each converted entry at two fields.
        const QRegularExpression element("^<(MSG_[A-Z0-9]+)>[^<>|]+</\\1>$");
        for (int i = 0; i < lines.size(); ++i) {
            const auto m = element.match(lines[i]);
            QVERIFY2(m.hasMatch(), qPrintable(lines[i]));
            QCOMPARE(m.captured(1), "MSG_" + expectedKeys[i]);
        }
    }

    void myMsgBox_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("shown");
        // Names come without the MSG_ prefix. A translation in aLangData beats the built-in text
        // and gets its first letter raised, so "keine" shows as "Keine". A blank translation falls
        // back to the built-in text. A name found nowhere shows "Message not found".
        QTest::newRow("built-in") << "NOUPDATES" << QStringList() << "No updates available.";
        QTest::newRow("translation wins") << "NOUPDATES"
                                          << QStringList{"<MSG_NOUPDATES>keine neuen Dateien</MSG_NOUPDATES>"}
                                          << "Keine neuen Dateien";
        QTest::newRow("blank translation falls back")
            << "NOUPDATES" << QStringList{"<MSG_NOUPDATES>   </MSG_NOUPDATES>"} << "No updates available.";
        QTest::newRow("name in lower case") << "noupdates" << QStringList() << "No updates available.";
        QTest::newRow("translation only") << "EXTRA" << QStringList{"<MSG_EXTRA>nur hier</MSG_EXTRA>"} << "Nur hier";
        QTest::newRow("unknown") << "NOSUCH" << QStringList{"<MSG_OTHER>x</MSG_OTHER>"} << "Message not found";
    }
    void myMsgBox()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, lines);
        QFETCH(QString, shown);
        // ScopedTestServices records shown messages in s->messages, so the slot can check that
        // exactly one message was shown and what it said.
        ScopedTestServices s;
        aLangData = lines;
        modLanguages::myMsgBox(name);
        QCOMPARE(s->messages, QStringList{shown});
    }

    void getCaption_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("websiteCaption");
        QTest::addColumn<QString>("expected");
        const QString site = "My Website";
        // Lookup ignores case in both the asked key and the tags. It finds the tag anywhere in a
        // line, after blanks, tabs or other text, and a trailing carriage return is ignored.
        QTest::newRow("translated") << QStringList{"<MSG_MUTE>stumm</MSG_MUTE>"} << "MSG_MUTE" << site << "Stumm";
        QTest::newRow("key asked in lower case") << QStringList{"<MSG_MUTE>Stumm</MSG_MUTE>"} << "msg_mute" << site
                                                 << "Stumm";
        QTest::newRow("tags in lower case") << QStringList{"<msg_mute>Stumm</msg_mute>"} << "MSG_MUTE" << site
                                            << "Stumm";
        QTest::newRow("blanks before tag") << QStringList{"    <FRMX_lblA>Hallo</FRMX_lblA>"} << "FRMX_LBLA" << site
                                           << "Hallo";
        QTest::newRow("tab before, cr after") << QStringList{"\t<FRMX_lblA>Hallo</FRMX_lblA>\r"} << "FRMX_lblA"
                                              << site << "Hallo";
        QTest::newRow("text before tag") << QStringList{"xx<MSG_MUTE>Stumm</MSG_MUTE>"} << "MSG_MUTE" << site
                                         << "Stumm";
        // A one-character key at the very start of a line is not matched, but the same item after
        // a blank is, so this row returns "Zweite". Two-character keys do match at the start.
        QTest::newRow("one-char key never found") << QStringList{"<A>erste</A>", " <A>zweite</A>"} << "A" << site
                                                  << "Zweite";
        QTest::newRow("two-char key found") << QStringList{"<AB>erste</AB>"} << "AB" << site << "Erste";
        // Only the first matching line is used. When its text is empty, or its item is not closed
        // on that line, the built-in default is returned instead of a later match.
        QTest::newRow("first of two wins") << QStringList{"<MSG_MUTE>Eins</MSG_MUTE>", "<MSG_MUTE>Zwei</MSG_MUTE>"}
                                           << "MSG_MUTE" << site << "Eins";
        QTest::newRow("first empty wins, default shows")
            << QStringList{"<MSG_MUTE></MSG_MUTE>", "<MSG_MUTE>Zwei</MSG_MUTE>"} << "MSG_MUTE" << site << "Mute";
        QTest::newRow("unclosed item, default shows")
            << QStringList{"<MSG_MUTE>runs on", "<MSG_MUTE>Zwei</MSG_MUTE>"} << "MSG_MUTE" << site << "Mute";
        // A bare line holding just the key counts as that first match with no text, so the
        // built-in "Mute" wins over the following element.
        QTest::newRow("line without > is its own key")
            << QStringList{"MSG_MUTE", "<MSG_MUTE>Stumm</MSG_MUTE>"} << "MSG_MUTE" << site << "Mute";
        QTest::newRow("empty lines skipped") << QStringList{"", "", "<MSG_MUTE>Stumm</MSG_MUTE>"} << "MSG_MUTE"
                                             << site << "Stumm";
        QTest::newRow("angle brackets in text") << QStringList{"<FRMX_A>a <b> c > d</FRMX_A>"} << "FRMX_A" << site
                                                << "A <b> c > d";
        // Text is trimmed and its first character raised. A leading digit stays as it is.
        QTest::newRow("trimmed, first upper") << QStringList{"<FRMX_A>  hello World  </FRMX_A>"} << "FRMX_A" << site
                                              << "Hello World";
        QTest::newRow("digit first") << QStringList{"<FRMX_A> 3 apples </FRMX_A>"} << "FRMX_A" << site
                                     << "3 apples";
        // Text of only white space yields an empty string rather than the built-in default, unlike
        // an empty element.
        QTest::newRow("white space only") << QStringList{"<MSG_MUTE> \t </MSG_MUTE>"} << "MSG_MUTE" << site << "";
        // Each placeholder is replaced once, so a second [ProgramName] stays literal. Capitalising
        // happens after substitution, so a value starting in lower case shows with a capital.
        QTest::newRow("placeholder once") << QStringList{"<FRMX_A>[ProgramName] and [ProgramName]</FRMX_A>"}
                                          << "FRMX_A" << site << "Tintabel and [ProgramName]";
        QTest::newRow("four placeholders")
            << QStringList{"<FRMX_A>[WebsiteURL] [Website] [CompanyName] [ProgramName]</FRMX_A>"} << "FRMX_A" << site
            << "Https://www.vantrelsoftware.example/tintabel/ My Website vantrelsoftware.example Tintabel";
        QTest::newRow("only a placeholder, empty value") << QStringList{"<FRMX_A> [Website] </FRMX_A>"} << "FRMX_A"
                                                         << "" << "";
        // A key missing from aLangData falls back to the built-in table. Window keys have no
        // built-in text and give an empty string.
        QTest::newRow("default through table") << QStringList{"<MSG_MUTE>Stumm</MSG_MUTE>"} << "MSG_TOC" << site
                                               << "Table of Contents";
        QTest::newRow("no language loaded, message") << QStringList() << "MSG_BUCKET" << site << "Bucket";
        QTest::newRow("no language loaded, window key") << QStringList() << "FRMMAIN_CAPTION" << site << "";
        QTest::newRow("known nowhere") << QStringList{"<FRMX_A>x</FRMX_A>"} << "FRMX_B" << site << "";
    }
    void getCaption()
    {
        QFETCH(QStringList, lines);
        QFETCH(QString, key);
        QFETCH(QString, websiteCaption);
        QFETCH(QString, expected);
        aLangData = lines;
        // The caption is program-wide, so each row sets it to supply its own [Website] value.
        modVantrel::vantrelWebsiteCaption = websiteCaption;
        QCOMPARE(modLanguages::getCaption(key), expected);
    }
};

QTEST_MAIN(TestMessages)
#include "tst_messages.moc"
