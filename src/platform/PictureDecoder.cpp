/*
 * Decodes picture bytes under memory and size limits. decodePicture reads the header through
 * inspectPicture and refuses anything beyond the limits. It then estimates the memory for each way
 * of decoding and takes one of four: a whole toolkit read, a toolkit read at a scaled size, an
 * area-average reduction straight over an uncompressed BMP's rows, or a whole read reduced in
 * bands. The band reducer serves the last two.
 */
#include "platform/PictureDecoder.h"

#include <QBuffer>
#include <QImageReader>
#include <algorithm>
#include <vector>

namespace platform {

namespace {

const char* toolkitName(PictureFormat f)
{
    switch (f) {
    case PictureFormat::Png: return "png";
    case PictureFormat::Jpeg: return "jpeg";
    case PictureFormat::Gif: return "gif";
    case PictureFormat::Bmp: return "bmp";
    default: return nullptr;
    }
}

// The toolkit's own limit is lifted for one read whose memory was already checked here.
class AllocationLimitLifted {
public:
    explicit AllocationLimitLifted(bool lift)
        : m_saved(QImageReader::allocationLimit())
        , m_lift(lift)
    {
        // Zero disables the toolkit's limit; the saved value is put back when the object leaves
        // scope.
        if (m_lift)
            QImageReader::setAllocationLimit(0);
    }
    ~AllocationLimitLifted()
    {
        if (m_lift)
            QImageReader::setAllocationLimit(m_saved);
    }

private:
    int m_saved;
    bool m_lift;
};

QImage readWithToolkit(const QByteArray& bytes, PictureFormat format, QSize scaled = {})
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    const char* name = toolkitName(format);
    QImageReader reader(&buffer, name ? QByteArray(name) : QByteArray());
    reader.setDecideFormatFromContent(name == nullptr);
    // No orientation transform, so the image keeps the header's width and height that the target
    // size was worked out from.
    reader.setAutoTransform(false);
    if (scaled.isValid())
        reader.setScaledSize(scaled);
    // Formats this file does not inspect keep the toolkit's own limit as well.
    AllocationLimitLifted lifted(name != nullptr);
    return reader.read();
}

// The size a JPEG is decoded at before its last smooth scaling, as the toolkit picks it.
QSize jpegIntermediate(QSize size, QSize want)
{
    int denominator = std::min(size.width() / std::max(1, want.width()), size.height() / std::max(1, want.height()));
    // The scale factor is rounded down to 8, 4, 2 or 1. A 4000 by 3000 JPEG wanted at 400 by 300
    // has factor 10, uses 8 and gives 500 by 375.
    denominator = denominator >= 8 ? 8 : denominator >= 4 ? 4 : denominator >= 2 ? 2 : 1;
    return QSize((size.width() + denominator - 1) / denominator, (size.height() + denominator - 1) / denominator);
}

constexpr qint64 kBandBytes = 4 * 1024 * 1024;

QImage reduce(const QImage& source, QSize to, bool bottomUp, const QList<QRgb>& colours)
{
    const int W = source.width(), H = source.height();
    const int ow = std::clamp(to.width(), 1, W), oh = std::clamp(to.height(), 1, H);
    const bool alpha = source.hasAlphaChannel()
        || std::any_of(colours.begin(), colours.end(), [](QRgb c) { return qAlpha(c) != 255; });
    // Colour is averaged premultiplied by its cover, so transparent pixels lend none of it.
    QImage out(ow, oh, alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    if (out.isNull())
        return {};

    std::vector<int> column(static_cast<size_t>(W));
    std::vector<quint32> columnCount(size_t(ow), 0);
    for (int x = 0; x < W; ++x) {
        // Each source column maps to output column x*ow/W. For W = 5 and ow = 2, columns 0 to 2 go
        // to 0 and columns 3 and 4 go to 1, so columnCount is 3 and 2.
        column[size_t(x)] = int(qint64(x) * ow / W);
        ++columnCount[size_t(column[size_t(x)])];
    }
    std::vector<quint64> sum(size_t(ow) * 4, 0);
    int currentRow = -1;
    quint32 rowsIn = 0;
    // flush writes the averages of the output row being gathered and clears the sums; an output
    // cell that got no source pixels is written as white.
    auto flush = [&] {
        if (currentRow < 0 || rowsIn == 0)
            return;
        QRgb* line = reinterpret_cast<QRgb*>(out.scanLine(currentRow));
        for (int ox = 0; ox < ow; ++ox) {
            const quint64 count = quint64(columnCount[size_t(ox)]) * rowsIn;
            quint64* s = &sum[size_t(ox) * 4];
            line[ox] = count ? qRgba(int(s[0] / count), int(s[1] / count), int(s[2] / count), alpha ? int(s[3] / count) : 255)
                             : qRgb(255, 255, 255);
            s[0] = s[1] = s[2] = s[3] = 0;
        }
        rowsIn = 0;
    };

    const qsizetype bpl = source.bytesPerLine();
    // The band height keeps one band near 4 MiB of 32-bit pixels. A 1000-pixel-wide source is
    // taken 1048 rows at a time, and one wider than 1,048,576 pixels one row at a time.
    const int bandRows = int(std::max<qint64>(1, kBandBytes / (qint64(W) * 4)));
    for (int y0 = 0; y0 < H; y0 += bandRows) {
        const int n = std::min(bandRows, H - y0);
        // A view of the band's rows; only the band is ever converted to 32 bits.
        QImage view(source.constBits() + qsizetype(y0) * bpl, W, n, bpl, source.format());
        if (!colours.isEmpty())
            view.setColorTable(colours);
        // Premultiplied conversion makes the sums weight colour by alpha, and the averages are
        // already in the premultiplied form the output stores.
        const QImage band = view.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        if (band.isNull())
            return {};
        for (int r = 0; r < n; ++r) {
            const int y = y0 + r;
            const int sy = bottomUp ? H - 1 - y : y;
            // Source rows arrive in order, so the rows for each output row come as one unbroken
            // run, upwards when bottomUp. A change of oy means the previous output row is
            // complete.
            const int oy = int(qint64(sy) * oh / H);
            if (oy != currentRow) {
                flush();
                currentRow = oy;
            }
            ++rowsIn;
            const QRgb* in = reinterpret_cast<const QRgb*>(band.constScanLine(r));
            for (int x = 0; x < W; ++x) {
                quint64* s = &sum[size_t(column[size_t(x)]) * 4];
                const QRgb p = in[x];
                s[0] += quint64(qRed(p));
                s[1] += quint64(qGreen(p));
                s[2] += quint64(qBlue(p));
                s[3] += quint64(qAlpha(p));
            }
        }
    }
    flush();
    return out;
}

// The rows of an uncompressed BMP as an image over the file's own bytes (no copy).
QImage bmpRows(const QByteArray& bytes, const PictureHeader& h)
{
    QImage::Format format = QImage::Format_Invalid;
    switch (h.bitsPerPixel) {
    case 1: format = QImage::Format_Mono; break;
    case 8: format = QImage::Format_Indexed8; break;
    case 16: format = QImage::Format_RGB555; break;
    case 24: format = QImage::Format_BGR888; break;
    case 32: format = QImage::Format_RGB32; break;
    default: return {};
    }
    const auto* rows = reinterpret_cast<const uchar*>(bytes.constData()) + h.rowsOffset;
    return QImage(rows, h.size.width(), h.size.height(), qsizetype(h.rowStride), format);
}

QList<QRgb> paddedPalette(QList<QRgb> colours, int bits)
{
    if (bits > 8)
        return {};
    // Filled with black up to 2^bits entries, so every index a row can hold has a colour: an 8-bit
    // BMP with 16 listed colours gets 256.
    while (colours.size() < (1 << bits))
        colours << qRgb(0, 0, 0);
    return colours;
}

} // namespace

QImage reduceInBands(const QImage& source, QSize to, bool bottomUp)
{
    if (source.isNull())
        return {};
    return reduce(source, to, bottomUp, source.colorTable());
}

Decoded decodePicture(const QByteArray& bytes, const DecodeLimits& limits, const TargetSize& target)
{
    Decoded result;
    if (bytes.isEmpty()) {
        result.error = DecodeError::Empty;
        return result;
    }
    const PictureHeader h = inspectPicture(bytes);
    result.size = h.size;
    // Checks run in a fixed order, so a picture that fails several reports the first: empty input,
    // an unknown or disallowed format, a header failing valid(), then pixels, scans and frames.
    if (h.format == PictureFormat::Unknown
        || (!limits.formats.isEmpty() && !limits.formats.contains(h.format))) {
        result.error = DecodeError::NotAPicture;
        return result;
    }
    if (!h.valid()) {
        result.error = DecodeError::Damaged;
        return result;
    }
    const qint64 shown = qint64(h.size.width()) * h.size.height();
    if (h.pixels() > limits.maxPixels || shown > limits.maxPixels
        || (limits.maxSide > 0 && (h.allocated.width() > limits.maxSide || h.allocated.height() > limits.maxSide))) {
        result.error = DecodeError::TooLarge;
        return result;
    }
    if (h.scans > limits.maxScans) {
        result.error = DecodeError::TooManyScans;
        return result;
    }
    if (h.frames > limits.maxFrames) {
        result.error = DecodeError::TooManyFrames;
        return result;
    }

    // The target is bounded to the picture and raised to at least 1 by 1: a target of 5000 by 100
    // for a 4000 by 3000 picture gives 4000 by 100.
    const QSize want = (target ? target(h.size) : h.size).boundedTo(h.size).expandedTo(QSize(1, 1));
    const bool reducing = want != h.size;
    const qint64 outBytes = imageBytes(want.width(), want.height(), 32);
    // Two 32-bit rows of the allocated width, capped at 8 MiB, plus one 4 MiB band: 8000 bytes
    // plus 4 MiB for a 1000-pixel width.
    const qint64 bandBytes = std::min<qint64>(qint64(h.allocated.width()) * 4 * 2, kBandBytes * 2) + kBandBytes;

    enum class Path { Whole, ToolkitScaled, InPlace, Bands } path = Path::Whole;
    qint64 need = h.wholeBytes;
    // Without reduction the whole decode is taken. Otherwise a toolkit-scaled read is preferred
    // when its header estimate is non-negative, then an in-place BMP read when the header found
    // its rows, then a whole read reduced in bands.
    if (!reducing) {
        need += imageBytes(h.allocated.width(), h.allocated.height(), 32); // the 32-bit copy the caller makes
    } else if (h.scaledBytes >= 0) {
        path = Path::ToolkitScaled;
        need = h.scaledBytes + outBytes;
        if (h.format == PictureFormat::Jpeg) {
            const QSize mid = jpegIntermediate(h.size, want);
            need += imageBytes(mid.width(), mid.height(), 32);
        }
    } else if (h.rowsOffset >= 0) {
        path = Path::InPlace;
        need = bandBytes + outBytes;
    } else {
        path = Path::Bands;
        need = h.wholeBytes + bandBytes + outBytes;
    }
    if (need > limits.maxBytes) {
        result.error = DecodeError::TooLarge;
        return result;
    }
    // Nothing reaches a decoder that its own bytes cannot back.
    if (h.damaged) {
        result.error = DecodeError::Damaged;
        return result;
    }

    switch (path) {
    case Path::Whole:
        result.image = readWithToolkit(bytes, h.format);
        break;
    case Path::ToolkitScaled:
        result.image = readWithToolkit(bytes, h.format, want);
        // A scaled read may not land on the exact target, so it is finished by band reduction.
        if (!result.image.isNull() && result.image.size() != want)
            result.image = reduceInBands(result.image, want);
        break;
    case Path::InPlace:
        result.image = reduce(bmpRows(bytes, h), want, h.bottomUp, paddedPalette(h.palette, h.bitsPerPixel));
        break;
    case Path::Bands: {
        QImage whole = readWithToolkit(bytes, h.format);
        if (!whole.isNull())
            result.image = reduceInBands(whole, want);
        break;
    }
    }
    if (result.image.isNull())
        result.error = DecodeError::Damaged;
    return result;
}

} // namespace platform
