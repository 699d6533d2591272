#include "languages/HelpMarkup.h"

#include "net/WebAddress.h"

#include <QVarLengthArray>
#include <algorithm>

namespace helpMarkup {

namespace {

enum class Kind {
    Block,     // p, h1 .. h6, and the plain block that holds text standing outside any
    List,      // ul, ol
    Item,      // li
    Inline,    // b, strong, i, em, font, a
    LineBreak, // br
    Frame,     // html, body: dropped, what they hold kept
    Hidden,    // head, title, script, style, template: dropped with what they hold
    InlineOther, // dropped, what it holds kept, run on with the text around it
    Other,     // any other tag: dropped, what it holds kept as a separate word
};

struct Tag {
    QLatin1String name;
    Kind kind;
};

// The tags known by name, with letter case folded; any other is `Other`.
Tag tagOf(QStringView name)
{
    static const Tag known[] = {
        {QLatin1String("p"), Kind::Block}, {QLatin1String("h1"), Kind::Block}, {QLatin1String("h2"), Kind::Block},
        {QLatin1String("h3"), Kind::Block}, {QLatin1String("h4"), Kind::Block}, {QLatin1String("h5"), Kind::Block},
        {QLatin1String("h6"), Kind::Block}, {QLatin1String("ul"), Kind::List}, {QLatin1String("ol"), Kind::List},
        {QLatin1String("li"), Kind::Item}, {QLatin1String("b"), Kind::Inline}, {QLatin1String("strong"), Kind::Inline},
        {QLatin1String("i"), Kind::Inline}, {QLatin1String("em"), Kind::Inline}, {QLatin1String("font"), Kind::Inline},
        {QLatin1String("a"), Kind::Inline}, {QLatin1String("br"), Kind::LineBreak}, {QLatin1String("html"), Kind::Frame},
        {QLatin1String("body"), Kind::Frame}, {QLatin1String("head"), Kind::Hidden}, {QLatin1String("title"), Kind::Hidden},
        {QLatin1String("script"), Kind::Hidden}, {QLatin1String("style"), Kind::Hidden},
        {QLatin1String("template"), Kind::Hidden}, {QLatin1String("span"), Kind::InlineOther},
        {QLatin1String("u"), Kind::InlineOther}, {QLatin1String("s"), Kind::InlineOther},
        {QLatin1String("sub"), Kind::InlineOther}, {QLatin1String("sup"), Kind::InlineOther},
        {QLatin1String("small"), Kind::InlineOther}, {QLatin1String("big"), Kind::InlineOther},
        {QLatin1String("code"), Kind::InlineOther}, {QLatin1String("tt"), Kind::InlineOther},
        {QLatin1String("strike"), Kind::InlineOther}, {QLatin1String("del"), Kind::InlineOther},
        {QLatin1String("ins"), Kind::InlineOther}, {QLatin1String("mark"), Kind::InlineOther},
        {QLatin1String("kbd"), Kind::InlineOther}, {QLatin1String("var"), Kind::InlineOther},
        {QLatin1String("abbr"), Kind::InlineOther}, {QLatin1String("cite"), Kind::InlineOther},
        {QLatin1String("q"), Kind::InlineOther}, {QLatin1String("nobr"), Kind::InlineOther},
        {QLatin1String("wbr"), Kind::InlineOther},
    };
    for (const Tag& t : known)
        if (t.name.size() == name.size() && name.compare(t.name, Qt::CaseInsensitive) == 0)
            return t;
    return {QLatin1String(), Kind::Other};
}

bool holdsBlocks(Kind kind)
{
    return kind == Kind::Block || kind == Kind::List || kind == Kind::Item;
}

bool isSpace(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
}

bool isLetter(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool isNameChar(char16_t c)
{
    return isLetter(c) || (c >= u'0' && c <= u'9');
}

// An attribute value as the page shows it again, quoted.
QString quoted(QStringView value)
{
    QString out = QStringLiteral("'");
    for (const QChar c : value) {
        switch (c.unicode()) {
        case u'\'': out += QLatin1String("&#39;"); break;
        case u'"': out += QLatin1String("&quot;"); break;
        case u'<': out += QLatin1String("&lt;"); break;
        case u'>': out += QLatin1String("&gt;"); break;
        default: out += c;
        }
    }
    return out + QLatin1Char('\'');
}

// A font named by letters, digits, blanks, commas and hyphens.
bool plainFontName(QStringView face)
{
    if (face.isEmpty() || face.size() > 64)
        return false;
    for (const QChar c : face)
        if (!(isNameChar(c.unicode()) || c == QLatin1Char(' ') || c == QLatin1Char(',') || c == QLatin1Char('-')))
            return false;
    return true;
}

// The length of a character reference at `at` ("&amp;", "&#160;", "&#xA0;"), or 0.
qsizetype referenceLength(QStringView in, qsizetype at)
{
    qsizetype i = at + 1;
    const qsizetype end = std::min(in.size(), at + 34);
    if (i < end && in[i] == u'#') {
        ++i;
        const bool hex = i < end && (in[i] == u'x' || in[i] == u'X');
        if (hex)
            ++i;
        const auto digit = [hex](char16_t c) {
            return (c >= u'0' && c <= u'9') || (hex && ((c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F')));
        };
        const qsizetype digits = i;
        while (i < end && digit(in[i].unicode()))
            ++i;
        if (i == digits || i - digits > 7)
            return 0;
    } else {
        const qsizetype letters = i;
        while (i < end && isNameChar(in[i].unicode()))
            ++i;
        if (i == letters || !isLetter(in[letters].unicode()))
            return 0;
    }
    return i < end && in[i] == u';' ? i + 1 - at : 0;
}

class Page {
public:
    explicit Page(QStringView in)
        : m_in(in)
    {
        m_out.reserve(in.size() + in.size() / 32 + 64);
    }

    QString shown()
    {
        qsizetype at = 0;
        while (at < m_in.size()) {
            const qsizetype lt = m_in.indexOf(QLatin1Char('<'), at);
            text(m_in.mid(at, (lt < 0 ? m_in.size() : lt) - at));
            if (lt < 0)
                break;
            at = tag(lt);
        }
        closeAbove(0);
        return m_out;
    }

private:
    struct Open {
        QLatin1String name;
        Kind kind;
        QString attributes; // as written, each after a blank
        bool emitted = false;
        bool container = false; // the plain block given to text outside any
    };

    void writeOpen(const Open& e)
    {
        m_out += QLatin1Char('<');
        m_out += e.name;
        m_out += e.attributes;
        m_out += QLatin1Char('>');
    }

    void writeClose(const Open& e)
    {
        m_out += QLatin1String("</");
        m_out += e.name;
        m_out += QLatin1Char('>');
    }

    // --- Text -----------------------------------------------------------------------

    void text(QStringView t)
    {
        for (qsizetype i = 0; i < t.size(); ++i) {
            const char16_t c = t[i].unicode();
            // The view would start a block or a line at each separator: they count as blanks.
            if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator) {
                space(u' ');
                continue;
            }
            if (isSpace(c)) {
                space(c);
                continue;
            }
            QStringView token = t.mid(i, 1);
            QString escaped;
            if (c == u'&') {
                const qsizetype n = referenceLength(t, i);
                if (n > 0)
                    token = t.mid(i, n);
                else
                    escaped = QStringLiteral("&amp;");
                i += std::max<qsizetype>(n, 1) - 1;
            } else if (c == u'>') {
                escaped = QStringLiteral("&gt;");
            } else if (QChar::isHighSurrogate(c) && i + 1 < t.size() && t[i + 1].isLowSurrogate()) {
                token = t.mid(i, 2);
                ++i;
            }
            visible(escaped.isEmpty() ? token : QStringView(escaped));
        }
    }

    // A character, or a reference, that shows.
    void visible(QStringView token)
    {
        if (m_pendingSpace)
            m_run = 0;
        if (m_blockChars >= kMaxBlockChars && m_run == 0) {
            splitBlock();
            m_pendingSpace = false;
        }
        emitOpen();
        if (m_pendingSpace) {
            m_out += QLatin1Char(' ');
            m_pendingSpace = false;
            ++m_blockChars;
        }
        if (m_run >= kMaxWordChars) {
            m_out += QChar(kBreak);
            m_run = 0;
            if (m_blockChars >= kMaxBlockChars) {
                splitBlock();
                emitOpen();
            }
        }
        m_out += token;
        ++m_run;
        ++m_blockChars;
        m_blockHasText = true;
        m_breaksInRow = 0;
    }

    void space(char16_t c)
    {
        m_run = 0;
        if (m_stack.isEmpty() || m_stack.back().emitted) {
            m_out += QChar(c);
            if (!m_stack.isEmpty())
                ++m_blockChars;
        } else {
            m_pendingSpace = true;
        }
    }

    // --- Elements --------------------------------------------------------------------

    // Gives text outside any block a plain block of its own, beneath the elements not yet
    // written, so that it can be carried on in a new one.
    void ensureContainer()
    {
        qsizetype at = 0;
        for (qsizetype i = m_stack.size() - 1; i >= 0; --i) {
            if (holdsBlocks(m_stack[i].kind))
                return;
            if (m_stack[i].emitted) {
                at = i + 1;
                break;
            }
        }
        Open div{QLatin1String("div"), Kind::Block, QString()};
        div.container = true;
        m_stack.insert(at, div);
    }

    // Writes every element not yet written, outermost first; text gets a block to stand in.
    void emitOpen(bool forText = true)
    {
        if (forText && (m_stack.isEmpty() || !m_stack.back().emitted))
            ensureContainer();
        for (Open& e : m_stack) {
            if (e.emitted)
                continue;
            writeOpen(e);
            e.emitted = true;
            if (holdsBlocks(e.kind)) {
                ++m_breaks;
                newBlock();
            }
        }
    }

    void newBlock()
    {
        m_blockChars = 0;
        m_blockHasText = false;
        m_breaksInRow = 0;
        m_run = 0;
    }

    // Closes the elements from `from` up, innermost first.
    void closeAbove(qsizetype from)
    {
        bool block = false;
        while (m_stack.size() > from) {
            const Open& e = m_stack.back();
            if (e.emitted)
                writeClose(e);
            block = block || holdsBlocks(e.kind);
            m_stack.pop_back();
        }
        if (block)
            newBlock();
    }

    qsizetype innermostBlock() const
    {
        for (qsizetype i = m_stack.size() - 1; i >= 0; --i)
            if (holdsBlocks(m_stack[i].kind))
                return i;
        return -1;
    }

    // Carries a long block on in a new one: its elements are closed and opened again when
    // text follows.
    void splitBlock()
    {
        const qsizetype block = innermostBlock();
        if (block < 0)
            return;
        for (qsizetype i = m_stack.size() - 1; i >= block; --i)
            if (m_stack[i].emitted)
                writeClose(m_stack[i]);
        for (qsizetype i = block; i < m_stack.size(); ++i)
            m_stack[i].emitted = false;
        newBlock();
    }

    void open(QLatin1String name, Kind kind, const QString& attributes, bool anchor)
    {
        // Past the last block allowed, text runs on in the block it is in.
        if (holdsBlocks(kind) && m_breaks >= kMaxBreaks) {
            m_pendingSpace = true;
            return;
        }
        // A new block ends a paragraph, or the plain block of loose text; a new item ends
        // the item before it.
        const qsizetype block = innermostBlock();
        if (holdsBlocks(kind) && block >= 0) {
            const Open& inner = m_stack[block];
            if (inner.container || inner.name == QLatin1String("p") || (kind == Kind::Item && inner.kind == Kind::Item))
                closeAbove(block);
        }
        // The plain block given to loose text does not count as a level.
        const bool container = std::any_of(m_stack.cbegin(), m_stack.cend(), [](const Open& e) { return e.container; });
        if (m_stack.size() - (container ? 1 : 0) >= kMaxNesting) {
            m_pendingSpace = m_pendingSpace || holdsBlocks(kind);
            return;
        }
        m_stack.append(Open{name, kind, attributes});
        // A named anchor is written at once, though empty: the page's links lead to it.
        if (anchor) {
            ++m_anchors;
            emitOpen(false);
        }
    }

    void close(QLatin1String name, Kind kind)
    {
        for (qsizetype i = m_stack.size() - 1; i >= 0; --i) {
            if (m_stack[i].name == name && !m_stack[i].container) {
                closeAbove(i);
                return;
            }
        }
        if (kind == Kind::Other)
            m_pendingSpace = true;
    }

    void lineBreak()
    {
        if (m_breaks >= kMaxBreaks || !m_blockHasText || m_breaksInRow >= 2)
            return;
        emitOpen();
        m_out += QLatin1String("<br>");
        ++m_breaks;
        ++m_breaksInRow;
        ++m_blockChars;
        m_run = 0;
        m_pendingSpace = false;
    }

    // --- Tags ------------------------------------------------------------------------

    // Reads the tag at `lt` and returns where the text after it starts. A tag the input
    // ends inside of ends the page, as it does in a browser.
    qsizetype tag(qsizetype lt)
    {
        const qsizetype n = m_in.size();
        if (lt + 1 >= n) {
            visible(u"&lt;");
            return n;
        }
        const char16_t next = m_in[lt + 1].unicode();
        if (next == u'!') {
            if (m_in.mid(lt, 4) == QLatin1String("<!--")) {
                const qsizetype end = m_in.indexOf(QLatin1String("-->"), lt + 4);
                return end < 0 ? n : end + 3;
            }
            const qsizetype end = m_in.indexOf(QLatin1Char('>'), lt);
            return end < 0 ? n : end + 1;
        }
        if (next == u'?') {
            const qsizetype end = m_in.indexOf(QLatin1Char('>'), lt);
            return end < 0 ? n : end + 1;
        }
        const bool closing = next == u'/';
        const qsizetype nameAt = lt + (closing ? 2 : 1);
        if (nameAt >= n || !isLetter(m_in[nameAt].unicode())) {
            visible(u"&lt;");
            return lt + 1;
        }
        qsizetype at = nameAt;
        while (at < n && isNameChar(m_in[at].unicode()))
            ++at;
        const Tag known = tagOf(m_in.mid(nameAt, at - nameAt));
        const QLatin1String name = known.name;
        const Kind kind = known.kind;
        if (closing) {
            const qsizetype end = m_in.indexOf(QLatin1Char('>'), at);
            if (end < 0)
                return n;
            if (kind != Kind::Frame && kind != Kind::Hidden && kind != Kind::LineBreak && kind != Kind::InlineOther)
                close(name, kind);
            return end + 1;
        }

        // Attributes, up to the ">" that is not inside a quoted value.
        QStringView href, anchorName, face;
        bool selfClosing = false;
        for (;;) {
            while (at < n && (isSpace(m_in[at].unicode()) || m_in[at] == u'/')) {
                selfClosing = m_in[at] == u'/';
                ++at;
            }
            if (at >= n)
                return n;
            if (m_in[at] == u'>')
                break;
            selfClosing = false;
            const qsizetype attrAt = at;
            while (at < n && !isSpace(m_in[at].unicode()) && m_in[at] != u'=' && m_in[at] != u'>'
                   && (m_in[at] != u'/' || at == attrAt))
                ++at;
            const QStringView attr = m_in.mid(attrAt, at - attrAt);
            while (at < n && isSpace(m_in[at].unicode()))
                ++at;
            QStringView value;
            if (at < n && m_in[at] == u'=') {
                ++at;
                while (at < n && isSpace(m_in[at].unicode()))
                    ++at;
                if (at >= n)
                    return n;
                if (m_in[at] == u'"' || m_in[at] == u'\'') {
                    const qsizetype end = m_in.indexOf(m_in[at], at + 1);
                    if (end < 0)
                        return n;
                    value = m_in.mid(at + 1, end - at - 1);
                    at = end + 1;
                } else {
                    const qsizetype from = at;
                    while (at < n && !isSpace(m_in[at].unicode()) && m_in[at] != u'>')
                        ++at;
                    value = m_in.mid(from, at - from);
                }
            }
            if (attr.compare(QLatin1String("href"), Qt::CaseInsensitive) == 0)
                href = value;
            else if (attr.compare(QLatin1String("name"), Qt::CaseInsensitive) == 0)
                anchorName = value;
            else if (attr.compare(QLatin1String("face"), Qt::CaseInsensitive) == 0)
                face = value;
        }
        const qsizetype after = at + 1;

        switch (kind) {
        case Kind::Hidden: {
            if (selfClosing)
                return after;
            // What it holds is dropped with it, up to its own end tag.
            const QString end = QLatin1String("</") + QString(name);
            for (qsizetype from = after;;) {
                const qsizetype close = m_in.indexOf(end, from, Qt::CaseInsensitive);
                if (close < 0)
                    return n;
                const qsizetype past = close + end.size();
                if (past < n && isNameChar(m_in[past].unicode())) {
                    from = past;
                    continue;
                }
                const qsizetype gt = m_in.indexOf(QLatin1Char('>'), past);
                return gt < 0 ? n : gt + 1;
            }
        }
        case Kind::Frame:
        case Kind::InlineOther:
            return after;
        case Kind::Other:
            m_pendingSpace = true;
            return after;
        case Kind::LineBreak:
            lineBreak();
            return after;
        case Kind::Block:
        case Kind::List:
        case Kind::Item:
            open(name, kind, QString(), false);
            break;
        case Kind::Inline: {
            QString attributes;
            bool anchor = false;
            if (name == QLatin1String("a")) {
                if (!href.isEmpty() && (href.startsWith(u'#') || net::isWebAddress(href.toString())))
                    attributes += QLatin1String(" href=") + quoted(href);
                if (!anchorName.isNull() && m_anchors < kMaxAnchors) {
                    attributes += QLatin1String(" name=") + quoted(anchorName);
                    anchor = true;
                }
            } else if (name == QLatin1String("font") && plainFontName(face)) {
                attributes += QLatin1String(" face=") + quoted(face);
            }
            open(name, kind, attributes, anchor);
            break;
        }
        }
        if (selfClosing)
            close(name, kind);
        return after;
    }

    QStringView m_in;
    QString m_out;
    QVarLengthArray<Open, kMaxNesting + 1> m_stack;
    int m_run = 0;         // characters since the last place to break a line
    int m_blockChars = 0;  // characters of the present block
    bool m_blockHasText = false;
    bool m_pendingSpace = false; // white space among elements not yet written
    int m_breaksInRow = 0;
    int m_breaks = 0;      // blocks written and line breaks given
    int m_anchors = 0;
};

} // namespace

QString shownPage(const QString& page)
{
    return Page(page).shown();
}

QString withWordBreaks(const QString& text)
{
    QString out;
    out.reserve(text.size() + text.size() / kMaxWordChars + 1);
    int run = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (isSpace(c.unicode())) {
            run = 0;
        } else if (run >= kMaxWordChars && !c.isLowSurrogate()) {
            out += QChar(kBreak);
            run = 0;
        }
        if (!isSpace(c.unicode()))
            ++run;
        out += c;
    }
    return out;
}

} // namespace helpMarkup
