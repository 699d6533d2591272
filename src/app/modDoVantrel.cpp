/*
 * Assigns this program's brand values and starts the full launch; the icon and custom-change hooks
 * do nothing.
 */
#include "app/modVantrel.h"

#include "app/frmSplash.h"

namespace modDoVantrel {

void doVantrel()
{
    using namespace modVantrel;
    vantrelProgName = QStringLiteral("Tintabel");
    vantrelCompany = QStringLiteral("vantrelsoftware.example");
    vantrelWebsiteCaption = QStringLiteral("My Website");
    vantrelWebsiteURL = QStringLiteral("https://www.vantrelsoftware.example/tintabel/");
    vantrelProgNumber = 31;
    vantrelBanner = true;
    vantrelSecondaryWebsites.clear();
    vantrelSecondaryURLs.clear();
    vantrelProgramTitle = QStringLiteral("Tintabel");
    initIcons();
}

void initIcons()
{
}

void doCustomChanges()
{
}

void launchFull()
{
    // The splash, through its own timer, later shows the main window.
    frmSplash::instance()->Show();
}

} // namespace modDoVantrel
