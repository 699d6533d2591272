#include "languages/LanguageFile.h"
#include "languages/modLanguages.h"

#include "app/modUsefulFunctions.h"
#include "resources/TextResources.h"

#include <QDir>
#include <QFile>

namespace modLanguages {
namespace {
QString inProgramFolder(const QString& name)
{
    const QString folder = modUsefulFunctions::getProgramFolder();
    return folder.isEmpty() ? QString() : QDir(folder).filePath(name);
}
} // namespace

QString programLanguageFile()
{
    return inProgramFolder(QStringLiteral("Localization.xml"));
}

QString sharedLanguageFile()
{
    return inProgramFolder(QStringLiteral("LocalizationGlobal.xml"));
}

QString helpFile()
{
    return inProgramFolder(QStringLiteral("Help.xml"));
}

const QStringList& builtInLanguageNames()
{
    static const QStringList names = QString::fromUtf8(
        "English - English|Afrikaans - Afrikaans|Albanian - Shqipe|Arabic - العربية|Armenian - Հայերեն|"
        "Azerbaijani - Azərbaycan|Basque - Euskal|Belarusian - Беларуская|Bulgarian - Български|Catalan - Català|"
        "Croatian - Hrvatski|Chinese (Traditional) - 中文（繁體）|Chinese (Simplified) - 中文（简体）|Czech - Čeština|"
        "Danish - Dansk|Dutch - Nederlands|Estonian - Estlands|Filipino - Filipino|Finnish - Suomi|French - Français|"
        "Galician - Galego|Georgian - ქართული|German - Deutsch|Greek - Ελληνικά|Hatian Creole - Hatian kreyòl|"
        "Hebrew - עברית|Hindi - हिन्दी|Hungarian - Magyar|Indonesian - Bahasa Indonesia|Italian - Italiano|"
        "Japanese - 日本語|Korean - 한국어|Latvian - Latviešu|Lithuanian - Lietuvių|Macedonian - Македонски|"
        "Malay - Melayu|Maltese - Malti|Norwegian - Norsk|Persian - فارسی|Polish - Polish|Portuguese - Português|"
        "Romanian - Român|Russian - Русский|Serbian - Српски|Slovak - Slovenský|Slovenian - Slovenski|"
        "Spanish - Español|Swahili - Swahili|Swedish - Svenska|Thai - ไทย|Turkish - Türkçe|Ukrainian - Українська|"
        "Urdu - اردو|Vietnamese - Tiếng Việt|Welsh - Cymru|Yiddish - ייִדיש")
        .split(QLatin1Char('|'));
    return names;
}

QStringList ListLangs()
{
    const QString file = programLanguageFile();
    const QByteArray resourceText = resources::Localization();
    if (!file.isEmpty() && !resourceText.isEmpty())
        languageFile::writeWhole(file, resourceText);

    // A file out of a download's bounds reads as an empty one.
    const QStringList names = (!file.isEmpty() && QFile::exists(file))
        ? languageFile::groupNamesUtf8(languageFile::readWithinBounds(file).value_or(QByteArray()))
        : builtInLanguageNames();

    // Joined at "|" and split again; a doubled "|" (an empty name between two) collapses.
    QString joined;
    for (const QString& name : names)
        joined += name + QLatin1Char('|');
    if (joined.isEmpty())
        return {};
    joined.chop(1);
    joined.replace(QLatin1String("||"), QLatin1String("|"));
    return joined.split(QLatin1Char('|'));
}

namespace {
// Appends the lines of one items text, split at its line ends, each decoded on its own and
// its item cut to the longest an item may be.
void appendLines(QStringList& lines, QLatin1String items)
{
    qsizetype from = 0;
    for (;;) {
        const qsizetype end = items.indexOf(QLatin1Char('\n'), from);
        const qsizetype to = end < 0 ? items.size() : end;
        lines.append(languageFile::withItemCut(QString::fromUtf8(items.data() + from, to - from), kMaxItemChars));
        if (end < 0)
            return;
        from = end + 1;
    }
}
} // namespace

void LoadLang(const QString& requested)
{
    const QString name = languageFile::withoutFirstStar(requested);
    const QString file = programLanguageFile();
    if (file.isEmpty() || !QFile::exists(file))
        return;

    // The files are cut as UTF-8 bytes and only the lines kept are decoded: a long file is
    // neither decoded whole nor copied step by step. A file out of a download's bounds reads
    // as an empty one.
    const QByteArray bytes = languageFile::readWithinBounds(file).value_or(QByteArray());
    if (auto v = languageFile::versionUtf8(bytes))
        langVersion = *v;
    QLatin1String programItems;
    bool found = false;
    if (auto group = languageFile::findGroupUtf8(bytes, name)) {
        found = true;
        strLangShort = languageFile::languageCodeUtf8(*group);
        if (auto source = languageFile::translationSourceUtf8(*group))
            langTransSource = *source;
        programItems = languageFile::itemsUtf8(*group);
    } else {
        strLangShort.clear();
    }

    QByteArray sharedBytes;
    QLatin1String sharedItems;
    const QString shared = sharedLanguageFile();
    if (!shared.isEmpty() && QFile::exists(shared)) {
        sharedBytes = languageFile::readWithinBounds(shared).value_or(QByteArray());
        if (auto v = languageFile::versionUtf8(sharedBytes))
            langVersionGlobal = *v;
        if (auto group = languageFile::findGroupUtf8(sharedBytes, name)) {
            found = true;
            sharedItems = languageFile::itemsUtf8(*group);
        }
    }

    if (!found)
        return;
    // The program file's items, a line end, the shared file's items, split at line ends.
    QStringList lines;
    lines.reserve(programItems.count(QLatin1Char('\n')) + sharedItems.count(QLatin1Char('\n')) + 2);
    appendLines(lines, programItems);
    appendLines(lines, sharedItems);
    aLangData = std::move(lines);
    indexLanguageLines();
}

} // namespace modLanguages
