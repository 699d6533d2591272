#pragma once

// Pages of the shipped colouring books, prepared for the bucket as the main window prepares
// them: decoded and fitted to the canvas in one step, then mask (light pixels whitened) and
// paper, each with the black frame.
#include "FillerFixtures.h"
#include "books/ColoringBookFormat.h"
#include "books/PageDecoding.h"

#include <QFile>
#include <QList>

namespace bookpages {

// The page fields of a book file, as the main window takes them.
inline QList<QByteArray> load(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return modColoringbook::openBookPages(file.readAll());
}

// A page's picture fitted into the box (its own size when the box is empty): the trimmed
// bytes first, the untrimmed ones when those do not decode. Null when neither does.
inline PicturePtr decode(const QByteArray& field, QSize box = QSize())
{
    const QByteArray trimmed = modColoringbook::trimPage(field);
    if (box.isEmpty()) {
        const PicturePtr p = pages::decode(trimmed);
        return p ? p : pages::decode(field);
    }
    const PicturePtr p = pages::decodeFitted(trimmed, box);
    return p ? p : pages::decodeFitted(field, box);
}

// Working picture, mask and paper made from a fitted page.
inline fixtures::Page prepare(const Picture& fitted)
{
    fixtures::Page p = fixtures::page(fitted);
    Filler f;
    f.MakeBorder(*p.paper);
    f.MakeBorder(*p.mask);
    f.MakeBorder(*p.pict);
    return p;
}

} // namespace bookpages
