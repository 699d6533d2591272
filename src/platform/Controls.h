#pragma once

#include "platform/Picture.h"

#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QWidget>

// A radio button whose action is the user's click only: selecting it from code runs no
// handler. It never takes the keyboard focus, so the window's arrow keys stay the window's.
class RadioButton : public QRadioButton {
    Q_OBJECT
public:
    explicit RadioButton(const QString& text = {}, QWidget* parent = nullptr);
    // Selects it without raising its action.
    void setValue(bool on) { setChecked(on); }
    bool value() const { return isChecked(); }

signals:
    void action();
};

// A filled rectangle with a one-pixel black border that reports presses.
class Rectangle : public QWidget {
    Q_OBJECT
public:
    explicit Rectangle(QWidget* parent = nullptr);
    Colour fillColor() const { return m_fill; }
    void setFillColor(Colour c);

signals:
    void mouseDown(int x, int y);

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;

private:
    Colour m_fill = colour::white;
};

// A push button that shows an icon beside its caption and takes no keyboard focus.
class PictureButton : public QPushButton {
    Q_OBJECT
public:
    explicit PictureButton(const QString& caption = {}, QWidget* parent = nullptr);
    void setIconPicture(const PicturePtr& picture);

protected:
    // A caption too long to stand beside the icon (a translation) goes under it instead.
    void paintEvent(QPaintEvent* event) override;
};

// Members of a control array: one per index, null where the array has a gap.
template <class T, int N>
struct ControlArray {
    T* items[N] = {};
    T*& operator[](int i) { return items[i]; }
    T* at(int i) const { return i >= 0 && i < N ? items[i] : nullptr; }
    static constexpr int size() { return N; }
};
