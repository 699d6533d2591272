/*
 * Three small widgets that turn Qt mouse events into signals carrying whole-number widget
 * coordinates. ImageWell draws one picture centred. Canvas draws its backdrop at the top left and
 * then lets onPaint draw over it. TextLabel shows its text as plain text only.
 */
#include "platform/Widgets.h"

#include <QMouseEvent>
#include <QPainter>

ImageWell::ImageWell(QWidget* parent)
    : QWidget(parent)
{
}

void ImageWell::setImage(PicturePtr picture)
{
    m_picture = std::move(picture);
    update();
}

void ImageWell::mousePressEvent(QMouseEvent* e)
{
    emit mouseDown(int(e->position().x()), int(e->position().y()));
    QWidget::mousePressEvent(e);
}

void ImageWell::paintEvent(QPaintEvent*)
{
    if (!m_picture)
        return;
    QPainter painter(this);
    const QImage image = m_picture->toDisplayImage();
    // The picture is centred by halving the spare room, which goes negative for a picture larger
    // than the widget: one 120 wide in a widget 100 wide is drawn from x = -10, so equal parts are
    // cut off both sides.
    painter.drawImage(QPoint((width() - image.width()) / 2, (height() - image.height()) / 2), image);
}

Canvas::Canvas(QWidget* parent)
    : QWidget(parent)
{
}

void Canvas::setBackdrop(PicturePtr picture)
{
    m_backdrop = std::move(picture);
    update();
}

void Canvas::paintEvent(QPaintEvent* e)
{
    QPainter painter(this);
    if (m_backdrop)
        painter.drawImage(QPoint(0, 0), m_backdrop->toDisplayImage());
    if (onPaint)
        onPaint(painter, e->rect());
}

void Canvas::mousePressEvent(QMouseEvent* e)
{
    // The press time is set only while mouseDown is emitted, so directly connected handlers can
    // read it through pressTime(). It is cleared as soon as they return.
    m_pressTime = qint64(e->timestamp());
    emit mouseDown(int(e->position().x()), int(e->position().y()));
    m_pressTime.reset();
}

void Canvas::mouseMoveEvent(QMouseEvent* e)
{
    // Moves made with no button held are not reported.
    if (e->buttons() != Qt::NoButton)
        emit mouseDrag(int(e->position().x()), int(e->position().y()));
}

void Canvas::mouseReleaseEvent(QMouseEvent* e)
{
    emit mouseUp(int(e->position().x()), int(e->position().y()));
}

TextLabel::TextLabel(const QString& text, QWidget* parent)
    : QLabel(text, parent)
{
    // Texts come from files and translations: never rich text.
    setTextFormat(Qt::PlainText);
}

void TextLabel::mousePressEvent(QMouseEvent* e)
{
    emit mouseDown(int(e->position().x()), int(e->position().y()));
    QLabel::mousePressEvent(e);
}

void styleBannerTitle(QLabel* label)
{
    QFont big = label->font();
    big.setPointSize(20);
    label->setFont(big);
    label->setStyleSheet(QStringLiteral("color: black; background: transparent;"));
}
