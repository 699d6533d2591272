#pragma once

// Small pictures drawn as text, one character a pixel, for the fill engine's tests.
#include "colouring/Filler.h"

#include <QStringList>

namespace fixtures {

struct Ink {
    char ch;
    Colour colour;
};

// '.' white, '#' black, 'g' grey (a dark line edge), 'l' light grey (whitened by MakeBW 3),
// 'R' red, 'B' blue, 'Y' yellow, 'm' grey times red, 'n' grey times blue.
inline const Ink inks[] = {
    {'.', 0xFFFFFF}, {'#', 0x000000}, {'g', 0x808080}, {'l', 0xC8C8C8}, {'R', 0xFF0000},
    {'B', 0x0000FF}, {'Y', 0xFFFF00}, {'m', 0x800000}, {'n', 0x000080},
};

inline Colour inkColour(char ch)
{
    for (const Ink& i : inks)
        if (i.ch == ch)
            return i.colour;
    qFatal("unknown ink '%c'", ch);
    return 0;
}

inline PicturePtr draw(const QStringList& rows)
{
    const int h = int(rows.size());
    const int w = h ? int(rows.first().size()) : 0;
    auto p = Picture::create(w, h);
    for (int y = 0; y < h; ++y) {
        QRgb* line = p->scanLine(y);
        for (int x = 0; x < w; ++x)
            line[x] = colour::opaque(inkColour(rows[y].at(x).toLatin1()));
    }
    return p;
}

inline QStringList text(const Picture& p)
{
    QStringList rows;
    for (int y = 0; y < p.height(); ++y) {
        QString row;
        const QRgb* line = p.constScanLine(y);
        for (int x = 0; x < p.width(); ++x) {
            char ch = '?';
            for (const Ink& i : inks)
                if (i.colour == colour::of(line[x]))
                    ch = i.ch;
            row += QLatin1Char(ch);
        }
        rows << row;
    }
    return rows;
}

// A page as the program prepares it: working picture, mask (light pixels whitened) and
// paper, all from the same line art.
struct Page {
    PicturePtr pict, mask, paper;
};

inline Page page(const QStringList& rows)
{
    Filler f;
    Page p{draw(rows), draw(rows), draw(rows)};
    f.MakeBW(*p.mask, 3);
    return p;
}

inline Page page(const Picture& art)
{
    Filler f;
    Page p{art.copy(), art.copy(), art.copy()};
    f.MakeBW(*p.mask, 3);
    return p;
}

inline Colour at(const Picture& p, int x, int y)
{
    return colour::of(p.constScanLine(y)[x]);
}

} // namespace fixtures
