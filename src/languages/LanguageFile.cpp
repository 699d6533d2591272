/*
 * Reads language files by searching their text for tags with letter case ignored, over either
 * decoded text (QStringView) or raw UTF-8 bytes carried in QLatin1String views. The templated
 * helpers work the same on both view types, and decoded() turns a piece into a QString only once
 * it is picked. scanGroups cuts each LANGUAGE_GROUP span with its name, and the finders stop at
 * the first name that matches. Item lines are cut by itemKey and itemTextView, and both
 * withItemCut and itemsWithinBounds reuse that cut, so trimming a line and checking its bound
 * agree.
 */
#include "languages/LanguageFile.h"

#include "app/modUsefulFunctions.h"
#include "languages/modLanguages.h"

#include <QFile>

namespace languageFile {
namespace {
// Every tag search in this file ignores letter case.
constexpr auto CI = Qt::CaseInsensitive;

// A view's text: UTF-16 as it is, or UTF-8 bytes decoded.
QString decoded(QStringView v)
{
    return v.toString();
}
QString decoded(QLatin1String v)
{
    // The bytes are read as UTF-8 whatever the view type says; an invalid sequence decodes to
    // replacement characters.
    return QString::fromUtf8(v.data(), v.size());
}

// Text after the opening tag up to the next "<" or ">".
template <class View>
QString valueAfter(View text, qsizetype tagEnd)
{
    // Runs to the next "<" or ">", or to the end of the text when there is neither; for
    // "<LOCALIZATION_FILE_VERSION>1.2</...", the value is "1.2".
    qsizetype end = tagEnd;
    while (end < text.size() && text[end] != QLatin1Char('<') && text[end] != QLatin1Char('>'))
        ++end;
    return decoded(text.mid(tagEnd, end - tagEnd));
}

// The value after the first open tag, when the text also holds the closing tag.
template <class View>
std::optional<QString> taggedValue(View text, QLatin1String open, QLatin1String close)
{
    // Only the presence of the closing tag is checked, not where it is, so the value is always cut
    // by valueAfter's "<" or ">" rule.
    const qsizetype at = text.indexOf(open, 0, CI);
    if (at < 0 || !text.contains(close, CI))
        return std::nullopt;
    return valueAfter(text, at + open.size());
}

// One group found by scanGroups: its text runs from "<LANGUAGE_GROUP" up to, not including, its
// closing tag; the name is absent when the group has no complete name tags.
template <class View>
struct Group {
    View text;
    std::optional<View> name;
};

// Text between the first open tag and the first close tag after it.
template <class View>
std::optional<View> betweenView(View text, QLatin1String open, QLatin1String close)
{
    const qsizetype start = text.indexOf(open, 0, CI);
    if (start < 0)
        return std::nullopt;
    const qsizetype from = start + open.size();
    // The close tag is searched only after the open tag; when the two are adjacent the result is
    // an empty view, which is not the same as nullopt.
    const qsizetype end = text.indexOf(close, from, CI);
    if (end < 0)
        return std::nullopt;
    return text.mid(from, end - from);
}

// Walks the groups in file order; stops at the first one for which visit returns true,
// or at a group with no closing tag. Groups are views into the text: nothing is copied.
// The tags are plain ASCII, so UTF-8 bytes are searched as they are, without decoding.
template <class View, class Visit>
void scanGroups(View text, Visit visit)
{
    // The open tag has no ">" so that a group tag carrying attributes such as xml:lang still
    // matches.
    const QLatin1String open("<LANGUAGE_GROUP");
    const QLatin1String close("</LANGUAGE_GROUP>");
    qsizetype pos = 0;
    for (;;) {
        const qsizetype start = text.indexOf(open, pos, CI);
        if (start < 0)
            return;
        const qsizetype end = text.indexOf(close, start, CI);
        if (end < 0)
            return;
        Group<View> g;
        // The group view keeps its opening tag, so later searches for xml:lang inside it still
        // find the attribute.
        g.text = text.mid(start, end - start);
        g.name = betweenView(g.text, QLatin1String("<LANGUAGE_NAME>"), QLatin1String("</LANGUAGE_NAME>"));
        // The next search starts after this closing tag, so each group is visited once and the
        // text between groups is skipped.
        pos = end + close.size();
        if (visit(g))
            return;
    }
}

// Wraps the bytes without copying; every view built from it stays valid only while the caller's
// QByteArray lives and is unchanged.
QLatin1String bytesView(const QByteArray& bytes)
{
    return QLatin1String(bytes.constData(), bytes.size());
}
} // namespace

QString read(const QString& path)
{
    QFile file(path);
    // An unreadable file and an empty file both give an empty string.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

bool writeWhole(const QString& path, const QByteArray& bytes)
{
    return modUsefulFunctions::writeFileAtomically(path, bytes);
}

std::optional<QString> version(const QString& text)
{
    return taggedValue(text, QLatin1String("<LOCALIZATION_FILE_VERSION>"), QLatin1String("</LOCALIZATION_FILE_VERSION>"));
}

QString languageCode(QStringView groupText)
{
    // Example: for `<LANGUAGE_GROUP xml:lang="fr">`, the cut keeps `xml:lang="fr">`, and removing
    // the attribute name, the quotes, "<" and ">" leaves "fr".
    const qsizetype at = groupText.indexOf(QLatin1String("xml:lang="), 0, CI);
    if (at < 0)
        return {};
    // At most 99 characters are kept; when no ">" falls within them, all 99 stay, less the removed
    // characters.
    QString part = groupText.mid(at, 99).toString();
    const qsizetype gt = part.indexOf(QLatin1Char('>'));
    if (gt >= 0)
        part.truncate(gt + 1);
    // Every occurrence of the attribute name in the cut is removed, not only the first.
    part.remove(QLatin1String("xml:lang="), CI);
    part.remove(QLatin1Char('"'));
    part.remove(QLatin1Char('<'));
    part.remove(QLatin1Char('>'));
    return part;
}

std::optional<QStringView> findGroupView(QStringView text, const QString& name)
{
    // The first group whose name matches wins; a group without a name tag never matches.
    std::optional<QStringView> found;
    scanGroups(text, [&](const Group<QStringView>& g) {
        if (g.name && g.name->compare(name, CI) == 0) {
            found = g.text;
            return true;
        }
        return false;
    });
    return found;
}

std::optional<QString> findGroup(const QString& text, const QString& name)
{
    // Copies the group out of the text, so the result no longer depends on the text's lifetime.
    if (auto group = findGroupView(text, name))
        return group->toString();
    return std::nullopt;
}

QList<QStringView> groupViews(QStringView text)
{
    QList<QStringView> groups;
    scanGroups(text, [&](const Group<QStringView>& g) {
        groups << g.text;
        return false;
    });
    return groups;
}

QStringList groupNames(const QString& text)
{
    QStringList names;
    scanGroups(QStringView(text), [&](const Group<QStringView>& g) {
        // A nameless group gives a null string, so the names stay in step with the groups of
        // groupViews.
        names << (g.name ? g.name->toString() : QString());
        return false;
    });
    return names;
}

std::optional<QString> versionUtf8(const QByteArray& bytes)
{
    return taggedValue(bytesView(bytes), QLatin1String("<LOCALIZATION_FILE_VERSION>"),
                       QLatin1String("</LOCALIZATION_FILE_VERSION>"));
}

QStringList groupNamesUtf8(const QByteArray& bytes)
{
    QStringList names;
    scanGroups(bytesView(bytes), [&](const Group<QLatin1String>& g) {
        // Each name is decoded on its own; the rest of the bytes are never decoded.
        names << (g.name ? decoded(*g.name) : QString());
        return false;
    });
    return names;
}

std::optional<QLatin1String> findGroupUtf8(const QByteArray& bytes, const QString& name)
{
    std::optional<QLatin1String> found;
    scanGroups(bytesView(bytes), [&](const Group<QLatin1String>& g) {
        // Names are decoded before comparing so that non-ASCII names are matched as text; the
        // group found is a view into the caller's bytes.
        if (g.name && decoded(*g.name).compare(name, CI) == 0) {
            found = g.text;
            return true;
        }
        return false;
    });
    return found;
}

QString languageCodeUtf8(QLatin1String group)
{
    // The code is cut from at most 99 characters after "xml:lang=": a few hundred bytes
    // hold them in any encoding.
    const qsizetype at = group.indexOf(QLatin1String("xml:lang="), 0, CI);
    // mid clamps to the end of the bytes, so a short group is passed whole.
    return at < 0 ? QString() : languageCode(decoded(group.mid(at, 400)));
}

std::optional<QString> translationSourceUtf8(QLatin1String group)
{
    return taggedValue(group, QLatin1String("<TRANSLATION_SOURCE>"), QLatin1String("</TRANSLATION_SOURCE>"));
}

QLatin1String itemsUtf8(QLatin1String group)
{
    // A null view when either items tag is missing.
    return betweenView(group, QLatin1String("<TRANSLATION_ITEMS>"), QLatin1String("</TRANSLATION_ITEMS>"))
        .value_or(QLatin1String());
}

std::optional<QString> translationSource(QStringView groupText)
{
    return taggedValue(groupText, QLatin1String("<TRANSLATION_SOURCE>"), QLatin1String("</TRANSLATION_SOURCE>"));
}

QString items(const QString& groupText)
{
    // Copies the items out, unlike itemsView, which points into the group text.
    return itemsView(groupText).toString();
}

QStringView itemsView(QStringView groupText)
{
    return betweenView(groupText, QLatin1String("<TRANSLATION_ITEMS>"), QLatin1String("</TRANSLATION_ITEMS>"))
        .value_or(QStringView());
}

// Example: "<MSG_OK>OK</MSG_OK>" gives head "<MSG_OK" and key "MSG_OK"; "<a>x</a>" gives head
// "<a", two characters, so it holds no item; a line without "<" before its ">" gives the whole
// head as the key.
QStringView itemKey(QStringView line)
{
    if (line.isEmpty())
        return {};
    const qsizetype gt = line.indexOf(QLatin1Char('>'));
    const QStringView head = gt < 0 ? line : line.left(gt);
    if (head.size() <= 2)
        return {};
    const qsizetype lt = head.indexOf(QLatin1Char('<'));
    // Not null even when empty, so that "<<>" still names the empty key.
    return lt < 0 ? head : head.sliced(lt + 1);
}

std::optional<QString> itemText(const QString& line, const QString& key)
{
    const QStringView lineKey = itemKey(line);
    // Another key gives nullopt, while the right key whose tags are not both found gives an empty
    // string.
    if (lineKey.isNull() || lineKey.compare(key, CI) != 0)
        return std::nullopt;
    // Tags are built from the caller's key; the search ignores case, so "msg_ok" finds
    // "<MSG_OK>...</MSG_OK>" and yields "OK".
    const QString open = QLatin1Char('<') + key + QLatin1Char('>');
    const QString close = QLatin1String("</") + key + QLatin1Char('>');
    const qsizetype start = line.indexOf(open, 0, CI);
    if (start < 0)
        return QString();
    const qsizetype from = start + open.size();
    const qsizetype end = line.indexOf(close, from, CI);
    // An item whose closing tag is not on this line yields nothing here.
    return end < 0 ? QString() : line.mid(from, end - from);
}

QString withoutFirstStar(QString name)
{
    // Only the first "*" goes: "*French*" becomes "French*".
    const qsizetype star = name.indexOf(QLatin1Char('*'));
    if (star >= 0)
        name.remove(star, 1);
    return name;
}

qsizetype lineCount(const QByteArray& text)
{
    // Each "\r\n" is counted once: "a\r\nb\nc\rd" has two "\n", two "\r" and one "\r\n", so 2 + 2
    // - 1 + 1 = 4; an empty text counts as one line.
    return text.count('\n') + text.count('\r') - text.count("\r\n") + 1;
}

std::optional<QByteArray> readWithinBounds(const QString& path)
{
    QFile file(path);
    // The claimed size is checked first, so an oversized file is rejected before anything is read.
    if (!file.open(QIODevice::ReadOnly) || file.size() > modLanguages::kMaxLanguageFileBytes)
        return std::nullopt;
    // Read no further than the bound, whatever the file claims.
    QByteArray bytes = file.read(modLanguages::kMaxLanguageFileBytes + 1);
    // Leading and trailing whitespace is trimmed before counting, so trailing line ends add no
    // lines.
    if (bytes.size() > modLanguages::kMaxLanguageFileBytes
        || lineCount(bytes.trimmed()) > modLanguages::kMaxLanguageFileLines)
        return std::nullopt;
    return bytes;
}

QStringView itemTextView(QStringView line)
{
    // Unlike itemText, the key comes from the line itself, so any item line gives its own text.
    const QStringView key = itemKey(line);
    if (key.isNull())
        return {};
    const QString open = QLatin1Char('<') + key.toString() + QLatin1Char('>');
    const QString close = QLatin1String("</") + key.toString() + QLatin1Char('>');
    const qsizetype start = line.indexOf(open, 0, CI);
    if (start < 0)
        return {};
    const qsizetype from = start + open.size();
    const qsizetype end = line.indexOf(close, from, CI);
    return end < 0 ? QStringView() : line.mid(from, end - from);
}

QString withItemCut(QString line, qsizetype maxChars)
{
    // The item text lies inside the line, so a line within the bound never needs a cut.
    if (line.size() <= maxChars)
        return line;
    const QStringView text = itemTextView(line);
    if (text.size() <= maxChars)
        return line;
    qsizetype keep = maxChars;
    // Example with maxChars 5: "<K>abcdefgh</K>" keeps "abcde" and becomes "<K>abcde</K>"; if the
    // fifth kept unit were a high surrogate, only four would be kept.
    if (keep > 0 && text[keep - 1].isHighSurrogate())
        --keep;
    // The view points into this line's buffer, so the pointer difference is the text's offset in
    // the line; it is taken before remove changes the line.
    const qsizetype start = text.data() - line.constData();
    line.remove(start + keep, text.size() - keep);
    return line;
}

bool itemsWithinBounds(QStringView text, qsizetype maxChars)
{
    for (const QStringView group : groupViews(text)) {
        bool inHelp = false;
        // Item lines are split at "\n" only; a "\r" before it stays part of the line.
        for (const QStringView line : itemsView(group).tokenize(u'\n')) {
            // The help item runs over lines and is skipped from the line holding its opening tag
            // through the line holding its closing tag, both included; when both tags share one
            // line, only that line is skipped.
            if (!inHelp && line.contains(QLatin1String("<APP_HELP_HTML>"), CI))
                inHelp = true;
            if (inHelp) {
                inHelp = !line.contains(QLatin1String("</APP_HELP_HTML>"), CI);
                continue;
            }
            // The same two tests withItemCut makes, so any line this rejects is one withItemCut
            // would shorten.
            if (line.size() > maxChars && itemTextView(line).size() > maxChars)
                return false;
        }
    }
    return true;
}

} // namespace languageFile
