// The forty stamps: their tables, the stamp a press draws, turning it and its preview.
#include "mainwindow/frmMain.h"

#include "colouring/StampDrawing.h"
#include "platform/Widgets.h"
#include "resources/StampResources.h"

#include <QPainter>

void frmMain::initStamps()
{
    for (int i = 1; i <= 40; ++i) {
        const resources::StampAccessors& items = resources::stampAccessors[i - 1];
        modProgramSpecific::pStamps[i] = items.picture();
        modProgramSpecific::pMasks[i] = items.mask();
        modProgramSpecific::pThumbs[i] = items.thumbnail();
        // Decoded now, so printing a large stamp loads no file.
        items.large();
        items.largeMask();
    }
}

void frmMain::rotateStamp(bool right)
{
    double& angle = m_doc.iStampRotate;
    if (right) {
        angle += 5.0;
        if (angle >= 360.0)
            angle = 0.0;
    } else {
        angle -= 5.0;
        if (angle < 0.0)
            angle = 355.0;
    }
    // The angle is kept for the stamp tool; another tool's preview stays as it is.
    if (m_doc.tool == Tool::Stamp)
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
    const stamps::PreparedStamp prepared = stamps::prepare(stamp, mask, 64, m_doc.iStampRotate, true);
    if (prepared.picture) {
        const QImage image = prepared.picture->toDisplayImage();
        QPainter painter(&m_stampPreview);
        painter.drawImage(QPoint(x - image.width() / 2, y - image.height() / 2), image);
    }
    m_previewIsStamp = true;
    CrayonArea->repaint();
}
