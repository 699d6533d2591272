/*
 * Gives the shared controls their behaviour. RadioButton turns only a user click into its action
 * and never takes the keyboard focus. Rectangle paints its colour fully opaque inside a one-pixel
 * black border and reports presses in its own coordinates. PictureButton draws as a plain push
 * button while the icon and caption fit side by side; otherwise it draws the icon centred above an
 * elided caption.
 */
#include "platform/Controls.h"

#include <QIcon>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QStyleOptionButton>
#include <QStylePainter>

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
    // An unchanged colour skips the repaint.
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
    // Shrunk by one so the right and bottom border lines stay inside the widget.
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

void PictureButton::paintEvent(QPaintEvent* event)
{
    const QFontMetrics metrics = fontMetrics();
    constexpr int kPadding = 16;
    // Example: a 16-wide icon, 60-wide caption and 16 padding need 92, so a button 92 or wider
    // paints normally.
    if (icon().isNull() || text().isEmpty()
        || iconSize().width() + metrics.horizontalAdvance(text()) + kPadding <= width()) {
        QPushButton::paintEvent(event);
        return;
    }
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    // Cleared so the style draws only the button's frame and background.
    option.text.clear();
    option.icon = QIcon();
    painter.drawControl(QStyle::CE_PushButton, option);
    // Example: height 48 and text height 14 give 26, within an icon height of 32.
    const int side = qBound(0, height() - metrics.height() - 8, iconSize().height());
    // Centres icon, 2-pixel gap and caption together: (48 - 26 - 2 - 14) / 2 = 3.
    const int top = (height() - side - 2 - metrics.height()) / 2;
    icon().paint(&painter, QRect((width() - side) / 2, top, side, side), Qt::AlignCenter,
                 isEnabled() ? QIcon::Normal : QIcon::Disabled);
    const QRect caption(2, top + side + 2, width() - 4, metrics.height());
    painter.drawText(caption, Qt::AlignHCenter | Qt::AlignVCenter,
                     metrics.elidedText(text(), Qt::ElideRight, caption.width()));
}

void PictureButton::setIconPicture(const PicturePtr& picture)
{
    // A null picture keeps the present icon.
    if (!picture)
        return;
    const QPixmap pixmap = QPixmap::fromImage(picture->toDisplayImage());
    setIcon(QIcon(pixmap));
    // Small enough that the caption beside it always fits.
    const int side = qMin(height() - 4, 32);
    // Example: at height 24 the side is 20, so a 64x48 pixmap gets icon size 20x20.
    setIconSize(pixmap.size().boundedTo(QSize(side, side)));
}
