/*
 * setPicture keeps the picture and shows its masked display image as an icon at the image's own
 * size; a null picture clears the icon.
 */
#include "platform/PictureButton.h"

#include <QIcon>
#include <QPixmap>

PictureButton::PictureButton(QWidget* parent)
    : QPushButton(parent)
{
    setFocusPolicy(Qt::NoFocus);
}

void PictureButton::setPicture(const PicturePtr& picture)
{
    m_picture = picture;
    if (!picture) {
        setIcon(QIcon());
        return;
    }
    const QImage image = picture->toDisplayImage();
    setIcon(QIcon(QPixmap::fromImage(image)));
    setIconSize(image.size());
}
