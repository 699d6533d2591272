#include "books/PageDecoding.h"

#include "app/modUsefulFunctions.h"
#include "platform/PictureDecoder.h"

#include <QFileInfo>

namespace pages {

namespace {
platform::DecodeLimits pageLimits()
{
    platform::DecodeLimits limits;
    limits.maxPixels = kMaxPagePixels;
    return limits;
}

QImage read(const QByteArray& bytes, const platform::TargetSize& target, PageProblem* problem)
{
    const platform::Decoded decoded = platform::decodePicture(bytes, pageLimits(), target);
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
PicturePtr decodeAt(const QByteArray& bytes, const platform::TargetSize& fit, PageProblem* problem)
{
    QSize fitted;
    const QImage image = read(bytes, [&](QSize own) { return fitted = fit(own); }, problem);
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
    }, nullptr);
}

PageProblem checkPage(const QByteArray& bytes)
{
    PageProblem problem = PageProblem::None;
    read(bytes, [](QSize own) { return own.scaled(QSize(64, 64), Qt::KeepAspectRatio); }, &problem);
    return problem;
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
