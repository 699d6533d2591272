/*
 * Connects the main window's menus and toolbar to its commands, and sets its title, website
 * buttons and banners when it opens. handleFormOpen translates and decorates the window, then
 * initMainForm applies the modVantrel settings and hides the File menu. Menu names pass through
 * handleMenuItem. Toolbar names pass through handleTbMainClickGlobal and then
 * modProgramSpecific::handleTbMainClick. Both end in runNamedCommand, which calls the matching
 * frmMain member on the single window instance. Extra website buttons named tbWebsite0 and up are
 * matched to vantrelAWebUrls by their number.
 */
#include "mainwindow/modMainForm.h"

#include "app/frmAbout.h"
#include "app/modIcons.h"
#include "app/modUsefulFunctions.h"
#include "app/modVantrel.h"
#include "languages/frmHelp.h"
#include "languages/frmLangs.h"
#include "languages/modLanguages.h"
#include "mainwindow/Toolbar1.h"
#include "mainwindow/frmMain.h"
#include "net/modBanner.h"
#include "net/frmProxy.h"
#include "platform/Services.h"
#include "platform/Widgets.h"

#include <QAction>
#include <QMenuBar>
#include <QRegularExpression>
#include <QTimer>

namespace modMainForm {

// Looks for the top-level menu named "FileMenu". With no menu bar or no such menu, nothing
// changes.
void setFileMenuVisible(bool visible)
{
    frmMain* window = frmMain::instance();
    if (QMenuBar* bar = window->windowMenuBar())
        for (QAction* menu : bar->actions())
            if (menu->objectName() == QLatin1String("FileMenu")) {
                menu->setVisible(visible);
                return;
            }
}

namespace {
const QString kMainPrefix = QStringLiteral("FRMMAIN");

// "a,b," -> {"a", "b", ""}: a text without a final comma gets one first.
QStringList splitBrandList(QString text)
{
    if (!text.endsWith(QLatin1Char(',')))
        text.append(QLatin1Char(','));
    return text.split(QLatin1Char(','));
}
} // namespace

void handleFormOpen()
{
    frmMain* window = frmMain::instance();
    modIcons::changeFormIcons(window, kMainPrefix);
    modLanguages::translateForm(window, kMainPrefix);
    // Keeps Frame1's x and puts it at the top edge.
    window->Frame1->move(window->Frame1->x(), 0);
    modUsefulFunctions::AdjustButtons(window);
    initMainForm();
    modDoVantrel::doCustomChanges();
    // Runs again after doCustomChanges, so the icons are applied to the form as those changes left
    // it.
    modIcons::changeFormIcons(window, kMainPrefix);
}

void initMainForm()
{
    using namespace modVantrel;
    frmMain* window = frmMain::instance();
    window->setWindowTitle(vantrelProgramTitle.isEmpty() ? vantrelProgName : vantrelProgramTitle);

    auto* toolbar = static_cast<Toolbar1*>(window->tbMain);
    QAction* website = toolbar->item(QStringLiteral("tbWebsite"));
    // The icon is taken before the action may be removed, so the extra website buttons still get
    // it.
    const QIcon websiteIcon = website ? website->icon() : QIcon();
    if (website) {
        if (vantrelWebsiteCaption.isEmpty())
            toolbar->removeAction(website);
        else
            website->setText(vantrelWebsiteCaption);
    }

    if (!vantrelSecondaryWebsites.isEmpty() && !vantrelSecondaryURLs.isEmpty()) {
        vantrelAWebCaptions = splitBrandList(vantrelSecondaryWebsites);
        vantrelAWebUrls = splitBrandList(vantrelSecondaryURLs);
        // The loop stops one short to skip the empty entry left by the final comma. Example: "A,B"
        // gives {"A","B",""} and makes the buttons tbWebsite0 and tbWebsite1.
        for (int i = 0; i < vantrelAWebCaptions.size() - 1; ++i) {
            QAction* extra = toolbar->addAction(websiteIcon, vantrelAWebCaptions[i].trimmed());
            extra->setObjectName(QStringLiteral("tbWebsite") + QString::number(i));
        }
    }

    // Without the full banner, no banner is shown.
    if (!vantrelBannerFull)
        vantrelBanner = false;
    modBanner::startBanners(window->bannerControls(), window->timBanner);
    hideFileMenu();
}

void hideFileMenu()
{
    setFileMenuVisible(false);
}

void handleMenuItem(const QString& name)
{
    // About, languages and help are shared with other windows and go to handleMenuGlobal.
    if (name == QLatin1String("mnuAboutThis") || name == QLatin1String("mnuChangeLanguages")
        || name == QLatin1String("mnuViewHelp")) {
        handleMenuGlobal(name);
        return;
    }
    if (name == QLatin1String("FileQuit")) {
        platform::services().quit(0);
        return;
    }
    // The Edit items go first to the connection settings viewer when it has the focus.
    if (name.startsWith(QLatin1String("Edit")))
        if (frmProxy* proxy = frmProxy::existing(); proxy && proxy->answerEditMenu(name))
            return;
    // Built once and kept for every later call.
    static const NamedCommand table[] = {
        {"FileOpenBook", &frmMain::doOpen},  {"FileOpenFile", &frmMain::doOpenFile},
        {"FilePrint", &frmMain::doPrint},    {"FileSave", &frmMain::doSave},
        {"mnuBook", &frmMain::doMakeBook},   {"FileImport", &frmMain::doImportBook},
        {"EditUndo", &frmMain::loadUndo},    {"EditRedo", &frmMain::loadRedo},
    };
    runNamedCommand(table, name);
}

// The first matching name runs. A name with no entry does nothing.
void runNamedCommand(std::span<const NamedCommand> table, const QString& name)
{
    for (const auto& [key, command] : table)
        if (name == QLatin1String(key)) {
            (frmMain::instance()->*command)();
            return;
        }
}

void handleMenuGlobal(const QString& name)
{
    if (name == QLatin1String("mnuAboutThis")) {
        frmAbout::instance()->Show();
    } else if (name == QLatin1String("mnuChangeLanguages")) {
        // The language window is told which form and caption prefix to retranslate.
        modLanguages::frmCalling = frmMain::instance();
        modLanguages::frmCallingName = kMainPrefix;
        frmLangs::instance()->Show();
    } else if (name == QLatin1String("mnuViewHelp")) {
        frmHelp::instance()->Show();
    }
}

void handleTbMainClickGlobal(const QString& name)
{
    using namespace modVantrel;
    if (name == QLatin1String("tbWebsite")) {
        // The language string is appended to the website URL, and an empty URL opens nothing.
        if (!vantrelWebsiteURL.isEmpty())
            platform::services().openUrl(vantrelWebsiteURL + modLanguages::googleLangString());
        return;
    }
    // Only digits 0 to 5 match. A name like tbWebsite6 falls through to the program table, which
    // has no entry for it.
    static const QRegularExpression extra(QStringLiteral("^tbWebsite([0-5])$"));
    const QRegularExpressionMatch m = extra.match(name);
    if (m.hasMatch()) {
        const int n = m.captured(1).toInt();
        // The URL list can be shorter than the caption list, so the index is checked before use.
        if (n < vantrelAWebUrls.size())
            platform::services().openUrl(vantrelAWebUrls[n] + modLanguages::googleLangString());
        return;
    }
    modProgramSpecific::handleTbMainClick(name);
}

} // namespace modMainForm

namespace modProgramSpecific {

// Toolbar items with no entry here do nothing.
void handleTbMainClick(const QString& name)
{
    static const modMainForm::NamedCommand table[] = {
        {"tiColors", &frmMain::doColors},   {"tiBack", &frmMain::goBack},       {"tiForward", &frmMain::goForward},
        {"tiSave", &frmMain::doSave},       {"tiPrint", &frmMain::doPrint},     {"tiOpen", &frmMain::doOpen},
        {"tiOpenFile", &frmMain::doOpenFile}, {"tiBucket", &frmMain::doBucket}, {"tiCrayon", &frmMain::doCrayon},
        {"tiStamps", &frmMain::doStamp},    {"tiSongs", &frmMain::doSongs},     {"tiClear", &frmMain::doClear},
    };
    modMainForm::runNamedCommand(table, name);
}

} // namespace modProgramSpecific

void frmMain::tbMain_Action(const QString& itemName)
{
    modMainForm::handleTbMainClickGlobal(itemName);
}
