// The canvas handlers: each forwards to the document and puts what it changed on the screen.
#include "mainwindow/frmMain.h"

#include "platform/Services.h"
#include "platform/Widgets.h"

#include <QGuiApplication>
#include <QPainter>
#include <QStyleHints>
#include <QTimer>

bool frmMain::PaintArea_MouseDown(int x, int y)
{
    const int slot = modProgramSpecific::iStamp + 1;
    m_doc.stamp = modProgramSpecific::pStamps[slot];
    m_doc.stampMask = modProgramSpecific::pMasks[slot];
    const QStyleHints* hints = QGuiApplication::styleHints();
    m_doc.doubleClickInterval = hints->mouseDoubleClickInterval();
    m_doc.doubleClickDistance = hints->mouseDoubleClickDistance();
    const ColouringDocument::Press press = m_doc.press(x, y, PaintArea->pressTime());
    showChanged(press.changed);
    if (press.playsNote)
        PlaySongNote();
    return press.gesture;
}

void frmMain::PaintArea_MouseDrag(int x, int y)
{
    showChanged(m_doc.drag(x, y));
}

void frmMain::PaintArea_MouseUp(int, int)
{
}

void frmMain::showChanged(const QRect& changed)
{
    if (m_doc.takeMemoryFailure())
        reportNoMemoryLater();
    // Drawn and flushed now, so the change is on the screen before the handler goes on.
    if (changed.isEmpty())
        return;
    PaintArea->repaint(changed);
    // What the document leaves for later is done once the screen has the change.
    if (m_doc.needsSettling())
        QMetaObject::invokeMethod(this, [this] { m_doc.settle(); }, Qt::QueuedConnection);
}

void frmMain::paintCanvas(QPainter& painter, const QRect& area)
{
    if (!m_doc.mBigMap)
        m_doc.UpdateBigMap();
    if (m_doc.takeMemoryFailure())
        reportNoMemoryLater();
    QRegion background(area);
    if (const PicturePtr& shown = m_doc.mBigMap) {
        const QRect part = area & shown->image().rect();
        if (!part.isEmpty())
            painter.drawImage(part.topLeft(), shown->image(), part);
        background -= part;
    }
    // Right of and below a narrower picture the canvas shows its own background.
    for (const QRect& r : background)
        painter.fillRect(r, PaintArea->palette().window());
}

void frmMain::reportNoMemoryLater()
{
    // Never from inside a paint handler: the message is posted, and only once at a time.
    if (m_memoryMessagePending)
        return;
    m_memoryMessagePending = true;
    QTimer::singleShot(0, this, [this] {
        m_memoryMessagePending = false;
        platform::services().messageBox(QStringLiteral("Insufficient Memory."));
    });
}

void frmMain::loadUndo()
{
    showChanged(m_doc.loadUndo());
}

void frmMain::loadRedo()
{
    showChanged(m_doc.loadRedo());
}

void frmMain::resetUndo()
{
    m_doc.resetUndo();
}
