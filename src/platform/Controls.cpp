#include "platform/Controls.h"

#include <QIcon>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>

RadioButton::RadioButton(const QString& text, QWidget* parent)
    : QRadioButton(text, parent)
{
    setFocusPolicy(Qt::NoFocus);
    // clicked() comes from the user only; toggled() would also fire for setChecked().
    connect(this, &QAbstractButton::clicked, this, [this] { emit action(); });
}

Rectangle::Rectangle(QWidget* parent)
    : QWidget(parent)
{
}

void Rectangle::setFillColor(Colour c)
{
    if (m_fill == c)
        return;
    m_fill = c;
    update();
}

void Rectangle::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor::fromRgb(colour::opaque(m_fill)));
    painter.setPen(Qt::black);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void Rectangle::mousePressEvent(QMouseEvent* e)
{
    emit mouseDown(int(e->position().x()), int(e->position().y()));
}

PictureButton::PictureButton(const QString& caption, QWidget* parent)
    : QPushButton(caption, parent)
{
    setFocusPolicy(Qt::NoFocus);
}

void PictureButton::setIconPicture(const PicturePtr& picture)
{
    if (!picture)
        return;
    const QPixmap pixmap = QPixmap::fromImage(picture->toDisplayImage());
    setIcon(QIcon(pixmap));
    // Small enough that the caption beside it always fits.
    const int side = qMin(height() - 4, 32);
    setIconSize(pixmap.size().boundedTo(QSize(side, side)));
}
