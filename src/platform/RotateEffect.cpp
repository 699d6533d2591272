/*
 * Turns a picture about its centre by drawing it through a rotated painter onto a new image sized
 * to the turned bounds. Apply fills the uncovered corners with an opaque colour on an RGB32 image,
 * and ApplyClear leaves them transparent on a premultiplied image.
 */
#include "platform/RotateEffect.h"

#include <QPainter>
#include <QTransform>

namespace RotateEffect {

namespace {
QImage turned(const QImage& source, double degrees, QImage::Format format, const QColor& background)
{
    QTransform turn;
    turn.rotate(degrees);
    // These are the bounds of the turned rectangle: a 100×50 source turned 90 degrees gives
    // 50×100.
    const QRect bounds = turn.mapRect(QRectF(0, 0, source.width(), source.height())).toAlignedRect();
    // Each side is held to at least one pixel, so a zero-sized bound still makes an image that can
    // be filled and painted.
    QImage result(qMax(1, bounds.width()), qMax(1, bounds.height()), format);
    result.fill(background);
    QPainter painter(&result);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Moving to the result's centre, turning, then moving back by half the source puts the
    // source's centre on the result's centre.
    painter.translate(bounds.width() / 2.0, bounds.height() / 2.0);
    painter.rotate(degrees);
    painter.translate(-source.width() / 2.0, -source.height() / 2.0);
    painter.drawImage(QPoint(0, 0), source);
    return result;
}
} // namespace

PicturePtr Apply(const Picture& source, double degrees, Colour background)
{
    return Picture::fromImage(
        turned(source.image(), degrees, QImage::Format_RGB32, QColor::fromRgb(colour::opaque(background))));
}

PicturePtr ApplyClear(const Picture& source, double degrees)
{
    return Picture::fromImage(turned(source.image(), degrees, QImage::Format_ARGB32_Premultiplied,
                                     Qt::transparent));
}

} // namespace RotateEffect
