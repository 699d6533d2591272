#include "platform/PictureHeader.h"

#include <QBuffer>
#include <QImageReader>
#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace platform {

namespace {

quint32 be32(const uchar* p) { return quint32(p[0]) << 24 | quint32(p[1]) << 16 | quint32(p[2]) << 8 | p[3]; }
quint16 be16(const uchar* p) { return quint16(p[0] << 8 | p[1]); }
quint16 le16(const uchar* p) { return quint16(p[0] | p[1] << 8); }
quint32 le32(const uchar* p) { return quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24; }


// The most pixels (or, for PNG, bytes of rows) a format's data can give per byte at its best
// compression: deflate 1032 bytes a byte, GIF's LZW about 2730 pixels a byte (a 12-bit code
// stands for at most 4096 pixels), RLE in BMP 255 pixels per two bytes; a format read only by
// the toolkit is given deflate's. Small pictures are never judged by proportion.
constexpr qint64 kDeflateRatio = 1032;
constexpr qint64 kLzwPixelsPerByte = 2731;
constexpr qint64 kRlePixelsPerByte = 128;
constexpr qint64 kProportionSlack = 65536;

qint64 saturatedProduct(qint64 a, qint64 b)
{
    constexpr qint64 most = std::numeric_limits<qint64>::max();
    return a > 0 && b > most / a ? most : a * b;
}

// Whether `declared` is more than `dataBytes` can give at `ratio` per byte.
bool outOfProportion(qint64 declared, qint64 dataBytes, qint64 ratio)
{
    return declared > kProportionSlack && declared - kProportionSlack > saturatedProduct(dataBytes, ratio);
}

int pngChannels(int colourType)
{
    switch (colourType) {
    case 0: case 3: return 1;
    case 2: return 3;
    case 4: return 2;
    case 6: return 4;
    default: return 0;
    }
}

// PNG: every chunk is walked to the end; one that runs past the file's end (a text chunk
// declaring gigabytes, say) or image data too short for the declared rows makes it damaged.
// The toolkit's pixel format follows the colour type and depth; only 8-bit colour rows that
// are not interlaced are read scaled.
void inspectPng(const uchar* d, qint64 n, bool whole, PictureHeader& h)
{
    static const uchar signature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    if (n < 8 || std::memcmp(d, signature, 8) != 0)
        return;
    h.format = PictureFormat::Png;
    qint64 pos = 8;
    bool header = false, palette = false, transparency = false;
    int depth = 0, colourType = 0, interlace = 0;
    quint32 w = 0, hgt = 0;
    qint64 imageData = 0;
    while (pos < n) {
        if (pos + 12 > n) {
            h.damaged = whole;
            break;
        }
        const quint32 length = be32(d + pos);
        const uchar* type = d + pos + 4;
        if (length > 0x7FFFFFFFu || pos + 12 + qint64(length) > n) {
            h.damaged = whole;
            break;
        }
        const uchar* data = d + pos + 8;
        if (std::memcmp(type, "IHDR", 4) == 0 && length >= 13 && !header) {
            w = be32(data);
            hgt = be32(data + 4);
            depth = data[8];
            colourType = data[9];
            interlace = data[12];
            header = true;
        } else if (std::memcmp(type, "PLTE", 4) == 0) {
            palette = length / 3 <= 256;
        } else if (std::memcmp(type, "tRNS", 4) == 0) {
            transparency = true;
        } else if (std::memcmp(type, "IDAT", 4) == 0) {
            imageData += length;
        } else if (std::memcmp(type, "IEND", 4) == 0) {
            break;
        }
        pos += 12 + qint64(length);
    }
    if (!header || w == 0 || hgt == 0 || w > 0x7FFFFFFFu || hgt > 0x7FFFFFFFu)
        return;
    h.size = h.allocated = QSize(int(w), int(hgt));
    // Each row is a filter byte and its samples, all inflated from the image data.
    const qint64 rowBytes = (qint64(w) * pngChannels(colourType) * depth + 7) / 8 + 1;
    if (whole && outOfProportion(saturatedProduct(rowBytes, hgt), imageData, kDeflateRatio))
        h.damaged = true;
    int bits = 32;
    if (colourType == 0) {
        if (depth == 1)
            bits = 1;
        else if (depth == 16)
            bits = transparency ? 64 : 16;
        else
            bits = 8;
    } else if (colourType == 3 && palette) {
        bits = depth == 1 ? 1 : 8;
    } else if (depth == 16) {
        bits = 64;
    }
    h.wholeBytes = imageBytes(w, hgt, bits);
    if (bits == 32 && interlace == 0)
        h.scaledBytes = qint64(w) * 4 * 6; // a few rows of work
}

bool isStartOfFrame(uchar m)
{
    return m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC;
}

// JPEG: the markers are walked to the end, scans counted, entropy data skipped with memchr.
void inspectJpeg(const uchar* d, qint64 n, bool whole, PictureHeader& h)
{
    if (n < 4 || d[0] != 0xFF || d[1] != 0xD8)
        return;
    h.format = PictureFormat::Jpeg;
    qint64 pos = 2;
    int components = 0;
    bool progressive = false;
    while (pos < n) {
        if (d[pos] != 0xFF) {
            const void* ff = std::memchr(d + pos, 0xFF, size_t(n - pos));
            if (!ff)
                break;
            pos = static_cast<const uchar*>(ff) - d;
        }
        while (pos < n && d[pos] == 0xFF)
            ++pos;
        if (pos >= n)
            break;
        const uchar marker = d[pos++];
        if (marker == 0xD9)
            break;
        if (marker == 0x01 || marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7))
            continue;
        if (pos + 2 > n)
            break;
        const int length = be16(d + pos);
        if (length < 2)
            break;
        if (isStartOfFrame(marker) && h.size.isEmpty() && pos + 8 <= n) {
            const int height = be16(d + pos + 3);
            const int width = be16(d + pos + 5);
            components = d[pos + 7];
            progressive = marker == 0xC2 || marker == 0xC6 || marker == 0xCA || marker == 0xCE;
            h.size = h.allocated = QSize(width, height);
        }
        pos += length;
        if (marker != 0xDA)
            continue;
        ++h.scans;
        // Entropy-coded data runs to the next marker that is neither a stuffed zero nor a restart.
        while (pos < n) {
            const void* ff = std::memchr(d + pos, 0xFF, size_t(n - pos));
            if (!ff) {
                pos = n;
                break;
            }
            pos = static_cast<const uchar*>(ff) - d;
            if (pos + 1 >= n) {
                pos = n;
                break;
            }
            const uchar next = d[pos + 1];
            if (next == 0x00 || (next >= 0xD0 && next <= 0xD7)) {
                pos += 2;
                continue;
            }
            if (next == 0xFF) {
                ++pos;
                continue;
            }
            break;
        }
    }
    if (h.size.isEmpty() || components < 1)
        return;
    // A frame without a single scan has nothing to decode.
    h.damaged = whole && h.scans == 0;
    const qint64 w = h.size.width(), hgt = h.size.height();
    h.wholeBytes = imageBytes(w, hgt, components == 1 ? 8 : 32);
    // Several scans make the decoder keep every coefficient of the whole picture.
    qint64 coefficients = 0;
    if (progressive || h.scans > 1)
        coefficients = ((w + 7) / 8) * ((hgt + 7) / 8) * 64 * 2 * components;
    h.wholeBytes += coefficients;
    h.scaledBytes = coefficients;
}

// Skips a chain of sub-blocks, adding their data bytes to `data`: the position after its
// terminator, or -1 when the chain runs past the end.
qint64 skipSubBlocks(const uchar* d, qint64 n, qint64 pos, qint64& data)
{
    while (pos < n) {
        const int length = d[pos++];
        if (length == 0)
            return pos;
        if (pos + length > n)
            return -1;
        pos += length;
        data += length;
    }
    return -1;
}

// GIF: the decoder allocates the logical screen; every block is walked to the end, so a
// frame that reaches beyond the screen counts too, and one cut short makes it damaged, as
// does a screen or frame larger than its image data can give.
void inspectGif(const uchar* d, qint64 n, bool whole, PictureHeader& h)
{
    if (n < 13 || (std::memcmp(d, "GIF87a", 6) != 0 && std::memcmp(d, "GIF89a", 6) != 0))
        return;
    h.format = PictureFormat::Gif;
    const int screenW = le16(d + 6), screenH = le16(d + 8);
    qint64 pos = 13;
    if (d[10] & 0x80)
        pos += 3 * (qint64(1) << ((d[10] & 7) + 1));
    int right = screenW, bottom = screenH;
    QSize first;
    qint64 allData = 0;
    bool cutShort = false;
    while (pos < n && !cutShort) {
        const uchar block = d[pos++];
        if (block == 0x3B)
            break;
        qint64 data = 0;
        if (block == 0x21) {
            pos = pos < n ? skipSubBlocks(d, n, pos + 1, data) : -1;
            cutShort = pos < 0;
        } else if (block == 0x2C) {
            if (pos + 9 > n) {
                cutShort = true;
                break;
            }
            const int left = le16(d + pos), top = le16(d + pos + 2);
            const int w = le16(d + pos + 4), hgt = le16(d + pos + 6);
            const uchar flags = d[pos + 8];
            pos += 9;
            if (flags & 0x80)
                pos += 3 * (qint64(1) << ((flags & 7) + 1));
            ++h.frames;
            right = std::max(right, left + w);
            bottom = std::max(bottom, top + hgt);
            if (!first.isValid())
                first = QSize(w, hgt);
            pos = pos < n ? skipSubBlocks(d, n, pos + 1, data) : -1;
            cutShort = pos < 0;
            allData += data;
            if (!cutShort && whole && outOfProportion(qint64(w) * hgt, data, kLzwPixelsPerByte))
                h.damaged = true;
        } else {
            // Nothing a decoder can read follows.
            h.damaged = whole;
            break;
        }
    }
    if (cutShort)
        h.damaged = whole;
    if (h.frames == 0 && (whole || screenW == 0 || screenH == 0))
        return;
    // A screen of 0 takes the first frame's size.
    h.size = screenW > 0 && screenH > 0 ? QSize(screenW, screenH) : first;
    h.allocated = QSize(std::max(right, h.size.width()), std::max(bottom, h.size.height()));
    if (whole && outOfProportion(h.pixels(), allData, kLzwPixelsPerByte))
        h.damaged = true;
    h.wholeBytes = imageBytes(h.allocated.width(), h.allocated.height(), 32)
        + imageBytes(first.width(), first.height(), 32);
}

// BMP: uncompressed rows of 1, 8, 16, 24 or 32 bits can be read where they lie. Rows that
// are not in the file, or more pixels than its runs can give, make it damaged.
void inspectBmp(const uchar* d, qint64 n, bool whole, PictureHeader& h)
{
    if (n < 26 || d[0] != 'B' || d[1] != 'M')
        return;
    h.format = PictureFormat::Bmp;
    const qint64 offset = le32(d + 10);
    const quint32 dib = le32(d + 14);
    qint64 w = 0, hgt = 0;
    int bits = 0;
    quint32 compression = 0, coloursUsed = 0;
    if (dib == 12) {
        w = le16(d + 18);
        hgt = le16(d + 20);
        bits = le16(d + 24);
    } else if (dib >= 40 && n >= 50) {
        w = qint32(le32(d + 18));
        hgt = qint32(le32(d + 22));
        bits = le16(d + 28);
        compression = le32(d + 30);
        coloursUsed = le32(d + 46);
    } else {
        return;
    }
    const bool topDown = hgt < 0;
    hgt = std::abs(hgt);
    if (w <= 0 || hgt <= 0 || w > 0x7FFFFFFF || hgt > 0x7FFFFFFF)
        return;
    h.size = h.allocated = QSize(int(w), int(hgt));
    h.wholeBytes = imageBytes(w, hgt, bits == 1 ? 1 : bits <= 8 ? 8 : 32);
    if (whole) {
        const bool knownBits = bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
        const bool knownCompression = compression <= 3 || compression == 6;
        const bool runs = compression == 1 || compression == 2;
        if (!knownBits || !knownCompression || offset > n) {
            h.damaged = true;
        } else if (runs) {
            h.damaged = outOfProportion(w * hgt, n - offset, kRlePixelsPerByte);
        } else {
            // Every row in the file, the last one perhaps without its padding.
            const qint64 rows = saturatedProduct(imageBytes(w, 1, bits), hgt - 1) + (w * bits + 7) / 8;
            h.damaged = rows > n - offset;
        }
    }

    const bool inPlace = dib >= 40 && compression == 0
        && (bits == 1 || bits == 8 || bits == 16 || bits == 24 || bits == 32);
    if (!inPlace)
        return;
    if (offset < 14 + dib || offset > n || imageBytes(w, hgt, bits) > n - offset)
        return; // cut short: the toolkit's own reader decides
    const qint64 stride = imageBytes(w, 1, bits);
    if (bits <= 8) {
        const qint64 entries = coloursUsed ? coloursUsed : (qint64(1) << bits);
        const qint64 table = 14 + qint64(dib);
        if (entries > 256 || table + entries * 4 > offset)
            return;
        for (qint64 i = 0; i < entries; ++i)
            h.palette << qRgb(d[table + i * 4 + 2], d[table + i * 4 + 1], d[table + i * 4]);
    }
    h.rowsOffset = offset;
    h.rowStride = stride;
    h.bitsPerPixel = bits;
    h.bottomUp = !topDown;
}

PictureHeader inspect(const QByteArray& bytes, bool whole)
{
    PictureHeader h;
    const auto* d = reinterpret_cast<const uchar*>(bytes.constData());
    const qint64 n = bytes.size();
    if (n >= 8 && d[0] == 0x89)
        inspectPng(d, n, whole, h);
    else if (n >= 2 && d[0] == 0xFF && d[1] == 0xD8)
        inspectJpeg(d, n, whole, h);
    else if (n >= 6 && d[0] == 'G' && d[1] == 'I' && d[2] == 'F')
        inspectGif(d, n, whole, h);
    else if (n >= 2 && d[0] == 'B' && d[1] == 'M')
        inspectBmp(d, n, whole, h);
    if (h.format != PictureFormat::Unknown || n == 0)
        return h;

    // Any other format the toolkit knows, sized by its own header reader.
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    if (!reader.canRead())
        return h;
    h.format = PictureFormat::Other;
    h.size = h.allocated = reader.size();
    h.wholeBytes = imageBytes(h.size.width(), h.size.height(), 32);
    h.damaged = whole && h.valid() && outOfProportion(h.pixels(), n, kDeflateRatio);
    return h;
}

} // namespace

PictureHeader inspectPicture(const QByteArray& bytes)
{
    return inspect(bytes, true);
}

PictureHeader inspectPictureHead(const QByteArray& head)
{
    return inspect(head, false);
}

} // namespace platform
