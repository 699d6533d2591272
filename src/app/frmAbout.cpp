/*
 * Builds the About window once, as fixed-position labels over a banner, and fills them from the
 * brand values each time eventOpen runs. The website label acts as a link: a mouse press on it
 * opens the site in the browser. The window deletes itself on close, so the QPointer in s_instance
 * goes null when it closes.
 */
#include "app/frmAbout.h"

#include "app/ProgramHooks.h"
#include "app/modUsefulFunctions.h"
#include "app/modVantrel.h"
#include "languages/modLanguages.h"
#include "platform/Services.h"
#include "platform/Widgets.h"
#include "resources/WindowPictures.h"

frmAbout* frmAbout::instance()
{
    return singleWindow(s_instance);
}

frmAbout::frmAbout()
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("About"));
    // The minimum equals the designed size, so the fixed-position controls are never clipped.
    resize(501, 232);
    setMinimumSize(501, 232);
    setMaximumSize(32000, 32000);

    auto label = [this](const char* name, QRect g, const char* text) {
        return addControl<TextLabel>(QString::fromLatin1(name), kNoIndex, this, g, QString::fromLatin1(text));
    };
    imgBanner = addControl<ImageWell>(QStringLiteral("imgBanner"), kNoIndex, this, {0, 0, 501, 73});
    imgBanner->setImage(resources::programbanner());
    // The title label lies inside the banner's 0..501 by 0..73 area, so the program name is drawn
    // over the picture.
    txtProgramName = label("txtProgramName", {20, 0, 461, 73}, "Untitled");
    styleBannerTitle(txtProgramName);
    lblVersion = label("lblVersion", {38, 79, 58, 18}, "Version:");
    lblWebsite = label("lblWebsite", {38, 138, 86, 18}, "Website:");
    lblOwner = label("lblOwner", {38, 109, 86, 18}, "Owner:");
    txtVersion = label("txtVersion", {136, 80, 345, 16}, "Untitled");
    txtOwner = label("txtOwner", {136, 110, 345, 16}, "Untitled");
    txtWebsite = label("txtWebsite", {136, 139, 345, 16}, "Untitled");
    QFont link = txtWebsite->font();
    link.setUnderline(true);
    txtWebsite->setFont(link);
    txtWebsite->setStyleSheet(QStringLiteral("color: rgb(0, 0, 255);"));
    txtWebsite->setCursor(Qt::PointingHandCursor);
    Canvas1 = addControl<Canvas>(QStringLiteral("Canvas1"), kNoIndex, this, {10, 79, 16, 16});
    Canvas2 = addControl<Canvas>(QStringLiteral("Canvas2"), kNoIndex, this, {10, 108, 16, 16});
    Canvas3 = addControl<Canvas>(QStringLiteral("Canvas3"), kNoIndex, this, {10, 138, 16, 16});
    // Each row gets one information symbol: the canvases at y 79, 108 and 138 line up with the
    // Version, Owner and Website labels at 79, 109 and 138.
    for (Canvas* c : {Canvas1, Canvas2, Canvas3})
        c->setBackdrop(resources::SymbolInformation());
    connect(txtWebsite, &TextLabel::mouseDown, this, [this](int x, int y) { txtWebsite_MouseDown(x, y); });
    centreOnScreen();
    modProgramSpecific::ownByMainWindow(this);
}

void frmAbout::eventOpen()
{
    // These calls replace the "Untitled" placeholders set in the constructor, and translation
    // under the FRMABOUT prefix runs after them.
    setWindowTitle(modVantrel::vantrelProgName);
    txtVersion->setText(modUsefulFunctions::programVersion());
    txtOwner->setText(modVantrel::vantrelCompany);
    txtWebsite->setText(modVantrel::vantrelWebsiteCaption);
    txtProgramName->setText(modVantrel::vantrelProgName);
    modUsefulFunctions::AdjustButtons(this);
    modLanguages::translateForm(this, QStringLiteral("FRMABOUT"));
}

bool frmAbout::txtWebsite_MouseDown(int, int)
{
    // The language string is appended straight to the site address, and no separator is added
    // here.
    platform::services().openUrl(modVantrel::vantrelWebsiteURL + modLanguages::googleLangString());
    return false;
}
