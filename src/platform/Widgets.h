#pragma once

#include "platform/Picture.h"

#include <QLabel>
#include <QWidget>
#include <functional>
#include <optional>

// Shows one picture, centred, drawn through its mask. Never a QLabel, so translation
// cannot overwrite the picture.
class ImageWell : public QWidget {
    Q_OBJECT
public:
    explicit ImageWell(QWidget* parent = nullptr);
    void setImage(PicturePtr picture);
    const PicturePtr& image() const { return m_picture; }

signals:
    void mouseDown(int x, int y);

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;

private:
    PicturePtr m_picture;
};

// A drawing surface with an optional backdrop picture and mouse signals.
class Canvas : public QWidget {
    Q_OBJECT
public:
    explicit Canvas(QWidget* parent = nullptr);
    void setBackdrop(PicturePtr picture);
    const PicturePtr& backdrop() const { return m_backdrop; }
    // Drawn after the backdrop; `exposed` is the part of the canvas the paint redraws.
    std::function<void(QPainter&, const QRect& exposed)> onPaint;
    // The event time in milliseconds of the press whose mouseDown is being handled; none
    // outside that handler.
    std::optional<qint64> pressTime() const { return m_pressTime; }

signals:
    void mouseDown(int x, int y);
    void mouseDrag(int x, int y);
    void mouseUp(int x, int y);

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;

private:
    PicturePtr m_backdrop;
    std::optional<qint64> m_pressTime;
};

// The large black title drawn over a window's banner strip.
void styleBannerTitle(QLabel* label);

// A label that shows text as plain text and reports mouse presses.
class TextLabel : public QLabel {
    Q_OBJECT
public:
    explicit TextLabel(const QString& text = {}, QWidget* parent = nullptr);

signals:
    void mouseDown(int x, int y);

protected:
    void mousePressEvent(QMouseEvent*) override;
};
