#pragma once

#include <QByteArray>
#include <QImage>
#include <memory>

// A colour is 0x00RRGGBB; colours compare by exact equality.
using Colour = quint32;

namespace colour {
constexpr Colour white = 0xFFFFFF;
constexpr Colour black = 0x000000;
constexpr int red(Colour c) { return int((c >> 16) & 255); }
constexpr int green(Colour c) { return int((c >> 8) & 255); }
constexpr int blue(Colour c) { return int(c & 255); }
constexpr Colour rgb(int r, int g, int b) { return Colour(((r & 255) << 16) | ((g & 255) << 8) | (b & 255)); }
// A QRgb scanline word without its alpha byte.
constexpr Colour of(QRgb px) { return Colour(px & 0x00FFFFFFu); }
constexpr QRgb opaque(Colour c) { return QRgb(0xFF000000u | (c & 0x00FFFFFFu)); }
} // namespace colour

// A page step lets go of page-sized pictures and makes new ones of the same size. By default
// the C library hands freed memory back to the system and maps fresh, zeroed pages for the
// next ones: tens of thousands of page faults a step at 4K. Called once at start, before any
// page, so freed picture memory is kept and reused; the peak stays what the live pictures need.
void keepFreedPictureMemory();

class Picture;
// "The same picture object" matters (resource items hand out one shared object), so
// pictures are always held through this pointer.
using PicturePtr = std::shared_ptr<Picture>;

// A 32-bit bitmap with an optional mask picture of the same size. In a mask black shows
// the picture's pixel, white hides it and grey shows it in part.
class Picture {
public:
    Picture() = default;
    // A new picture filled with white.
    Picture(int width, int height);
    // Takes the image as it is, converted to a 32-bit format (alpha kept when present).
    explicit Picture(const QImage& image);

    static PicturePtr create(int width, int height);
    static PicturePtr fromImage(const QImage& image);
    // Decodes by content, never by file name; null when the bytes are no picture.
    static PicturePtr decode(const QByteArray& bytes);
    static PicturePtr load(const QString& path);

    int width() const { return m_image.width(); }
    int height() const { return m_image.height(); }
    bool isNull() const { return m_image.isNull(); }

    QImage& image() { return m_image; }
    const QImage& image() const { return m_image; }

    // Pixel access for loops: one pointer per row, never per-pixel calls.
    QRgb* scanLine(int y) { return reinterpret_cast<QRgb*>(m_image.scanLine(y)); }
    const QRgb* constScanLine(int y) const { return reinterpret_cast<const QRgb*>(m_image.constScanLine(y)); }
    qsizetype wordsPerLine() const { return m_image.bytesPerLine() / 4; }

    const PicturePtr& mask() const { return m_mask; }
    void setMask(PicturePtr mask) { m_mask = std::move(mask); }
    // The picture's mask, made first (all black: every pixel shows) when there is none.
    PicturePtr ensureMask();

    void fill(Colour c);
    // A deep copy, its mask copied too.
    PicturePtr copy() const;
    // The picture as the screen draws it: the mask (when there is one) becomes alpha.
    QImage toDisplayImage() const;
    // PNG bytes of the picture (mask applied as alpha); empty when encoding fails. A quality
    // of 0..100 trades size for speed (higher is faster); -1 is the encoder's default.
    QByteArray toPng(int quality = -1) const;

private:
    QImage m_image;
    PicturePtr m_mask;
};
