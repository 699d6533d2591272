#pragma once

#include <QToolBar>

// The main window's toolbar: fourteen items named for the routing, translation and icon
// steps. A click reports the item's name.
class Toolbar1 : public QToolBar {
    Q_OBJECT
public:
    explicit Toolbar1(QWidget* parent = nullptr);
    // The item of that name, or null.
    QAction* item(const QString& name) const;

signals:
    void itemClicked(const QString& name);

protected:
    void enterEvent(QEnterEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};
