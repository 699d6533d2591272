#include "books/PageDecoding.h"

#include "app/modUsefulFunctions.h"

#include <QBuffer>
#include <QImageReader>

namespace pages {

namespace {
// Lifts the toolkit's allocation limit for one read whose size was already checked.
class AllocationLimitLifted {
public:
    AllocationLimitLifted()
        : m_saved(QImageReader::allocationLimit())
    {
        QImageReader::setAllocationLimit(0);
    }
    ~AllocationLimitLifted() { QImageReader::setAllocationLimit(m_saved); }

private:
    int m_saved;
};

// More than the toolkit allows for one picture, at four bytes a pixel.
bool beyondAllocationLimit(QSize declared)
{
    const qint64 limitMB = QImageReader::allocationLimit();
    return limitMB > 0 && qint64(declared.width()) * declared.height() * 4 > limitMB * 1024 * 1024;
}

// Reads the picture; one that is too large for the toolkit's limit is decoded straight at its
// fit into the box (when given and the format can), so a small file that declares a huge
// picture never makes the program hold one.
QImage read(const QByteArray& bytes, QSize box = {})
{
    if (bytes.isEmpty())
        return {};
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    const QSize declared = reader.size();
    if (declared.isValid() && qint64(declared.width()) * declared.height() > kMaxPagePixels)
        return {};
    if (declared.isValid() && box.isValid() && beyondAllocationLimit(declared)
        && reader.supportsOption(QImageIOHandler::ScaledSize)) {
        reader.setScaledSize(declared.scaled(box, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
        return reader.read();
    }
    AllocationLimitLifted lifted;
    return reader.read();
}
} // namespace

PicturePtr decode(const QByteArray& bytes)
{
    return Picture::fromImage(read(bytes));
}

PicturePtr decodeFitted(const QByteArray& bytes, QSize box)
{
    const QImage image = read(bytes, box);
    if (image.isNull())
        return nullptr;
    return modUsefulFunctions::resizeImage(image, box.width(), box.height(), true, box.width(), box.height());
}

PicturePtr decodeToSize(const QByteArray& bytes, QSize size)
{
    const QImage image = read(bytes, size);
    if (image.isNull())
        return nullptr;
    return modUsefulFunctions::resizeImage(image, size.width(), size.height(), false, 0, 0);
}

} // namespace pages
