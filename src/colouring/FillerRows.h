#pragma once

#include "platform/Picture.h"

// Row access and the blend shared by the fill engine's files.
namespace filler_rows {

// The colour bits of a scanline word (its alpha byte left out).
constexpr quint32 rgbMask = 0x00FFFFFFu;

// Per channel a*b/255, cut down to an integer; a's alpha byte is ignored.
inline Colour multiply(quint32 a, Colour b)
{
    const quint32 r = ((a >> 16) & 255) * ((b >> 16) & 255) / 255;
    const quint32 g = ((a >> 8) & 255) * ((b >> 8) & 255) / 255;
    const quint32 bl = (a & 255) * (b & 255) / 255;
    return (r << 16) | (g << 8) | bl;
}

// Writable rows. Take these before any read-only rows of another picture, so that an
// implicitly shared image is detached first and the read-only pointers stay valid.
class Rows {
public:
    explicit Rows(Picture& p)
        : m_base(p.height() > 0 ? p.scanLine(0) : nullptr)
        , m_stride(p.wordsPerLine())
    {
    }
    QRgb* row(int y) const { return m_base + qsizetype(y) * m_stride; }

private:
    QRgb* m_base;
    qsizetype m_stride;
};

class ConstRows {
public:
    explicit ConstRows(const Picture& p)
        : m_base(p.height() > 0 ? p.constScanLine(0) : nullptr)
        , m_stride(p.wordsPerLine())
    {
    }
    const QRgb* row(int y) const { return m_base + qsizetype(y) * m_stride; }

private:
    const QRgb* m_base;
    qsizetype m_stride;
};

} // namespace filler_rows
