/*
 * Builds the splash window: a fixed 480x320 frame filled by one picture, with a single-shot
 * three-second timer started in the constructor. When the timer fires the splash hides and the
 * main window shows; eventOpen only sets the title from the brand's program name.
 */
#include "app/frmSplash.h"

#include "app/modVantrel.h"
#include "app/ProgramHooks.h"
#include "platform/Widgets.h"
#include "resources/WindowPictures.h"

#include <QTimer>

frmSplash* frmSplash::instance()
{
    return singleWindow(s_instance);
}

frmSplash::frmSplash()
{
    // A title bar without the usual close, minimise and maximise buttons.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(480, 320);
    imgSplash = addControl<ImageWell>(QStringLiteral("imgSplash"), kNoIndex, this, {0, 0, 480, 320});
    imgSplash->setImage(resources::programsplash());
    timSplash = new QTimer(this);
    timSplash->setObjectName(QStringLiteral("timSplash"));
    timSplash->setSingleShot(true);
    timSplash->setInterval(3000);
    connect(timSplash, &QTimer::timeout, this, [this] { timSplash_Action(); });
    timSplash->start();
    centreOnScreen();
}

void frmSplash::eventOpen()
{
    setWindowTitle(modVantrel::vantrelProgName);
}

void frmSplash::timSplash_Action()
{
    hide();
    timSplash->stop();
    modProgramSpecific::mainWindow().show();
}
