/*
 * Builds and takes apart the book's byte layout. splitFields cuts at the marker, makeBookBytes
 * writes name, count, thumbnail and pages in that order, and openBookPages and openBookListing
 * pick the fields back out by position. readPageCount cleans the count field and parses it with a
 * clamped reader, so any bytes give a number.
 */
#include "books/ColoringBookFormat.h"

#include <algorithm>
#include <limits>

namespace modColoringbook {

const QByteArray& fieldMarker()
{
    static const QByteArray marker("FILECB000000001");
    return marker;
}

const QByteArray& lineEnd()
{
    static const QByteArray end("\n");
    return end;
}

QList<QByteArray> splitFields(const QByteArray& bytes)
{
    const QByteArray& marker = fieldMarker();
    QList<QByteArray> fields;
    qsizetype from = 0;
    for (;;) {
        const qsizetype at = bytes.indexOf(marker, from);
        if (at < 0)
            break;
        fields.append(bytes.mid(from, at - from));
        from = at + marker.size();
    }
    // The tail is always added, so n markers give n + 1 fields.
    fields.append(bytes.mid(from));
    return fields;
}

QByteArray makeBookBytes(const QByteArray& name, const QByteArray& thumbnail,
                         const QList<QByteArray>& pages)
{
    const QByteArray& marker = fieldMarker();
    const QByteArray& end = lineEnd();
    qsizetype total = name.size() + thumbnail.size() + 4 * end.size() + 2 * marker.size() + 12;
    for (const QByteArray& page : pages)
        total += page.size() + 2 * end.size() + marker.size();

    QByteArray out;
    out.reserve(total);
    out += name;
    out += end;
    out += marker;
    out += end;
    // Two pages give five markers and six fields: the name, the count, the thumbnail, each page
    // framed by line ends, and a last field holding one line end.
    out += QByteArray::number(pages.size());
    out += end;
    out += marker;
    out += thumbnail;
    out += marker;
    out += end;
    for (const QByteArray& page : pages) {
        out += page;
        out += end;
        out += marker;
        out += end;
    }
    return out;
}

QList<QByteArray> openBookPages(const QByteArray& bytes)
{
    const QList<QByteArray> fields = splitFields(bytes);
    if (fields.size() < 5)
        return {};
    // Fields 0 to 2 are the header and the last field follows the final page marker, so both ends
    // are dropped; five fields is the fewest that leave a page.
    return fields.mid(3, fields.size() - 4);
}

namespace {
bool isPageSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

QByteArray trimSpace(const QByteArray& bytes)
{
    qsizetype first = 0;
    qsizetype last = bytes.size();
    while (first < last && isPageSpace(bytes.at(first)))
        ++first;
    while (last > first && isPageSpace(bytes.at(last - 1)))
        --last;
    return bytes.mid(first, last - first);
}

// The number at the start of a text, as a 32-bit integer; 0 when the text does not begin
// with one. Leading blanks and a sign are accepted, digits after a point are dropped.
int leadingNumber(const QByteArray& text)
{
    qsizetype i = 0;
    while (i < text.size() && (text.at(i) == ' ' || text.at(i) == '\t'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text.at(i) == '-' || text.at(i) == '+')) {
        negative = text.at(i) == '-';
        ++i;
    }
    qint64 value = 0;
    // Growth stops at INT_MAX + 1, so a long digit run cannot overflow; that bound lets
    // "-2147483648" reach INT_MIN, while "+2147483648" clamps to INT_MAX.
    constexpr qint64 limit = qint64(std::numeric_limits<int>::max()) + 1;
    for (; i < text.size() && text.at(i) >= '0' && text.at(i) <= '9'; ++i)
        value = std::min(limit, value * 10 + (text.at(i) - '0'));
    if (negative)
        value = -value;
    return int(std::clamp<qint64>(value, std::numeric_limits<int>::min(),
                                  std::numeric_limits<int>::max()));
}
} // namespace

QByteArray trimPage(const QByteArray& field)
{
    return trimSpace(field);
}

int readPageCount(const QByteArray& field)
{
    QByteArray text = field.trimmed();
    for (char& c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 32 || u > 127)
            c = '.';
    }
    // Line ends are already dots by now; removing them and the dots is one step.
    text.replace("\r\n", "");
    text.replace('\r', "");
    text.replace('\n', "");
    // Removing the dots also joins digits split by any other control or high byte, so "1", a
    // control byte, "2" reads as 12; a decimal point goes too, so "3.5" reads as 35.
    text.replace('.', "");
    return leadingNumber(text);
}

std::optional<BookListing> openBookListing(const QByteArray& bytes)
{
    const QList<QByteArray> fields = splitFields(bytes);
    // A header with no page still lists, with pagesHeld 0.
    if (fields.size() < 3)
        return std::nullopt;
    BookListing row;
    row.name = fields.at(0);
    row.pageCount = readPageCount(fields.at(1));
    row.thumbnail = fields.at(2);
    row.pagesHeld = pagesInFields(fields.size());
    return row;
}

} // namespace modColoringbook
