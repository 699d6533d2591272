#pragma once

// Pages of the shipped colouring books, prepared for the bucket as the main window prepares
// them: decoded, fitted to the canvas, then mask (light pixels whitened) and paper, each with
// the black frame.
#include "FillerFixtures.h"
#include "app/modUsefulFunctions.h"
#include "books/ColoringBookFormat.h"

#include <QFile>
#include <QList>

namespace bookpages {

// The decoded pages of a book file; pages that do not decode are left out.
inline QList<PicturePtr> load(const QString& path)
{
    QList<PicturePtr> pages;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return pages;
    for (const QByteArray& field : modColoringbook::openBookPages(file.readAll())) {
        PicturePtr p = Picture::decode(modColoringbook::trimPage(field));
        if (!p)
            p = Picture::decode(field);
        if (p)
            pages << p;
    }
    return pages;
}

// The page fitted into a w x h canvas (its own size when w is 0).
inline fixtures::Page prepare(const Picture& page, int w = 0, int h = 0)
{
    const PicturePtr art = w > 0 ? modUsefulFunctions::resizeImage(page, w, h, true, w, h) : page.copy();
    fixtures::Page p = fixtures::page(*art);
    Filler f;
    f.MakeBorder(*p.paper);
    f.MakeBorder(*p.mask);
    f.MakeBorder(*p.pict);
    return p;
}

} // namespace bookpages
