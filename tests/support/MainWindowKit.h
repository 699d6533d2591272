#pragma once

// The main window driven offscreen: one window per test executable, opened on the test's
// folders with the committed resources, and small pages drawn by the tests.

#include "PixelCompare.h"
#include "ProgramState.h"
#include "TestFiles.h"
#include "TestServices.h"
#include "app/modQuorlan.h"
#include "app/modVantrel.h"
#include "mainwindow/frmMain.h"
#include "platform/Widgets.h"

#include <QBackingStore>
#include <QBuffer>
#include <QPainter>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

namespace mwkit {

// A fresh program start (brand, messages, settings store in the test's folders) and the
// main window opened on it. Resource items are read once per process, so the resources
// folder is the committed one from the first call on.
inline frmMain* openMainWindow(TestServices& s, bool loadDefaultBook = false)
{
    s.resources = sourceResourcesFolder();
    resetProgramState();
    modVantrel::eventAppOpen();
    frmMain* w = frmMain::instance();
    if (loadDefaultBook)
        return w;
    // On screen at its design size, so that what the handlers paint reaches a backing store
    // the tests read; the tests make their own documents, so the default book is not loaded.
    const QSize design = w->size();
    w->show();
    w->timLoad->stop();
    w->setWindowState(Qt::WindowNoState);
    w->resize(design);
    if (!QTest::qWaitForWindowExposed(w))
        return nullptr;
    w->timLoad->stop();
    return w;
}

// A white page of the canvas's size, so it is shown pixel for pixel; the drawing is done
// without smoothing, in black unless the painter is told otherwise.
inline QImage canvasPage(const frmMain* w, const std::function<void(QPainter&)>& draw = {})
{
    QImage page(w->PaintArea->size(), QImage::Format_RGB32);
    page.fill(Qt::white);
    if (draw) {
        QPainter p(&page);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        draw(p);
    }
    return page;
}

// A rectangular room: its inside filled with the paper colour, a two-pixel black wall.
inline void drawRoom(QPainter& p, const QRect& inside, QColor paper = Qt::white)
{
    p.fillRect(inside.adjusted(-2, -2, 2, 2), Qt::black);
    p.fillRect(inside, paper);
}

// Makes these pages the open document and shows the first, as opening a book does.
inline void showDocument(frmMain* w, const QList<QImage>& pages)
{
    w->document().ImageArray.clear();
    for (const QImage& page : pages)
        w->document().ImageArray << pngOf(page);
    w->document().ImageTempArray = QList<QByteArray>(w->document().ImageArray.size());
    w->document().iImageArray = 0;
    w->LoadImageFromArray(0);
    w->resetUndo();
}

// What reached the screen for a widget: its part of the window's backing store as it is
// now, as 0x00RRGGBB per pixel. Unlike grab(), nothing is painted afresh, so a handler
// that forgets to repaint shows here.
inline QImage backingStoreOf(QWidget* widget)
{
    QBackingStore* store = widget->window()->backingStore();
    if (!store || !store->paintDevice() || store->paintDevice()->devType() != QInternal::Image)
        return {};
    const QImage& window = *static_cast<const QImage*>(store->paintDevice());
    const qreal ratio = window.devicePixelRatio();
    const QRect area(widget->mapTo(widget->window(), QPoint(0, 0)) * ratio, widget->size() * ratio);
    return rgb32(window.copy(area));
}

// What the canvas shows on the screen.
inline QImage onScreen(frmMain* w)
{
    return backingStoreOf(w->PaintArea);
}


// Per channel a times b divided by 255, truncated: the colour a bucket writes on paper.
inline Colour multiplied(Colour paper, Colour c)
{
    return colour::rgb(colour::red(paper) * colour::red(c) / 255, colour::green(paper) * colour::green(c) / 255,
                       colour::blue(paper) * colour::blue(c) / 255);
}

// A stored setting, "<none>" when it was never stored.
inline QString stored(const char* key)
{
    return modQuorlan::getPrefsData(QString::fromLatin1(key), QStringLiteral("<none>"));
}

// The active tool: "bucket", "crayon" or "stamp".
inline QString toolOf(const frmMain* w)
{
    switch (w->document().tool) {
    case Tool::Bucket: return QStringLiteral("bucket");
    case Tool::Crayon: return QStringLiteral("crayon");
    case Tool::Stamp: return QStringLiteral("stamp");
    }
    return {};
}

// Owns the services and the window for the whole test executable.
struct Session {
    std::unique_ptr<ScopedTestServices> services;
    frmMain* window = nullptr;

    frmMain* open(bool loadDefaultBook = false)
    {
        services = std::make_unique<ScopedTestServices>();
        window = openMainWindow(**services, loadDefaultBook);
        return window;
    }
    void close()
    {
        resetProgramState();
        window = nullptr;
        services.reset();
    }
    TestServices& s() { return **services; }
};

} // namespace mwkit
