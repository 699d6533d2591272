// The forty stamps: their tables, drawing a stamp into the page, turning it and its preview.
#include "mainwindow/frmMain.h"

#include "app/modUsefulFunctions.h"
#include "platform/RotateEffect.h"
#include "platform/Widgets.h"
#include "resources/StampResources.h"

#include <QPainter>

namespace {
// The stamp and its mask as a size draws them: fitted into a box (size 0 and 2), then
// turned. The mask travels as the stamp's own mask.
struct PreparedStamp {
    PicturePtr picture;
    QPoint shift; // how far the turn moved the top-left corner back
};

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
} // namespace

void frmMain::initStamps()
{
    for (int i = 1; i <= 40; ++i) {
        const resources::StampAccessors& items = resources::stampAccessors[i - 1];
        modProgramSpecific::pStamps[i] = items.picture();
        modProgramSpecific::pMasks[i] = items.mask();
        modProgramSpecific::pThumbs[i] = items.thumbnail();
    }
}

QRect frmMain::drawStamp(int x, int y, const PicturePtr& target, const PicturePtr& stamp, const PicturePtr& mask,
                         int size)
{
    if (!target || !stamp)
        return {};
    const int box = size == 0 ? 64 : size == 2 ? 256 : 0;
    const int half = size == 0 ? 32 : size == 2 ? 128 : 64;
    // As stored and upright, a stamp is drawn as it came, without the mask table's picture.
    const PicturePtr maskUsed = size == 1 && iStampRotate == 0.0 ? nullptr : mask;
    const PreparedStamp turned = prepare(stamp, maskUsed, box, iStampRotate, false);
    // A turned stamp stays centred where it was clicked, as its preview shows it.
    const QPoint topLeft = QPoint(x - half, y - half) - turned.shift;
    const QImage image = turned.picture->toDisplayImage();
    QPainter painter(&target->image());
    painter.drawImage(topLeft, image);
    return QRect(topLeft, image.size()) & target->image().rect();
}

void frmMain::rotateStamp(bool right)
{
    if (right) {
        iStampRotate += 5.0;
        if (iStampRotate >= 360.0)
            iStampRotate = 0.0;
    } else {
        iStampRotate -= 5.0;
        if (iStampRotate < 0.0)
            iStampRotate = 355.0;
    }
    reColorStamp();
}

void frmMain::reColorStamp()
{
    const int slot = modProgramSpecific::iStamp + 1;
    drawStampThumb(50, 85, modProgramSpecific::pStamps[slot], modProgramSpecific::pMasks[slot]);
}

void frmMain::drawStampThumb(int x, int y, const PicturePtr& stamp, const PicturePtr& mask)
{
    m_stampPreview = QImage(CrayonArea->size(), QImage::Format_ARGB32_Premultiplied);
    m_stampPreview.fill(Qt::transparent);
    const PreparedStamp prepared = prepare(stamp, mask, 64, iStampRotate, true);
    if (prepared.picture) {
        const QImage image = prepared.picture->toDisplayImage();
        QPainter painter(&m_stampPreview);
        painter.drawImage(QPoint(x - image.width() / 2, y - image.height() / 2), image);
    }
    m_previewIsStamp = true;
    CrayonArea->repaint();
}
