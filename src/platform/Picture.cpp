/*
 * Implements Picture, a 32-bit image with an optional mask picture. Constructors bring any source
 * image to a 32-bit format, decode and load route bytes through the bounded picture decoder, and
 * toDisplayImage folds the mask into alpha, which toPng then encodes.
 */
#include "platform/Picture.h"

#include "platform/PictureDecoder.h"

#include <QBuffer>
#include <QFile>
#include <QImageWriter>
#include <QPainter>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

void keepFreedPictureMemory()
{
#if defined(__GLIBC__)
    // Blocks under 32 MiB, such as a 2000 by 2000 32-bit picture at about 15 MiB, come from the
    // heap rather than their own mapping. The heap is not trimmed until 256 MiB lies free at its
    // top. On other C libraries this does nothing.
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);
#endif
}

namespace {
QImage to32Bit(const QImage& image)
{
    if (image.isNull())
        return {};
    const QImage::Format want = image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32;
    return image.format() == want ? image : image.convertToFormat(want);
}
} // namespace

// Sizes below 1 are raised to 1, so Picture(0, -5) is a 1 by 1 white picture.
Picture::Picture(int width, int height)
    : m_image(qMax(1, width), qMax(1, height), QImage::Format_RGB32)
{
    m_image.fill(Qt::white);
}

Picture::Picture(const QImage& image)
    : m_image(to32Bit(image))
{
}

PicturePtr Picture::create(int width, int height)
{
    return std::make_shared<Picture>(width, height);
}

PicturePtr Picture::fromImage(const QImage& image)
{
    if (image.isNull())
        return nullptr;
    return std::make_shared<Picture>(image);
}

// Uses default limits and no target size. Any refusal or decoding error leaves a null image, which
// fromImage turns into nullptr.
PicturePtr Picture::decode(const QByteArray& bytes)
{
    // The one bounded decoder, at the picture's own size.
    return fromImage(platform::decodePicture(bytes, platform::DecodeLimits{}).image);
}

PicturePtr Picture::load(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return nullptr;
    return decode(file.readAll());
}

PicturePtr Picture::ensureMask()
{
    if (!m_mask) {
        m_mask = create(width(), height());
        // Black shows every pixel, so a fresh mask changes nothing in the display image.
        m_mask->fill(colour::black);
    }
    return m_mask;
}

void Picture::fill(Colour c)
{
    m_image.fill(colour::opaque(c));
}

PicturePtr Picture::copy() const
{
    auto result = std::make_shared<Picture>();
    result->m_image = m_image.copy();
    if (m_mask)
        result->m_mask = m_mask->copy();
    return result;
}

QImage Picture::toDisplayImage() const
{
    if (!m_mask)
        return m_image;
    QImage out = m_image.convertToFormat(QImage::Format_ARGB32);
    const QImage& maskImage = m_mask->image();
    // Only the overlap of picture and mask is masked; pixels beyond a smaller mask keep their own
    // alpha.
    const int w = qMin(out.width(), maskImage.width());
    const int h = qMin(out.height(), maskImage.height());
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<QRgb*>(out.scanLine(y));
        const auto* mrow = reinterpret_cast<const QRgb*>(maskImage.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            // Black shows, white hides: alpha is the inverse of the mask's grey.
            const int shown = 255 - qGray(mrow[x]);
            // Existing alpha is scaled, not replaced. A mask grey of 128 gives shown 127, so an
            // opaque pixel ends at alpha 127 and one at alpha 200 ends at 99.
            const int alpha = qAlpha(row[x]) * shown / 255;
            row[x] = qRgba(qRed(row[x]), qGreen(row[x]), qBlue(row[x]), alpha);
        }
    }
    return out;
}

QByteArray Picture::toPng(int quality) const
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    writer.setQuality(quality);
    return writer.write(toDisplayImage()) ? bytes : QByteArray();
}
