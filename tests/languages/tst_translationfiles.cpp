/*
 * Checks the two translation files the program writes into a "Files" folder and launches: the
 * template of language groups and the file of shared items. Each test gets new services and a
 * store in init, and runs with its working folder moved to a/b inside one temporary root, so
 * "Files" lands in that root. cleanup puts the working folder back, resets program state and only
 * then drops the services. templateFile runs once without and once with a language file in the
 * program folder. translationFile rebuilds the expected items from the same getLangXML and
 * setMessagesLocal calls the tool uses. makeFileButton presses the languages window's button twice
 * and checks that the files are rewritten, not added to.
 */
#include "LangTestKit.h"
#include "app/ProgramHooks.h"
#include "languages/TranslationFiles.h"
#include "books/frmOpenBook.h"
#include "languages/frmLangs.h"
#include "mainwindow/frmMain.h"
#include "platform/Widgets.h"

#include <QPushButton>

namespace {
const QString kDeclaration = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");

// Reads the file as UTF-8 and splits it at '\n', so "a\nb\n" gives ["a","b",""] before the trim
// and ["a","b"] after it; an empty file splits to [""] and comes back as an empty list.
QStringList fileLines(const QString& path)
{
    QStringList lines = QString::fromUtf8(readFile(path)).split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast(); // the last line ends with a line end too
    return lines;
}
} // namespace

class TestTranslationFiles : public QObject {
    Q_OBJECT

    std::unique_ptr<ScopedTestServices> m_services;
    // One temporary root is shared by every test of this object and removed with it, which is why
    // init deletes "Files" before each test.
    QTemporaryDir m_root;
    // Saved by init so that cleanup can put the working folder back before the services are reset.
    QString m_oldCurrent;

    // Valid only between init and cleanup, because cleanup resets m_services.
    TestServices& s() { return **m_services; }
    // The root's "Files" folder, which is the grandparent of the a/b working folder.
    QString files() const { return m_root.filePath("Files"); }

private slots:
    void init()
    {
        // New services for each test, so the launchedFiles and openedUrls checks see only this
        // test's calls.
        m_services = std::make_unique<ScopedTestServices>();
        kit::start();
        kit::makeStore(s());
        // The files go to "Files" in the grandparent of the working folder.
        QDir().mkpath(m_root.filePath("a/b"));
        m_oldCurrent = QDir::currentPath();
        QDir::setCurrent(m_root.filePath("a/b"));
        // No output from an earlier test may be left, because makeFileButton compares the folder's
        // exact file list.
        QDir(files()).removeRecursively();
    }

    void cleanup()
    {
        // The working folder goes back first, then program state, and the services go last.
        QDir::setCurrent(m_oldCurrent);
        resetProgramState();
        m_services.reset();
    }

    void templateFile_data()
    {
        QTest::addColumn<QString>("languageFile"); // "" when there is none
        QTest::addColumn<QStringList>("codes");    // of the nine groups in order
        // With no language file, every one of the nine xml:lang codes is empty.
        QTest::newRow("no language file") << QString() << QStringList(9, QString());
        // A code is matched to a group by its language name: "Spanish - Other" matches none of the
        // nine names and is dropped, and of the two groups named French the first ("fr") is kept,
        // not "xx". English ends up in slot 0, French in slot 3 and German in slot 4.
        QTest::newRow("codes from the file's groups")
            << kit::file("2.0", kit::group("zz", "Spanish - Other", "", {})
                                    + kit::group("en", "english - english", "Human", {})
                                    + kit::group("fr", QString::fromUtf8("French - Français"), "", {})
                                    + kit::group("xx", QString::fromUtf8("French - Français"), "", {})
                                    + kit::group("de", "German - Deutsch", "Computer", {}))
            << QStringList{"en", "", "", "fr", "de", "", "", "", ""};
    }

    void templateFile()
    {
        QFETCH(QString, languageFile);
        QFETCH(QStringList, codes);
        // Only the second row writes the language file, into the program folder.
        if (!languageFile.isEmpty())
            QVERIFY(kit::writeFile(kit::programFolder(s()) + "/Localization.xml", languageFile.toUtf8()));
        QDir().mkpath(files());
        QVERIFY(writeFile(files() + "/Localization.txt", "old")); // replaced, not added to

        modLanguages::makeTransTemplate();

        const QString path = files() + "/Localization.txt";
        QCOMPARE(s().launchedFiles, QStringList{path});
        const QStringList lines = fileLines(path);
        // 72 lines = 9 header lines + 9 groups × 7 lines.
        QCOMPARE(lines.size(), 72);
        const QStringList header = {kDeclaration,
                                    "<XML_DIZ_INFO>",
                                    "<LOCALIZATION_FILE_INFO>",
                                    "<LOCALIZATION_FILE_VERSION>1.00</LOCALIZATION_FILE_VERSION>",
                                    "</LOCALIZATION_FILE_INFO>",
                                    "<DESCRIPTION>This file contains translations for Tintabel software</DESCRIPTION>",
                                    "<VARIABLES>Items in brackets like [ProgramName] are variable and should not be translated</VARIABLES>",
                                    "</XML_DIZ_INFO>",
                                    "<VERSION_NOTES>1.0 Added English</VERSION_NOTES>"};
        QCOMPARE(lines.mid(0, 9), header);
        const QStringList names = modLanguages::ListLangsShort();
        QCOMPARE(names.size(), 9);
        QCOMPARE(names[1], QString::fromUtf8("Chinese (Simplified) - 中文（简体）"));
        QCOMPARE(names[7], QString::fromUtf8("Russian - Русский"));
        for (int g = 0; g < 9; ++g) {
            const QStringList group = {
                "<LANGUAGE_GROUP xml:lang=\"" + codes[g] + "\">",
                "<LANGUAGE_NAME>" + names[g] + "</LANGUAGE_NAME>",
                g == 0 ? "<TRANSLATION_SOURCE>Human</TRANSLATION_SOURCE>" : "<TRANSLATION_SOURCE>Computer</TRANSLATION_SOURCE>",
                "<TRANSLATION_ITEMS>", "", "</TRANSLATION_ITEMS>", "</LANGUAGE_GROUP>"};
            QCOMPARE(lines.mid(9 + 7 * g, 7), group);
        }
    }

    void translationFile()
    {
        // Writes Translation31.txt into "Files" and launches it, which is the only file launched.
        QVERIFY(modProgramSpecific::makeLanguageFile());
        const QString path = files() + "/Translation31.txt";
        QCOMPARE(s().launchedFiles, QStringList{path});
        const QStringList lines = fileLines(path);
        const QStringList head = {kDeclaration,
                                  "<XML_DIZ_INFO>",
                                  "<LOCALIZATION_FILE_INFO>",
                                  "<LOCALIZATION_FILE_VERSION>1.0</LOCALIZATION_FILE_VERSION>",
                                  "</LOCALIZATION_FILE_INFO>",
                                  "<DESCRIPTION>This files containts translations for program components that are shared by all of our programs.</DESCRIPTION>",
                                  "<VARIABLES>Items in brackets like [ProgramName] are variable and should not be translated</VARIABLES>",
                                  "<VERSION_NOTES>1.0 Added English</VERSION_NOTES>",
                                  "<LANGUAGE_GROUP xml:lang=\"en\">",
                                  "<LANGUAGE_NAME>English</LANGUAGE_NAME>",
                                  "<TRANSLATION_ITEMS>"};
        // The first 11 lines are fixed. The rest is joined back into one text with a final '\n',
        // which puts back the line end that fileLines trimmed.
        QCOMPARE(lines.mid(0, 11), head);
        // The main window first (opened by the tool), then the Book Maker, the Open Book
        // window and the built-in messages, each item on a line of its own.
        const QString items = lines.mid(11).join('\n') + '\n';
        // The main window's part comes from the same call the tool makes, so two spot checks pin
        // its form and the comparison below pins its place.
        const QString mainItems = modLanguages::getLangXML(frmMain::existing(), "FRMMAIN");
        QVERIFY(mainItems.startsWith("<FRMMAIN_CAPTION>"));
        QVERIFY(mainItems.contains("<FRMMAIN_FILESAVE>Save</FRMMAIN_FILESAVE>\n"));
        QCOMPARE(items, mainItems
                            + "<FRMMAKEBOOK_CAPTION>Book Maker</FRMMAKEBOOK_CAPTION>\n"
                              "<FRMMAKEBOOK_PUSHBUTTON1>Open Images</FRMMAKEBOOK_PUSHBUTTON1>\n"
                              "<FRMMAKEBOOK_CMBCOMPRESS>Save Book</FRMMAKEBOOK_CMBCOMPRESS>\n"
                              "<FRMMAKEBOOK_STATICTEXT1>Name:</FRMMAKEBOOK_STATICTEXT1>\n"
                              "<FRMMAKEBOOK_STATICTEXT2>Thumbnail:</FRMMAKEBOOK_STATICTEXT2>\n"
                              "<FRMMAKEBOOK_PUSHBUTTON2>Browse</FRMMAKEBOOK_PUSHBUTTON2>\n"
                              "<FRMMAKEBOOK_CMDCLEAR>Revert</FRMMAKEBOOK_CMDCLEAR>\n"
                              "<FRMOPENBOOK_CAPTION>Open Book</FRMOPENBOOK_CAPTION>\n"
                              "<FRMOPENBOOK_LBLSTATUS>" + frmOpenBook::existing()->lblStatus->text()
                            + "</FRMOPENBOOK_LBLSTATUS>\n" + modProgramSpecific::setMessagesLocal()
                            + "</TRANSLATION_ITEMS>\n</LANGUAGE_GROUP>\n");
    }

    void makeFileButton()
    {
        // The button is pressed while the window stays hidden.
        frmLangs* w = frmLangs::instance();
        QVERIFY(!w->PushButton1->isVisible());
        // A second press must launch the same two files in the same order, open one https page,
        // and still leave a template of 72 lines, so the file is rewritten and not appended to.
        for (int press = 0; press < 2; ++press) {
            w->PushButton1->click();
            QCOMPARE(s().launchedFiles, (QStringList{files() + "/Translation31.txt", files() + "/Localization.txt"}));
            QCOMPARE(s().openedUrls.size(), 1);
            QVERIFY(s().openedUrls.first().startsWith("https://"));
            QCOMPARE(fileLines(files() + "/Localization.txt").size(), 72);
            // Cleared so that the second press is judged on its own calls.
            s().launchedFiles.clear();
            s().openedUrls.clear();
        }
        // entryList sorts by name, so exactly these two files and no others may be left in
        // "Files".
        QCOMPARE(QDir(files()).entryList(QDir::Files), (QStringList{"Localization.txt", "Translation31.txt"}));
    }
};

QTEST_MAIN(TestTranslationFiles)
#include "tst_translationfiles.moc"
