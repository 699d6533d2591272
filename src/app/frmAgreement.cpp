/*
 * Shows the user agreement and lets the program go on only once its box is ticked. Next records
 * acceptance in the preferences, tells the start-up router, reopens the router and closes this
 * window. Cancel and the close box both end the program with code 0. The m_closingForNext flag
 * tells closeEvent which of these two ways the window is closing.
 */
#include "app/frmAgreement.h"

#include "app/frmStartup.h"
#include "app/modQuorlan.h"
#include "app/modUsefulFunctions.h"
#include "app/modVantrel.h"
#include "languages/modLanguages.h"
#include "platform/Anchors.h"
#include "platform/Services.h"
#include "platform/Widgets.h"
#include "resources/TextResources.h"
#include "resources/WindowPictures.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QPlainTextEdit>
#include <QPushButton>

frmAgreement* frmAgreement::instance()
{
    return singleWindow(s_instance);
}

frmAgreement::frmAgreement()
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint);
    setWindowTitle(QStringLiteral("Untitled"));
    resize(541, 417);
    // Never smaller than designed, so the text cannot cover the tick box and buttons.
    setMinimumSize(541, 417);
    setMaximumSize(32000, 32000);

    cmdNext = addControl<QPushButton>(QStringLiteral("cmdNext"), kNoIndex, this, {420, 368, 101, 29}, QStringLiteral("Next"));
    // Next stays disabled until the box is ticked, and chkUser_Action keeps the two in step.
    cmdNext->setEnabled(false);
    cmdCancel = addControl<QPushButton>(QStringLiteral("cmdCancel"), kNoIndex, this, {20, 368, 101, 29}, QStringLiteral("Cancel"));
    imgBanner = addControl<ImageWell>(QStringLiteral("imgBanner"), kNoIndex, this, {20, 14, 501, 73});
    imgBanner->setImage(resources::programbanner());
    txtAgree = addControl<TextLabel>(QStringLiteral("txtAgree"), kNoIndex, this, {31, 20, 461, 61}, QStringLiteral("User Agreement"));
    styleBannerTitle(txtAgree);
    txtEULA = addControl<QPlainTextEdit>(QStringLiteral("txtEULA"), kNoIndex, this, {20, 99, 501, 225});
    txtEULA->setTabChangesFocus(true);
    txtEULA->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtEULA->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The agreement text is locked on all sides, so it is the part that stretches when the window
    // is resized.
    anchors::lock(txtEULA, anchors::All);
    chkUser = addControl<QCheckBox>(QStringLiteral("chkUser"), kNoIndex, this, {20, 336, 501, 20},
                                    QStringLiteral("I agree to the User Agreement"));
    // The tick box and the buttons keep their distance to the bottom edge.
    anchors::lock(chkUser, anchors::Left | anchors::Right | anchors::Bottom);
    anchors::lock(cmdCancel, anchors::Left | anchors::Bottom);
    anchors::lock(cmdNext, anchors::Right | anchors::Bottom);
    setTabOrder(txtEULA, chkUser);
    setTabOrder(chkUser, cmdCancel);
    setTabOrder(cmdCancel, cmdNext);

    connect(chkUser, &QCheckBox::toggled, this, [this] { chkUser_Action(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Action(); });
    connect(cmdNext, &QPushButton::clicked, this, [this] { cmdNext_Action(); });
    centreOnScreen();
}

void frmAgreement::eventOpen()
{
    modUsefulFunctions::AdjustButtons(this);
    modLanguages::translateForm(this, QStringLiteral("FRMAGREEMENT"));
    // The agreement text is set after translation, so translateForm cannot replace it. The title
    // is set last in the same way, so the program name wins over any translated title.
    txtEULA->setPlainText(QString::fromUtf8(resources::installagreement()));
    setWindowTitle(modVantrel::vantrelProgName);
}

void frmAgreement::chkUser_Action()
{
    // Toggled fires on every change, so unticking the box disables Next again.
    cmdNext->setEnabled(chkUser->isChecked());
}

void frmAgreement::cmdCancel_Action()
{
    platform::services().quit(0);
}

void frmAgreement::cmdNext_Action()
{
    modQuorlan::savePrefsData(QStringLiteral("UserAgreement2"), QStringLiteral("True"));
    modLanguages::bChoseLang = true;
    // The router is told of acceptance before doOpen runs it again.
    frmStartup::instance()->agreementAccepted();
    frmStartup::instance()->doOpen();
    // The flag is set before close() because close() calls closeEvent at once, and without the
    // flag that would quit the program.
    m_closingForNext = true;
    close();
}

void frmAgreement::closeEvent(QCloseEvent* event)
{
    // The close box declines the agreement, as Cancel does: no invisible process is left.
    if (!m_closingForNext)
        cmdCancel_Action();
    // The event is accepted in both cases: declining is handled by quitting, not by keeping the
    // window open.
    event->accept();
}
