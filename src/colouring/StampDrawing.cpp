// Drawing a stamp: fitted to its size, turned, centred on the click.
#include "colouring/StampDrawing.h"

#include "app/modUsefulFunctions.h"
#include "platform/RotateEffect.h"
#include "resources/StampResources.h"

#include <QPainter>

namespace stamps {

namespace {
PicturePtr fitted(const PicturePtr& picture, int box)
{
    return picture ? modUsefulFunctions::resizeImage(*picture, box, box, true, 0, 0) : nullptr;
}

// Fitted onto a clear picture rather than white paper, so the stamp keeps its soft alpha
// edge and no white fringe comes along.
PicturePtr fittedClear(const PicturePtr& picture, int box)
{
    if (!picture)
        return nullptr;
    const QImage source = picture->toDisplayImage();
    const QSize size = modUsefulFunctions::fitSize(source.width(), source.height(), box, box, true, 0, 0);
    QImage scaled(size, QImage::Format_ARGB32_Premultiplied);
    scaled.fill(Qt::transparent);
    QPainter painter(&scaled);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRect(QPoint(0, 0), size), source);
    painter.end();
    return Picture::fromImage(scaled);
}

} // namespace

PreparedStamp prepare(PicturePtr stamp, PicturePtr mask, int box, double angle, bool turnWithoutMask)
{
    if (box > 0) {
        stamp = fittedClear(stamp, box);
        mask = fitted(mask, box);
    }
    PreparedStamp result{stamp, {}};
    const bool turn = angle != 0.0 && stamp && (mask || turnWithoutMask);
    if (turn) {
        const QSize before(stamp->width(), stamp->height());
        stamp = RotateEffect::ApplyClear(*stamp, angle);
        if (mask)
            mask = RotateEffect::Apply(*mask, angle, colour::white);
        result.picture = stamp;
        result.shift = QPoint((stamp->width() - before.width()) / 2, (stamp->height() - before.height()) / 2);
    }
    // Fitted or turned, the stamp is a new picture: its own alpha and the mask together
    // decide how much of each pixel shows.
    if (stamp && mask && (box > 0 || turn))
        stamp->setMask(mask);
    return result;
}

QRect draw(int x, int y, Picture& target, const PicturePtr& stamp, const PicturePtr& mask, int size, double angle)
{
    if (!stamp || target.isNull())
        return {};
    const int box = size == 0 ? 64 : size == 2 ? 256 : 0;
    const int half = size == 0 ? 32 : size == 2 ? 128 : 64;
    // As stored and upright, a stamp is drawn as it came, without the mask table's picture.
    PicturePtr stampUsed = stamp;
    PicturePtr maskUsed = size == 1 && angle == 0.0 ? nullptr : mask;
    // A shipped stamp has its own 256 px drawing: enlarging the 128 px one would blur its edge.
    if (size == 2) {
        if (const resources::LargeStamp large = resources::largeStampOf(stamp, maskUsed)) {
            stampUsed = large.picture;
            maskUsed = large.mask;
        }
    }
    const PreparedStamp turned = prepare(stampUsed, maskUsed, box, angle, false);
    // A turned stamp stays centred where it was clicked, as its preview shows it.
    const QPoint topLeft = QPoint(x - half, y - half) - turned.shift;
    const QImage image = turned.picture->toDisplayImage();
    QPainter painter(&target.image());
    painter.drawImage(topLeft, image);
    return QRect(topLeft, image.size()) & target.image().rect();
}

} // namespace stamps
