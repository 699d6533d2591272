#include "languages/LanguageFile.h"
#include "languages/modLanguages.h"

#include "app/modVantrel.h"
#include "resources/TextResources.h"

#include <QFile>
#include <QHash>

namespace modLanguages {
namespace {
constexpr auto CI = Qt::CaseInsensitive;

// What a builder leaves for the page: the help text of one language, built into the page
// only when the page is wanted, or the English help when that text is out of bounds.
struct HelpRequest {
    QString helpText;
    bool fontWrapper = false;
    bool english = false;
};

struct HelpState {
    std::optional<HelpRequest> pending;
    // Pages already built in this run, by the text they were built from.
    QHash<QString, QString> built;
    HelpBuildCounts counts;
};

HelpState& state()
{
    static HelpState s;
    return s;
}

QString fillPlaceholders(QString text)
{
    // In help pages "[CompanyName]" shows the program name.
    text.replace(QLatin1String("[ProgramName]"), modVantrel::vantrelProgName, CI);
    text.replace(QLatin1String("[CompanyName]"), modVantrel::vantrelProgName, CI);
    text.replace(QLatin1String("[Website]"), modVantrel::vantrelWebsiteCaption, CI);
    text.replace(QLatin1String("[WebsiteURL]"), modVantrel::vantrelWebsiteURL, CI);
    return text;
}

QString withoutHelpTags(QString text)
{
    text.remove(QLatin1String("<APP_HELP_HTML>"), CI);
    text.remove(QLatin1String("</APP_HELP_HTML>"), CI);
    return text;
}

// Starts of the sections after each "<h1>"; nothing when there are more than the page may hold.
std::optional<QList<qsizetype>> sectionStarts(const QString& text)
{
    QList<qsizetype> starts;
    for (qsizetype at = text.indexOf(QLatin1String("<h1>"), 0, CI); at >= 0;
         at = text.indexOf(QLatin1String("<h1>"), at + 4, CI)) {
        if (starts.size() == kMaxHelpSections)
            return std::nullopt;
        starts << at + 4;
    }
    return starts;
}

// The page of a help text; nothing when it would hold more sections or bytes than allowed.
// Every part of the page holds the whole text, so a text already over the byte limit is
// refused before anything is built.
std::optional<QString> buildPage(const QString& helpText, bool fontWrapper)
{
    const QString text = fillPlaceholders(helpText);
    if (text.size() > kMaxHelpPageBytes)
        return std::nullopt;
    const auto starts = sectionStarts(text);
    if (!starts)
        return std::nullopt;

    const qsizetype n = starts->size();
    const auto section = [&](qsizetype i) {
        // Section 0 is the introduction; section i (1..n) runs from its "<h1>" to the next one.
        const qsizetype from = i == 0 ? 0 : starts->at(i - 1);
        const qsizetype to = i == n ? text.size() : starts->at(i) - 4;
        return QStringView(text).mid(from, to - from);
    };
    const auto title = [&](QStringView p) {
        const qsizetype end = p.indexOf(QLatin1String("</h1>"), 0, CI);
        return end >= 0 ? p.left(end) : QStringView();
    };

    QString contents = QStringLiteral("<H1>") + getCaption(QStringLiteral("MSG_TOC")) + QStringLiteral("</H1>");
    QString body = section(0).toString();
    for (qsizetype i = 1; i <= n; ++i) {
        const QStringView p = section(i);
        const QStringView t = title(p);
        contents += QLatin1String("<a href='#");
        contents += t;
        contents += QLatin1String("'>");
        contents += t;
        contents += QLatin1String("</a><BR>");
        body += QLatin1String("<a name='");
        body += t;
        body += QLatin1String("'></a><h1>");
        body += p;
        ++state().counts.sections;
        if ((contents.size() + body.size()) > kMaxHelpPageBytes)
            return std::nullopt;
    }
    if (fontWrapper)
        contents = QStringLiteral("<font face='Helvetica'><h3>") + contents + QStringLiteral("</h3></font>");
    const QString page = fillPlaceholders(QStringLiteral("<HTML><HEAD><meta Content-Type: text/html; charset=utf-8></HEAD><BODY>")
                                          + contents + body + QStringLiteral("</BODY></HTML>"));
    if (page.toUtf8().size() > kMaxHelpPageBytes)
        return std::nullopt;
    ++state().counts.pages;
    return page;
}

// The page of a help text, built at most once per run; nothing when out of bounds.
std::optional<QString> cachedPage(const QString& helpText, bool fontWrapper)
{
    // The contents heading follows the loaded language, so it is part of what the page is
    // built from.
    const QString key = QString::number(qHash(helpText)) + QLatin1Char('|') + QString::number(helpText.size())
        + (fontWrapper ? QLatin1String("|w|") : QLatin1String("|-|")) + getCaption(QStringLiteral("MSG_TOC"));
    HelpState& s = state();
    const auto hit = s.built.constFind(key);
    if (hit != s.built.cend())
        return *hit;
    std::optional<QString> page = buildPage(helpText, fontWrapper);
    if (page)
        s.built.insert(key, *page);
    return page;
}

// The help text of the English group of the shipped English help, if it has one.
std::optional<QString> englishHelpText()
{
    const QString text = QString::fromUtf8(resources::HelpEN());
    const auto group = languageFile::findGroupView(text, defaultLanguageName());
    if (!group)
        return std::nullopt;
    return withoutHelpTags(languageFile::itemsView(*group).toString());
}

QString englishPage()
{
    const auto help = englishHelpText();
    return help ? cachedPage(*help, false).value_or(QString()) : QString();
}

// Leaves a help text for the page; one that cannot be within bounds leaves the English help
// at once, so that no oversized text is kept waiting. (Filled placeholders shrink a text
// by less than half, hence the margin on its size.)
void request(QString helpText, bool fontWrapper)
{
    HelpRequest r;
    if (helpText.size() > 4 * kMaxHelpPageBytes || helpText.count(QStringLiteral("<h1>"), CI) > kMaxHelpSections)
        r.english = true;
    else
        r.helpText = std::move(helpText);
    r.fontWrapper = fontWrapper;
    state().pending = std::move(r);
}

void noPage()
{
    state().pending.reset();
    strHelpFile.clear();
}

// Help text of the first group of that name: its whole items, help tags removed.
void requestFromGroups(const QString& text, const QString& name, bool fontWrapper)
{
    if (auto v = languageFile::version(text))
        helpVersion = *v;
    const auto group = languageFile::findGroupView(text, name);
    if (!group) {
        noPage();
        return;
    }
    request(withoutHelpTags(languageFile::itemsView(*group).toString()), fontWrapper);
}
} // namespace

const QString& helpPage()
{
    HelpState& s = state();
    if (s.pending) {
        const HelpRequest r = std::move(*s.pending);
        s.pending.reset();
        std::optional<QString> page;
        if (!r.english)
            page = cachedPage(r.helpText, r.fontWrapper);
        strHelpFile = page ? *page : englishPage();
    }
    return strHelpFile;
}

void useEnglishHelp()
{
    HelpRequest r;
    r.english = true;
    state().pending = r;
}

bool helpFileWithinBounds(const QString& text)
{
    for (const QStringView group : languageFile::groupViews(text)) {
        const QString help = withoutHelpTags(languageFile::itemsView(group).toString());
        if (!buildPage(help, true))
            return false;
    }
    return true;
}

const HelpBuildCounts& helpBuildCounts()
{
    return state().counts;
}

void resetHelpPages()
{
    state() = HelpState{};
}

void LoadHelp(const QString& requested)
{
    const QString file = helpFile();
    if (file.isEmpty() || !QFile::exists(file))
        return;
    // A help file out of a download's bounds is not read: the English help stands in.
    const std::optional<QByteArray> bytes = languageFile::readWithinBounds(file);
    if (!bytes) {
        useEnglishHelp();
        return;
    }
    requestFromGroups(QString::fromUtf8(*bytes), languageFile::withoutFirstStar(requested), true);
}

void LoadHelpLocal()
{
    // Only the shipped text: nothing is read from whatever folder the program runs in.
    const QString text = QString::fromUtf8(resources::HelpEN());
    if (text.isEmpty())
        return;
    requestFromGroups(text, defaultLanguageName(), false);
    helpPage();
}

void LoadHelpLocalNew(const QString& requested)
{
    const QString name = languageFile::withoutFirstStar(requested);
    const QString file = programLanguageFile();
    if (file.isEmpty())
        return;
    languageFile::writeWhole(file, resources::Localization());
    const QString text = QString::fromUtf8(languageFile::readWithinBounds(file).value_or(QByteArray()));
    if (text.isEmpty())
        return;
    if (auto v = languageFile::version(text))
        helpVersion = *v;

    // The first group of that name whose items hold the help item supplies it.
    const QLatin1String open("<APP_HELP_HTML>");
    const QLatin1String close("</APP_HELP_HTML>");
    std::optional<QString> help;
    bool named = false;
    QStringView rest = text;
    while (auto group = languageFile::findGroupView(rest, name)) {
        named = true;
        const QStringView items = languageFile::itemsView(*group);
        const qsizetype at = items.indexOf(open, 0, CI);
        if (at >= 0) {
            const qsizetype from = at + open.size();
            const qsizetype end = items.indexOf(close, from, CI);
            help = (end >= 0 ? items.mid(from, end - from) : items.mid(from)).toString();
            break;
        }
        // Go on after this group.
        rest = rest.sliced(group->data() - rest.data() + group->size());
    }
    if (!named) {
        noPage();
        return;
    }
    request(help.value_or(QString()), false);
    helpPage();
}

} // namespace modLanguages
