/*
 * Tears down parentless top-level windows, then clears module state and reinstalls the main
 * window's hooks so the start sequence can run again.
 */
#include "ProgramState.h"

#include "app/frmStartup.h"
#include "app/modIcons.h"
#include "app/modQuorlan.h"
#include "app/modVantrel.h"
#include "languages/modLanguages.h"
#include "mainwindow/frmMain.h"
#include "net/modBanner.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

void resetProgramState()
{
    // Popups of combo boxes and menus are top-level too but owned by their windows.
    QList<QPointer<QWidget>> windows;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (!w->parent())
            windows << w;
    // A QPointer reads null once an earlier delete took its window along, making that delete a
    // no-op.
    for (const QPointer<QWidget>& w : windows)
        delete w.data();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    modVantrel::resetBrand();
    modLanguages::resetState();
    modBanner::resetState();
    modQuorlan::DBPrefs.clear();
    modIcons::aIconArray.clear();
    frmStartup::instance()->reset();
    frmMain::installHooks();
}
