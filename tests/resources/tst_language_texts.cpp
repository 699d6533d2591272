/*
 * Checks the committed language texts of the source tree, both by reading them raw and through the
 * program's own loaders. A key list file, read anew by expectedKeys on each call, drives the
 * completeness check of every language group. initTestCase points the scoped services at the
 * source resources folder and resets program state before any other slot runs. The data-driven
 * slots then inspect the raw localization bytes, switch languages by name and compare captions,
 * and load help pages per language.
 */
#include "ProgramState.h"
#include "TestServices.h"
#include "app/modVantrel.h"
#include "languages/LanguageFile.h"
#include "languages/modLanguages.h"
#include "resources/TextResources.h"

#include <QFile>
#include <QtTest>

namespace {
// "program KEY" / "shared KEY" lines: every key the program looks up, by file.
QMultiMap<QString, QString> expectedKeys()
{
    QMultiMap<QString, QString> keys;
    // If the file cannot be opened, an empty map is returned, and the size check in initTestCase
    // then fails the run.
    QFile f(QStringLiteral(TINTABEL_SOURCE_DIR "/tests/resources/language_keys.txt"));
    if (!f.open(QIODevice::ReadOnly))
        return keys;
    for (const QByteArray& line : f.readAll().split('\n')) {
        // Only lines with exactly two space-separated parts count, so blank lines and stray single
        // words are skipped; trimming also drops a trailing carriage return.
        const QList<QByteArray> parts = line.trimmed().split(' ');
        if (parts.size() == 2)
            keys.insert(QString::fromUtf8(parts[0]), QString::fromUtf8(parts[1]));
    }
    return keys;
}

// Order matters: groupNames must return these names in this order, and index g pairs each name
// with the code at the same index in kCodes.
const QStringList kLanguages = {QStringLiteral("English - English"), QString::fromUtf8("French - Français"),
                                QString::fromUtf8("German - Deutsch"), QString::fromUtf8("Spanish - Español")};
const QStringList kCodes = {"en", "fr", "de", "es"};
} // namespace

// Every test here reads the committed texts of the source tree through the program's own readers.
class TestLanguageTexts : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        m_services = std::make_unique<ScopedTestServices>();
        (*m_services)->resources = sourceResourcesFolder();
        resetProgramState();
        modDoVantrel::doVantrel();
        modLanguages::setMessages();
        // Requiring more than 100 keys catches a missing or truncated key file early.
        QVERIFY(expectedKeys().size() > 100);
    }

    void everyGroupHoldsEveryKey_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("program") << "program";
        QTest::newRow("shared") << "shared";
    }

    void everyGroupHoldsEveryKey()
    {
        QFETCH(QString, file);
        // Any row value other than "program" selects the shared file.
        const QByteArray bytes = file == "program" ? resources::Localization() : resources::LocalizationGlobal();
        QVERIFY(!bytes.isEmpty());
        const QString text = QString::fromUtf8(bytes);
        QVERIFY(languageFile::version(text).has_value());
        QCOMPARE(languageFile::groupNames(text), kLanguages);
        const QStringList keys = expectedKeys().values(file);
        QVERIFY(!keys.isEmpty());
        for (int g = 0; g < kLanguages.size(); ++g) {
            const auto group = languageFile::findGroup(text, kLanguages[g]);
            QVERIFY(group);
            QCOMPARE(languageFile::languageCode(*group), kCodes[g]);
            // Items are split into lines, and for each key the first line that itemText matches
            // supplies its text.
            const QStringList lines = languageFile::items(*group).split('\n');
            for (const QString& key : keys) {
                QString found;
                for (const QString& line : lines)
                    if (auto t = languageFile::itemText(line, key)) {
                        found = *t;
                        break;
                    }
                // The help key is still looked up, but it is skipped before the emptiness check.
                if (key.compare("APP_HELP_HTML", Qt::CaseInsensitive) == 0)
                    continue; // spans many lines; checked by the help test below
                QVERIFY2(!found.trimmed().isEmpty(), qPrintable(kLanguages[g] + " lacks " + key));
            }
        }
    }

    void loadedLanguagesTranslateByKey_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("differsFromEnglish");
        QTest::newRow("English menu") << kLanguages[0] << "FRMMAIN_mnuViewHelp" << false;
        QTest::newRow("French menu") << kLanguages[1] << "FRMMAIN_mnuViewHelp" << true;
        QTest::newRow("German message") << kLanguages[2] << "MSG_BUCKET" << true;
        QTest::newRow("Spanish shared window") << kLanguages[3] << "FRMLANGS_cmdOK" << false;
    }

    void loadedLanguagesTranslateByKey()
    {
        QFETCH(QString, language);
        QFETCH(QString, key);
        QFETCH(bool, differsFromEnglish);
        modLanguages::ListLangs(); // installs the program file from the resources
        modLanguages::createLanguageFiles();
        // English is loaded first so its caption can be compared with the target language's
        // caption.
        modLanguages::LoadLang(kLanguages[0]);
        const QString english = modLanguages::getCaption(key);
        modLanguages::LoadLang(language);
        const QString text = modLanguages::getCaption(key);
        QVERIFY(!text.isEmpty());
        // When the flag is false, only non-emptiness is checked, since those captions may equal
        // the English ones.
        if (differsFromEnglish)
            QVERIFY2(text != english, qPrintable(text));
        // Loading by full group name must also set the short code found at the same index.
        QCOMPARE(modLanguages::strLangShort, kCodes[kLanguages.indexOf(language)]);
    }

    void helpPagesHaveSections_data()
    {
        QTest::addColumn<QString>("language");
        for (const QString& l : kLanguages)
            QTest::newRow(qPrintable(l)) << l;
    }

    void helpPagesHaveSections()
    {
        QFETCH(QString, language);
        modLanguages::LoadHelpLocalNew(language);
        const QString page = modLanguages::strHelpFile;
        QVERIFY(page.startsWith("<HTML><HEAD>"));
        // At least 10 in-page links, and no unreplaced program-name placeholder, show that the
        // page was filled in.
        QVERIFY(page.count("<a href='#") >= 10);
        QVERIFY(!page.contains("[ProgramName]"));
        QVERIFY(page.contains("Tintabel"));
    }

    void englishHelpAndAgreement()
    {
        modLanguages::LoadHelpLocal();
        // The English loader is checked by counting anchor targets rather than links.
        QVERIFY(modLanguages::strHelpFile.count("<a name='") >= 10);
        QVERIFY(QString::fromUtf8(resources::installagreement()).contains("Tintabel"));
    }

    // Releasing the services here ends their scope after every slot has run.
    void cleanupTestCase() { m_services.reset(); }

private:
    std::unique_ptr<ScopedTestServices> m_services;
};

QTEST_MAIN(TestLanguageTexts)
#include "tst_language_texts.moc"
