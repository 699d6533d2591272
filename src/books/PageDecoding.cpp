#include "books/PageDecoding.h"

#include "app/modUsefulFunctions.h"
#include "platform/PictureDecoder.h"

#include <QFile>
#include <QFileInfo>

namespace pages {

namespace {
platform::DecodeLimits limitsOf(qint64 maxPixels)
{
    platform::DecodeLimits limits;
    limits.maxPixels = maxPixels;
    return limits;
}

QImage read(const QByteArray& bytes, const platform::TargetSize& target, PageProblem* problem,
            qint64 maxPixels = kMaxPagePixels)
{
    const platform::Decoded decoded = platform::decodePicture(bytes, limitsOf(maxPixels), target);
    if (problem) {
        switch (decoded.error) {
        case platform::DecodeError::None: *problem = PageProblem::None; break;
        case platform::DecodeError::TooLarge: *problem = PageProblem::TooLarge; break;
        default: *problem = PageProblem::Unreadable; break;
        }
    }
    return decoded.image;
}
} // namespace

PicturePtr decode(const QByteArray& bytes, PageProblem* problem)
{
    return Picture::fromImage(read(bytes, {}, problem));
}

namespace {
// Decodes at the size `fit` picks from the picture's own, a big picture reduced while it is
// read, and then copied at exactly that size.
PicturePtr decodeAt(const QByteArray& bytes, const platform::TargetSize& fit, PageProblem* problem,
                    qint64 maxPixels = kMaxPagePixels)
{
    QSize fitted;
    const QImage image = read(bytes, [&](QSize own) { return fitted = fit(own); }, problem, maxPixels);
    if (image.isNull())
        return nullptr;
    // Read at its size already (reduced while read, or fitting as it is) and opaque: taken as
    // it is. Otherwise drawn at that size on white paper.
    if (image.size() == fitted && !image.hasAlphaChannel())
        return Picture::fromImage(image);
    return modUsefulFunctions::resizeImage(image, fitted.width(), fitted.height(), false, 0, 0);
}
} // namespace

PicturePtr decodeFitted(const QByteArray& bytes, QSize box, PageProblem* problem)
{
    // The fitted size is the one the page always had.
    return decodeAt(bytes, [box](QSize own) {
        return modUsefulFunctions::fitSize(own.width(), own.height(), box.width(), box.height(), true, box.width(),
                                           box.height());
    }, problem);
}

PicturePtr decodeToSize(const QByteArray& bytes, QSize size, PageProblem* problem)
{
    return decodeAt(bytes, [size](QSize) { return size; }, problem);
}

PicturePtr decodeThumbnail(const QByteArray& bytes, int side)
{
    return decodeAt(bytes, [side](QSize own) {
        return modUsefulFunctions::fitSize(own.width(), own.height(), side, side, true, 0, 0);
    }, nullptr, kMaxCoverPixels);
}

PageProblem checkPage(const QByteArray& bytes)
{
    PageProblem problem = PageProblem::None;
    read(bytes, [](QSize own) { return own.scaled(QSize(64, 64), Qt::KeepAspectRatio); }, &problem);
    return problem;
}

namespace {
// Enough for any header these formats put first, a JPEG's Exif block before its frame included.
constexpr qint64 kHeadBytes = 256 * 1024;

// What the first bytes of a file say: no picture at all, or one declaring more than a page
// may hold.
PageProblem judgeHead(const QByteArray& head)
{
    const platform::PictureHeader h = platform::inspectPictureHead(head);
    if (h.format == platform::PictureFormat::Unknown)
        return PageProblem::Unreadable;
    const qint64 shown = qint64(h.size.width()) * h.size.height();
    if (h.valid() && (h.pixels() > kMaxPagePixels || shown > kMaxPagePixels))
        return PageProblem::TooLarge;
    return PageProblem::None;
}
} // namespace

QByteArray readPictureFile(const QString& path, PageProblem* problem)
{
    const auto refuse = [problem](PageProblem why) {
        if (problem)
            *problem = why;
        return QByteArray();
    };
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return refuse(PageProblem::Unreadable);
    if (file.size() > kMaxPictureFileBytes)
        return refuse(PageProblem::TooLarge);
    QByteArray bytes = file.read(kHeadBytes);
    if (bytes.isEmpty())
        return refuse(PageProblem::Unreadable);
    if (const PageProblem why = judgeHead(bytes); why != PageProblem::None)
        return refuse(why);
    // The rest in blocks: a device or a file that grows is read no further than the bound.
    bytes.reserve(qsizetype(file.size()));
    for (;;) {
        const QByteArray block = file.read(4 * 1024 * 1024);
        if (block.isEmpty())
            break;
        bytes += block;
        if (bytes.size() > kMaxPictureFileBytes)
            return refuse(PageProblem::TooLarge);
    }
    if (problem)
        *problem = PageProblem::None;
    return bytes;
}

QString pageProblemMessage(PageProblem problem, int pageNumber)
{
    switch (problem) {
    case PageProblem::None:
        return {};
    case PageProblem::TooLarge:
        return QStringLiteral("Page %1 could not be shown because its picture is too large.").arg(pageNumber);
    case PageProblem::Unreadable:
        break;
    }
    return QStringLiteral("Page %1 could not be shown because it is not a picture or it is damaged.").arg(pageNumber);
}

QString fileProblemMessage(PageProblem problem, const QString& fileName)
{
    const QString name = QFileInfo(fileName).fileName();
    switch (problem) {
    case PageProblem::None:
        return {};
    case PageProblem::TooLarge:
        return QStringLiteral("\"%1\" could not be opened because the picture is too large.").arg(name);
    case PageProblem::Unreadable:
        break;
    }
    return QStringLiteral("\"%1\" could not be opened as a picture.").arg(name);
}

} // namespace pages
