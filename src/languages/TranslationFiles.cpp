/*
 * Builds the developer's translation files as line-by-line XML-style text, writes each into a
 * "Files" folder two levels above the working folder, and then opens it. lines joins the pieces
 * and writeAndLaunch stores and opens the result; makeTransTemplate and makeLanguageFile both feed
 * it. The template gets each language's short code from getLangShort, which reads that language's
 * group in the program language file, so that file in the program folder decides the xml:lang
 * values.
 */
#include "languages/TranslationFiles.h"

#include "app/ProgramHooks.h"
#include "app/modUsefulFunctions.h"
#include "app/modVantrel.h"
#include "languages/LanguageFile.h"
#include "languages/modLanguages.h"
#include "platform/Services.h"

#include <QDir>

namespace modLanguages {
namespace {
const QString kDeclaration = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");

// Ends every line with a newline, the last one included; an empty list gives an empty text.
QString lines(const QStringList& list)
{
    QString text;
    for (const QString& line : list)
        text += line + QLatin1Char('\n');
    return text;
}

// Writes the text into the output folder and opens it; false when it cannot be written.
bool writeAndLaunch(const QString& fileName, const QString& text)
{
    const QString folder = translationFilesFolder();
    // Checked before writing, so a folder that could not be made returns false here instead of
    // building a path on an empty folder.
    if (folder.isEmpty())
        return false;
    const QString path = QDir(folder).filePath(fileName);
    if (!languageFile::writeWhole(path, text.toUtf8()))
        return false;
    // The file is launched only after the whole write succeeded.
    platform::services().launchFile(path);
    return true;
}
} // namespace

QString translationFilesFolder()
{
    // Two steps up from the working folder; when either step fails, for example at a root, no
    // folder is given.
    QDir dir = QDir::current();
    if (!dir.cdUp() || !dir.cdUp())
        return {};
    const QString folder = dir.filePath(QStringLiteral("Files"));
    // mkpath also succeeds when the folder already exists, so repeated runs reuse it.
    return QDir().mkpath(folder) ? folder : QString();
}

// Nine entries in "English name - own name" form; makeTransTemplate writes one group for each, in
// this order, and marks only the "English - English" entry as human-translated.
QStringList ListLangsShort()
{
    return {QStringLiteral("English - English"),
            QString::fromUtf8("Chinese (Simplified) - \xe4\xb8\xad\xe6\x96\x87\xef\xbc\x88\xe7\xae\x80\xe4\xbd\x93\xef\xbc\x89"),
            QStringLiteral("Dutch - Nederlands"),
            QString::fromUtf8("French - Fran\xc3\xa7" "ais"),
            QStringLiteral("German - Deutsch"),
            QStringLiteral("Italian - Italiano"),
            QString::fromUtf8("Portuguese - Portugu\xc3\xaas"),
            QString::fromUtf8("Russian - \xd0\xa0\xd1\x83\xd1\x81\xd1\x81\xd0\xba\xd0\xb8\xd0\xb9"),
            QString::fromUtf8("Spanish - Espa\xc3\xb1ol")};
}

QString getLangShort(const QString& name)
{
    // Without a program folder there is no language file to read, so no code.
    const QString folder = modUsefulFunctions::getProgramFolder();
    if (folder.isEmpty())
        return {};
    const QString text = languageFile::read(QDir(folder).filePath(programLanguageFile()));
    const std::optional<QString> group = languageFile::findGroup(text, name);
    if (!group)
        return {};
    // The last "xml:lang=" before the group's name, then the text between the next two quotes.
    const qsizetype nameAt = group->indexOf(QLatin1String("<LANGUAGE_NAME>"), 0, Qt::CaseInsensitive);
    // The search runs back from the LANGUAGE_NAME tag, or from the end when the group has none,
    // and takes the nearest attribute before it. For '<LANGUAGE_GROUP
    // xml:lang="fr"><LANGUAGE_NAME>', at lands on 'xml:lang=', open on the first quote and close
    // on the second, so mid returns 'fr'.
    const qsizetype at = group->lastIndexOf(QLatin1String("xml:lang="), nameAt < 0 ? -1 : nameAt, Qt::CaseInsensitive);
    if (at < 0)
        return {};
    const qsizetype open = group->indexOf(QLatin1Char('"'), at);
    const qsizetype close = open < 0 ? -1 : group->indexOf(QLatin1Char('"'), open + 1);
    // A missing opening quote also leaves close at -1, so one test covers both cases.
    if (close < 0)
        return {};
    return group->mid(open + 1, close - open - 1);
}

void makeTransTemplate()
{
    QStringList out = {kDeclaration,
                       QStringLiteral("<XML_DIZ_INFO>"),
                       QStringLiteral("<LOCALIZATION_FILE_INFO>"),
                       QStringLiteral("<LOCALIZATION_FILE_VERSION>1.00</LOCALIZATION_FILE_VERSION>"),
                       QStringLiteral("</LOCALIZATION_FILE_INFO>"),
                       QStringLiteral("<DESCRIPTION>This file contains translations for ") + modVantrel::vantrelProgName
                           + QStringLiteral(" software</DESCRIPTION>"),
                       QStringLiteral("<VARIABLES>Items in brackets like [ProgramName] are variable and should not be translated</VARIABLES>"),
                       QStringLiteral("</XML_DIZ_INFO>"),
                       QStringLiteral("<VERSION_NOTES>1.0 Added English</VERSION_NOTES>")};
    for (const QString& name : ListLangsShort()) {
        const bool human = name == QLatin1String("English - English");
        // A language with no group in the program language file gets an empty xml:lang value.
        out << QStringLiteral("<LANGUAGE_GROUP xml:lang=\"") + getLangShort(name) + QStringLiteral("\">")
            << QStringLiteral("<LANGUAGE_NAME>") + name + QStringLiteral("</LANGUAGE_NAME>")
            << (human ? QStringLiteral("<TRANSLATION_SOURCE>Human</TRANSLATION_SOURCE>")
                      : QStringLiteral("<TRANSLATION_SOURCE>Computer</TRANSLATION_SOURCE>"))
            << QStringLiteral("<TRANSLATION_ITEMS>") << QString() << QStringLiteral("</TRANSLATION_ITEMS>")
            << QStringLiteral("</LANGUAGE_GROUP>");
    }
    // A failure ends this step quietly; the next step still runs.
    writeAndLaunch(QStringLiteral("Localization.txt"), lines(out));
}

void LaunchTransWindows(const QString&)
{
    // The argument is ignored; only the site is opened.
    platform::services().openUrl(QStringLiteral("https://translate.google.com/"));
}

} // namespace modLanguages

namespace modProgramSpecific {

bool makeLanguageFile()
{
    using namespace modLanguages;
    QString text = lines({kDeclaration,
                          QStringLiteral("<XML_DIZ_INFO>"),
                          QStringLiteral("<LOCALIZATION_FILE_INFO>"),
                          QStringLiteral("<LOCALIZATION_FILE_VERSION>1.0</LOCALIZATION_FILE_VERSION>"),
                          QStringLiteral("</LOCALIZATION_FILE_INFO>"),
                          QStringLiteral("<DESCRIPTION>This files containts translations for program components that are shared by all of our programs.</DESCRIPTION>"),
                          QStringLiteral("<VARIABLES>Items in brackets like [ProgramName] are variable and should not be translated</VARIABLES>"),
                          QStringLiteral("<VERSION_NOTES>1.0 Added English</VERSION_NOTES>"),
                          QStringLiteral("<LANGUAGE_GROUP xml:lang=\"en\">"),
                          QStringLiteral("<LANGUAGE_NAME>English</LANGUAGE_NAME>"),
                          QStringLiteral("<TRANSLATION_ITEMS>")});
    // Window items are added only when textWindows tests true, and each window's items carry their
    // own prefix.
    if (const auto& windows = mainWindow().textWindows)
        for (const auto& [window, prefix] : windows())
            text += getLangXML(window, prefix);
    text += setMessagesLocal();
    text += lines({QStringLiteral("</TRANSLATION_ITEMS>"), QStringLiteral("</LANGUAGE_GROUP>")});
    // For product number 7 the name is "Translation7.txt".
    const QString name = QStringLiteral("Translation") + QString::number(modVantrel::vantrelProgNumber) + QStringLiteral(".txt");
    if (writeAndLaunch(name, text))
        return true;
    // Unlike the template, a failed write here is reported to the user.
    platform::services().messageBox(QStringLiteral("The translation file could not be written: ") + name);
    return false;
}

} // namespace modProgramSpecific
