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

QImage read(const QByteArray& bytes)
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
    const QImage image = read(bytes);
    if (image.isNull())
        return nullptr;
    return modUsefulFunctions::resizeImage(image, box.width(), box.height(), true, box.width(), box.height());
}

} // namespace pages
