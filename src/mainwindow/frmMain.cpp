#include "mainwindow/frmMain.h"

#include "app/ProgramHooks.h"
#include "app/modVantrel.h"

#include <QCloseEvent>
#include <QMenuBar>

frmMain* frmMain::instance()
{
    if (!s_instance) {
        auto* window = new frmMain; // stores itself before its open runs
        window->eventOpen();
    }
    return s_instance.data();
}

frmMain::frmMain()
{
    s_instance = this;
    setObjectName(QStringLiteral("frmMain"));
    resize(1171, 650);
    setMinimumSize(800, 650);
}

void frmMain::eventOpen()
{
    const QString& title = modVantrel::vantrelProgramTitle;
    setWindowTitle(title.isEmpty() ? modVantrel::vantrelProgName : title);
    setWindowState(windowState() | Qt::WindowMaximized);
}

void frmMain::initListColumns()
{
}

void frmMain::closeEvent(QCloseEvent* event)
{
    event->accept();
    modProgramSpecific::eventFormUnload();
}

QMenuBar* MenuBarEmpty::instance()
{
    static QPointer<QMenuBar> bar;
    if (!bar) {
        bar = new QMenuBar;
        bar->setObjectName(QStringLiteral("MenuBarEmpty"));
    }
    return bar.data();
}
