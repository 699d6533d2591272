#pragma once

#include "platform/Picture.h"

#include <QPushButton>

// A push button that shows a picture (drawn through its mask) and an optional caption.
// It takes no keyboard focus. Its own class, so the text export can pass it over.
class PictureButton : public QPushButton {
    Q_OBJECT
public:
    explicit PictureButton(QWidget* parent = nullptr);
    void setPicture(const PicturePtr& picture);
    const PicturePtr& picture() const { return m_picture; }

private:
    PicturePtr m_picture;
};
