#pragma once

// Picture files made byte by byte for the decoder tests: GIFs whose screen, frames and
// frame count are chosen freely, PNG headers that declare any size, and a progressive
// JPEG whose scans are repeated.

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageWriter>
#include <QtEndian>

namespace picturekit {

inline QByteArray le16(int v)
{
    QByteArray b(2, 0);
    qToLittleEndian<quint16>(quint16(v), b.data());
    return b;
}

// One frame of w x h at (left, top), all of colour 0, coded for a two-colour table.
inline QByteArray gifFrame(int left, int top, int w, int h)
{
    QByteArray f;
    f += char(0x2C);
    f += le16(left) + le16(top) + le16(w) + le16(h);
    f += char(0);
    f += char(2); // LZW minimum code size
    // Clear code, one pixel 0, end code, as 3-bit codes: enough for a decoder to end the frame.
    f += QByteArray::fromHex("024401");
    f += char(0);
    return f;
}

inline QByteArray gif(int screenW, int screenH, const QByteArray& frames)
{
    QByteArray g("GIF89a");
    g += le16(screenW) + le16(screenH);
    g += char(0x80); // global table of 2 colours
    g += char(0);
    g += char(0);
    g += QByteArray::fromHex("000000ffffff");
    g += frames;
    g += char(0x3B);
    return g;
}

inline QByteArray be32(quint32 v)
{
    QByteArray b(4, 0);
    qToBigEndian<quint32>(v, b.data());
    return b;
}

// The signature and a header chunk only: enough to declare a size and a pixel format.
inline QByteArray pngHeader(quint32 w, quint32 h, int depth, int colourType)
{
    QByteArray png = QByteArray::fromHex("89504e470d0a1a0a");
    png += be32(13) + QByteArray("IHDR") + be32(w) + be32(h);
    png += char(depth);
    png += char(colourType);
    png += QByteArray(3, 0);
    png += be32(0); // the checksum is not looked at before decoding
    png += be32(0) + QByteArray("IEND") + be32(0);
    return png;
}

// A PNG header declaring w x h in 8-bit colour, then `data` bytes of image data.
inline QByteArray pngWithData(quint32 w, quint32 h, int data)
{
    QByteArray png = pngHeader(w, h, 8, 2);
    png.chop(12); // the end chunk
    png += be32(quint32(data)) + QByteArray("IDAT") + QByteArray(data, 'z') + be32(0);
    return png + be32(0) + QByteArray("IEND") + be32(0);
}

// A 1x1 PNG whose next chunk declares nearly 2 GB of text (tEXt or zTXt) that the file does
// not hold: 75 bytes in all.
inline QByteArray pngTextBomb(const char* type)
{
    QByteArray png = QByteArray::fromHex("89504e470d0a1a0a");
    png += be32(13) + QByteArray("IHDR") + be32(1) + be32(1) + char(8) + char(2) + QByteArray(3, 0) + be32(0);
    png += be32(0x7FFF0000) + QByteArray(type) + QByteArray("Comment") + char(0);
    return png + QByteArray(75 - png.size(), 'x');
}

// A BMP in the small header of the first version, declaring w x h at 24 bits and holding
// `total` bytes in all.
inline QByteArray bmpCoreHeader(int w, int h, int total)
{
    QByteArray bmp("BM");
    bmp += le16(total) + le16(0) + le16(0) + le16(0) + le16(26) + le16(0);
    bmp += le16(12) + le16(0) + le16(w) + le16(h) + le16(1) + le16(24);
    return bmp + QByteArray(total - bmp.size(), char(0xFF));
}

inline QByteArray encode(const QImage& image, const char* format, bool progressive = false)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setProgressiveScanWrite(progressive);
    writer.write(image);
    return bytes;
}

// A progressive JPEG with exactly `scans` scans: its last scan is repeated (or later scans
// dropped) before the end marker.
inline QByteArray jpegWithScans(const QImage& image, int scans)
{
    const QByteArray jpeg = encode(image, "JPEG", true);
    QList<qsizetype> starts;
    for (qsizetype at = jpeg.indexOf("\xff\xda"); at >= 0; at = jpeg.indexOf("\xff\xda", at + 2))
        starts << at;
    const qsizetype end = jpeg.lastIndexOf("\xff\xd9");
    if (starts.isEmpty() || end < 0)
        return {};
    QByteArray out;
    if (scans <= starts.size()) {
        out = jpeg.left(starts[scans - 1]);
        out += jpeg.mid(starts[scans - 1], (scans < starts.size() ? starts[scans] : end) - starts[scans - 1]);
    } else {
        out = jpeg.left(end);
        const QByteArray last = jpeg.mid(starts.last(), end - starts.last());
        for (qsizetype i = starts.size(); i < scans; ++i)
            out += last;
    }
    out += "\xff\xd9";
    return out;
}

} // namespace picturekit
