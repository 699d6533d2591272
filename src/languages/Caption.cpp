#include "languages/LanguageFile.h"
#include "languages/modLanguages.h"

#include "app/modVantrel.h"

#include <QHash>
#include <QRandomGenerator>
#include <QVarLengthArray>
#include <vector>

namespace modLanguages {
namespace {

// The loaded lines indexed by item key, letter case folded: an open-addressing table of
// line numbers, the first line of a key winning as in a walk from the top. The index keeps
// a shared copy of the list it was built from, so any change to aLangData detaches the
// list and shows as a different buffer.
struct CaptionIndex {
    struct Slot {
        qint32 line = -1;
        quint32 hash = 0;
    };
    QStringList source;
    std::vector<Slot> table;
    quint32 mask = 0;
};

CaptionIndex& index()
{
    static CaptionIndex i;
    return i;
}

CaptionCounts s_counts;

// Drawn afresh in every process, so that no file can carry keys chosen to meet in the table.
size_t hashSeed()
{
    static const size_t seed = size_t(QRandomGenerator::system()->generate64());
    return seed;
}

// A seeded hash of the key's code points folded as QString's case-insensitive compare folds
// them; letters of plain ASCII, the usual keys, take a short way.
quint32 foldedHash(QStringView key)
{
    QVarLengthArray<char32_t, 64> folded;
    const qsizetype n = key.size();
    for (qsizetype i = 0; i < n; ++i) {
        char32_t c = key[i].unicode();
        if (c < 0x80) {
            if (c >= 'A' && c <= 'Z')
                c += 'a' - 'A';
        } else {
            if (QChar::isHighSurrogate(c) && i + 1 < n && key[i + 1].isLowSurrogate())
                c = QChar::surrogateToUcs4(char16_t(c), key[++i].unicode());
            c = QChar::toCaseFolded(c);
        }
        folded.append(c);
    }
    return quint32(qHashBits(folded.constData(), size_t(folded.size()) * sizeof(char32_t), hashSeed()));
}

bool builtFrom(const QStringList& source, const QStringList& lines)
{
    if (source.size() != lines.size())
        return false;
    return lines.isEmpty() || source.constData() == lines.constData();
}

void build(const QStringList& lines)
{
    CaptionIndex& ix = index();
    ++s_counts.indexBuilds;
    ix.source = lines;
    quint32 capacity = 16;
    while (capacity < quint32(lines.size()) * 2 && capacity < (1u << 30))
        capacity <<= 1;
    ix.table.assign(capacity, CaptionIndex::Slot{});
    ix.mask = capacity - 1;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QStringView key = languageFile::itemKey(lines.at(i));
        if (key.isNull())
            continue;
        const quint32 h = foldedHash(key);
        for (quint32 at = h & ix.mask;; at = (at + 1) & ix.mask) {
            ++s_counts.slotsProbed;
            CaptionIndex::Slot& slot = ix.table[at];
            if (slot.line < 0) {
                slot = {qint32(i), h};
                break;
            }
            if (slot.hash == h && languageFile::itemKey(lines.at(slot.line)).compare(key, Qt::CaseInsensitive) == 0)
                break; // an earlier line already has this key
        }
    }
}

// The first loaded line whose item key is this key, or null.
const QString* lineOf(const QString& key)
{
    if (!builtFrom(index().source, aLangData))
        build(aLangData);
    const CaptionIndex& ix = index();
    if (ix.source.isEmpty())
        return nullptr;
    const quint32 h = foldedHash(key);
    for (quint32 at = h & ix.mask;; at = (at + 1) & ix.mask) {
        ++s_counts.slotsProbed;
        const CaptionIndex::Slot& slot = ix.table[at];
        if (slot.line < 0)
            return nullptr;
        if (slot.hash == h) {
            ++s_counts.linesCompared;
            const QString& line = ix.source.at(slot.line);
            if (languageFile::itemKey(line).compare(key, Qt::CaseInsensitive) == 0)
                return &line;
        }
    }
}

} // namespace

const CaptionCounts& captionCounts()
{
    return s_counts;
}

void indexLanguageLines()
{
    if (!builtFrom(index().source, aLangData))
        build(aLangData);
}

QString getCaption(const QString& key)
{
    QString text;
    if (const QString* line = lineOf(key))
        text = languageFile::itemText(*line, key).value_or(QString());
    if (text.isEmpty())
        text = getMessage(key);

    const std::pair<QLatin1String, const QString*> placeholders[] = {
        {QLatin1String("[ProgramName]"), &modVantrel::vantrelProgName},
        {QLatin1String("[CompanyName]"), &modVantrel::vantrelCompany},
        {QLatin1String("[Website]"), &modVantrel::vantrelWebsiteCaption},
        {QLatin1String("[WebsiteURL]"), &modVantrel::vantrelWebsiteURL},
    };
    for (const auto& [placeholder, value] : placeholders) {
        const qsizetype at = text.indexOf(placeholder, 0, Qt::CaseInsensitive);
        if (at >= 0)
            text.replace(at, placeholder.size(), *value);
    }
    text = text.trimmed();
    if (!text.isEmpty())
        text[0] = text[0].toUpper();
    return text;
}

} // namespace modLanguages
