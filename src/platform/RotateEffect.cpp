#include "platform/RotateEffect.h"

#include <QPainter>
#include <QTransform>

namespace RotateEffect {

PicturePtr Apply(const Picture& source, double degrees, Colour background)
{
    QTransform turn;
    turn.rotate(degrees);
    const QRect bounds = turn.mapRect(QRectF(0, 0, source.width(), source.height())).toAlignedRect();
    auto result = Picture::create(bounds.width(), bounds.height());
    result->fill(background);
    QPainter painter(&result->image());
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.translate(bounds.width() / 2.0, bounds.height() / 2.0);
    painter.rotate(degrees);
    painter.translate(-source.width() / 2.0, -source.height() / 2.0);
    painter.drawImage(QPoint(0, 0), source.image());
    return result;
}

} // namespace RotateEffect
