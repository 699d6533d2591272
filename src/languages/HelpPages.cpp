#include "languages/LanguageFile.h"
#include "languages/modLanguages.h"

#include "app/modVantrel.h"
#include "resources/TextResources.h"

#include <QDir>
#include <QFile>

namespace modLanguages {
namespace {
constexpr auto CI = Qt::CaseInsensitive;

QString fillPlaceholders(QString text)
{
    // In help pages "[CompanyName]" shows the program name.
    text.replace(QLatin1String("[ProgramName]"), modVantrel::vantrelProgName, CI);
    text.replace(QLatin1String("[CompanyName]"), modVantrel::vantrelProgName, CI);
    text.replace(QLatin1String("[Website]"), modVantrel::vantrelWebsiteCaption, CI);
    text.replace(QLatin1String("[WebsiteURL]"), modVantrel::vantrelWebsiteURL, CI);
    return text;
}

// Splits at every "<h1>"; piece 0 is the introduction.
QStringList sections(const QString& text)
{
    QStringList pieces;
    qsizetype from = 0;
    for (;;) {
        const qsizetype at = text.indexOf(QLatin1String("<h1>"), from, CI);
        if (at < 0) {
            pieces << text.mid(from);
            return pieces;
        }
        pieces << text.mid(from, at - from);
        from = at + 4;
    }
}

QString buildPage(const QString& helpText, bool fontWrapper)
{
    const QStringList pieces = sections(fillPlaceholders(helpText));
    QStringList titles;
    for (const QString& piece : pieces) {
        const qsizetype end = piece.indexOf(QLatin1String("</h1>"), 0, CI);
        titles << (end >= 0 ? piece.left(end) : QString());
    }
    QString contents = QStringLiteral("<H1>") + getMessage(QStringLiteral("MSG_TOC")) + QStringLiteral("</H1>");
    for (qsizetype i = 1; i < pieces.size(); ++i)
        contents += QStringLiteral("<a href='#") + titles[i] + QStringLiteral("'>") + titles[i] + QStringLiteral("</a><BR>");
    if (fontWrapper)
        contents = QStringLiteral("<font face='Helvetica'><h3>") + contents + QStringLiteral("</h3></font>");
    QString body = pieces.value(0);
    for (qsizetype i = 1; i < pieces.size(); ++i)
        body += QStringLiteral("<a name='") + titles[i] + QStringLiteral("'></a><h1>") + pieces[i];
    const QString page = QStringLiteral("<HTML><HEAD><meta Content-Type: text/html; charset=utf-8></HEAD><BODY>")
        + contents + body + QStringLiteral("</BODY></HTML>");
    return fillPlaceholders(page);
}

QString withoutHelpTags(QString text)
{
    text.remove(QLatin1String("<APP_HELP_HTML>"), CI);
    text.remove(QLatin1String("</APP_HELP_HTML>"), CI);
    return text;
}

// Help text of the first group of that name: its whole items, help tags removed.
void buildFromGroups(const QString& text, const QString& name, bool fontWrapper)
{
    if (auto v = languageFile::version(text))
        helpVersion = *v;
    const auto group = languageFile::findGroup(text, name);
    if (!group) {
        strHelpFile.clear();
        return;
    }
    strHelpFile = buildPage(withoutHelpTags(languageFile::items(*group)), fontWrapper);
}
} // namespace

void LoadHelp(const QString& requested)
{
    const QString file = helpFile();
    if (file.isEmpty() || !QFile::exists(file))
        return;
    buildFromGroups(languageFile::read(file), languageFile::withoutFirstStar(requested), true);
}

void LoadHelpLocal()
{
    // Only the resources folder is read: a file in the working folder is never taken.
    const QString text = QString::fromUtf8(resources::HelpEN());
    if (text.isEmpty())
        return;
    buildFromGroups(text, defaultLanguageName(), false);
}

void LoadHelpLocalNew(const QString& requested)
{
    const QString name = languageFile::withoutFirstStar(requested);
    const QString file = programLanguageFile();
    if (file.isEmpty())
        return;
    languageFile::writeWhole(file, resources::Localization());
    const QString text = QFile::exists(file) ? languageFile::read(file) : QString();
    if (text.isEmpty())
        return;
    if (auto v = languageFile::version(text))
        helpVersion = *v;

    // The first group of that name whose items hold the help item supplies it.
    const QLatin1String open("<APP_HELP_HTML>");
    const QLatin1String close("</APP_HELP_HTML>");
    std::optional<QString> help;
    bool named = false;
    QString rest = text;
    while (auto group = languageFile::findGroup(rest, name)) {
        named = true;
        const QString items = languageFile::items(*group);
        const qsizetype at = items.indexOf(open, 0, CI);
        if (at >= 0) {
            const qsizetype from = at + open.size();
            const qsizetype end = items.indexOf(close, from, CI);
            help = end >= 0 ? items.mid(from, end - from) : items.mid(from);
            break;
        }
        // Go on after this group.
        const qsizetype groupAt = rest.indexOf(*group);
        rest = rest.mid(groupAt + group->size());
    }
    if (!named) {
        strHelpFile.clear();
        return;
    }
    strHelpFile = buildPage(help.value_or(QString()), false);
}

} // namespace modLanguages
