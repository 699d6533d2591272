#pragma once

#include <QByteArray>
#include <QList>
#include <QRgb>
#include <QSize>

#include <limits>

// A picture's header read without decoding it, so that the memory a decoder would really
// take, a JPEG's scans and a GIF's frames are known before any pixel is touched.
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
    // The file cannot hold what its header declares: a chunk or block runs past its end, or
    // it declares more pixels than its data could give at the format's best compression.
    bool damaged = false;

    bool valid() const { return format != PictureFormat::Unknown && size.isValid() && !size.isEmpty(); }
    qint64 pixels() const { return qint64(allocated.width()) * allocated.height(); }
};

// Reads the header and walks every chunk (PNG), marker (JPEG) or block (GIF) to the end of
// the file, which is cheap. A format the parser does not know but the toolkit reads is
// `Other`, sized by the toolkit; bytes no reader knows give `Unknown`.
PictureHeader inspectPicture(const QByteArray& bytes);
// The same over the first bytes of a file only: what runs past them is not held against it.
PictureHeader inspectPictureHead(const QByteArray& head);

// Bytes of an image of that size and depth, rows padded to 32 bits as the toolkit pads them.
// Sides up to 2^31 and depths up to 2^16 bits; a count past what 64 bits hold (only a crafted
// header declares such a size) comes out as the largest one.
inline qint64 imageBytes(qint64 w, qint64 h, int bitsPerPixel)
{
    const qint64 row = ((w * bitsPerPixel + 31) / 32) * 4;
    return h > 0 && row > std::numeric_limits<qint64>::max() / h ? std::numeric_limits<qint64>::max() : row * h;
}

} // namespace platform
