#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// The cutting rules that every reader of a language file applies. The files are searched
// as plain text for their tags, letter case ignored; they are never parsed as XML.
namespace languageFile {

// The whole file as UTF-8; empty when it is missing or unreadable.
QString read(const QString& path);
// Replaces the file with these bytes at once; false on failure (the old file stays).
bool writeWhole(const QString& path, const QByteArray& bytes);

// The version after the first version tag, when the file has both version tags.
std::optional<QString> version(const QString& text);
// The code of a group's "xml:lang=" attribute; empty when there is none.
QString languageCode(QStringView groupText);
// The text of the first group of that name (its first "*" removed by the caller).
std::optional<QString> findGroup(const QString& text, const QString& name);
// The same as a view into the text.
std::optional<QStringView> findGroupView(QStringView text, const QString& name);
// Every group's text in file order, as views into the text.
QList<QStringView> groupViews(QStringView text);
// The names of all groups in file order; a group without a name gives "".
QStringList groupNames(const QString& text);
// A group's translation source, when it has both tags.
std::optional<QString> translationSource(QStringView groupText);
// The text between the first item tags of a group; empty without both.
QString items(const QString& groupText);
QStringView itemsView(QStringView groupText);
// The key of an item line: what follows the first "<" before the first ">"; a null view
// when the line holds no item (empty, or two characters or fewer before its first ">").
QStringView itemKey(QStringView line);
// The text of one item of a line, when the line's key is that key (letter case ignored).
std::optional<QString> itemText(const QString& line, const QString& key);
// The same readers over a file's UTF-8 bytes: the tags are ASCII, so only what is returned
// is decoded. Groups and items are views into the bytes.
std::optional<QString> versionUtf8(const QByteArray& bytes);
QStringList groupNamesUtf8(const QByteArray& bytes);
std::optional<QLatin1String> findGroupUtf8(const QByteArray& bytes, const QString& name);
QString languageCodeUtf8(QLatin1String group);
std::optional<QString> translationSourceUtf8(QLatin1String group);
QLatin1String itemsUtf8(QLatin1String group);
// Removes the first "*".
QString withoutFirstStar(QString name);

// The bounds a language file keeps, downloaded or installed.
// Lines of a text, whatever its line ends.
qsizetype lineCount(const QByteArray& text);
// The bytes of the file when it is no larger and has no more lines than a download may
// have; nothing when it is missing, unreadable or out of those bounds.
std::optional<QByteArray> readWithinBounds(const QString& path);
// The text an item line gives its own key: between its opening tag and the closing tag
// after it, as the lookup cuts it; empty when the line gives none.
QStringView itemTextView(QStringView line);
// The line with its item's text cut to `maxChars` (a surrogate pair is never split).
QString withItemCut(QString line, qsizetype maxChars);
// Whether every item line of every group gives at most `maxChars`; the help item, which
// runs over lines, is not an item line.
bool itemsWithinBounds(QStringView text, qsizetype maxChars);

} // namespace languageFile
