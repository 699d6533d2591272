#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QSize>
#include <functional>

// One bounded way to turn picture bytes into an image. The header is read first, without
// decoding, so that the memory the decoder would really take, a JPEG's scan count and a
// GIF's frames are known before any pixel is touched.
namespace platform {

enum class PictureFormat { Unknown, Png, Jpeg, Gif, Bmp, Other };

// What a picture's own header says.
struct PictureHeader {
    PictureFormat format = PictureFormat::Unknown;
    QSize size;            // the picture as shown
    QSize allocated;       // what the decoder allocates: for a GIF its logical screen joined with every frame
    int frames = 0;        // GIF images
    int scans = 0;         // JPEG scans
    qint64 wholeBytes = 0; // memory the toolkit takes to decode it whole, at its own size
    qint64 scaledBytes = -1; // memory it takes to read it straight at a smaller size; -1 when it cannot
    // Uncompressed BMP rows that can be read in place.
    qint64 rowsOffset = -1;
    qint64 rowStride = 0;
    int bitsPerPixel = 0;
    bool bottomUp = false;
    QList<QRgb> palette;

    bool valid() const { return format != PictureFormat::Unknown && size.isValid() && !size.isEmpty(); }
    qint64 pixels() const { return qint64(allocated.width()) * allocated.height(); }
};

// Reads the header (and for JPEG and GIF walks the whole file's markers and blocks, which is
// cheap). A format the parser does not know but the toolkit reads is `Other`, sized by the
// toolkit; bytes no reader knows give `Unknown`.
PictureHeader inspectPicture(const QByteArray& bytes);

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
