#pragma once

#include "platform/PictureHeader.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QSize>
#include <functional>

// One bounded way to turn picture bytes into an image: the header is read first
// (PictureHeader), then the picture is decoded the cheapest way its format allows, or refused.
namespace platform {

struct DecodeLimits {
    qint64 maxPixels = 100'000'000;
    qint64 maxBytes = 360ll * 1024 * 1024; // memory one decode may take on top of its input
    int maxScans = 100;
    int maxFrames = 1000;
    int maxSide = 0;                        // 0: no limit on a side
    QList<PictureFormat> formats;           // empty: every format
};

enum class DecodeError { None, Empty, NotAPicture, TooLarge, TooManyScans, TooManyFrames, Damaged };

struct Decoded {
    QImage image;
    DecodeError error = DecodeError::None;
    QSize size; // the picture's own size, as its header gives it
};

// The size to decode at, given the picture's own size; a larger answer than the picture is
// taken as the picture's own size on that side.
using TargetSize = std::function<QSize(QSize)>;

// Decodes under the limits. With a target, a larger picture comes back reduced to exactly
// that size (area averaged), never holding more than the limits allow; without one it comes
// back whole. Formats the toolkit cannot read scaled are decoded in their own compact pixel
// format and reduced in bands, or read in place (uncompressed BMP).
Decoded decodePicture(const QByteArray& bytes, const DecodeLimits& limits, const TargetSize& target = {});

// Area-average reduction of any image to a smaller size, a band of rows at a time, so that
// no 32-bit copy of the whole source is made. `bottomUp` reads the source's rows upwards.
QImage reduceInBands(const QImage& source, QSize to, bool bottomUp = false);

} // namespace platform
