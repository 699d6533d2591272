#pragma once

// Comparing pictures pixel by pixel, colour only (alpha ignored).
#include "platform/Picture.h"

#include <QImage>
#include <QRect>

inline QImage rgb32(const QImage& image)
{
    return image.convertToFormat(QImage::Format_RGB32);
}

inline Colour pixelAt(const QImage& image, QPoint p)
{
    return colour::of(reinterpret_cast<const QRgb*>(image.constScanLine(p.y()))[p.x()]);
}

// The pixels where two pictures of one size differ, as their bounding rectangle, and their
// number.
struct Difference {
    QRect bounds;
    int count = 0;
};

inline Difference differenceOf(const QImage& a, const QImage& b)
{
    const QImage x = rgb32(a);
    const QImage y = rgb32(b);
    Difference d;
    for (int row = 0; row < x.height(); ++row) {
        const QRgb* p = reinterpret_cast<const QRgb*>(x.constScanLine(row));
        const QRgb* q = reinterpret_cast<const QRgb*>(y.constScanLine(row));
        for (int col = 0; col < x.width(); ++col)
            if (colour::of(p[col]) != colour::of(q[col])) {
                d.bounds |= QRect(col, row, 1, 1);
                ++d.count;
            }
    }
    return d;
}

// Same pixels (alpha ignored).
inline bool samePixels(const QImage& a, const QImage& b)
{
    return a.size() == b.size() && differenceOf(a, b).count == 0;
}
