/*
 * Holds the brand globals and runs the start sequence. eventAppOpen fixes the order: the brand
 * values and the program hook, then the message table, then the settings store's path, setting
 * aside a bad store and creating a missing one, and only then the language list and the chosen
 * language's texts and help.
 */
#include "app/modVantrel.h"

#include "app/ProgramHooks.h"
#include "app/modQuorlan.h"
#include "languages/modLanguages.h"

namespace modVantrel {

QString vantrelProgName;
QString vantrelCompany;
QString vantrelProgramTitle;
QString vantrelWebsiteCaption;
QString vantrelWebsiteURL;
QString vantrelSecondaryWebsites;
QString vantrelSecondaryURLs;
QStringList vantrelAWebCaptions;
QStringList vantrelAWebUrls;
int vantrelProgNumber = 0;
bool vantrelBanner = false;
QString vantrelBannerURL;
bool vantrelBannerFull = false;
bool vantrelAppStore = false;

// Puts every brand global back to the empty or false value it starts with.
void resetBrand()
{
    vantrelProgName.clear();
    vantrelCompany.clear();
    vantrelProgramTitle.clear();
    vantrelWebsiteCaption.clear();
    vantrelWebsiteURL.clear();
    vantrelSecondaryWebsites.clear();
    vantrelSecondaryURLs.clear();
    vantrelAWebCaptions.clear();
    vantrelAWebUrls.clear();
    vantrelProgNumber = 0;
    vantrelBanner = false;
    vantrelBannerURL.clear();
    vantrelBannerFull = false;
    vantrelAppStore = false;
}

void eventAppOpen()
{
    modDoVantrel::doVantrel();
    modProgramSpecific::doInitProgram();
    // Before the store: its failure message needs the message table.
    modLanguages::setMessages();
    // The store's path comes from the program name, so doVantrel must run first.
    modQuorlan::setDBPaths();
    // An empty or damaged store is set aside at every start, so a fresh one replaces it.
    modQuorlan::setAsideBadDatabase();
    // A store that was just renamed aside no longer exists, so a fresh one is made here.
    if (!modQuorlan::prefsFileExists())
        modQuorlan::createDatabase();
    modLanguages::aLangList = modLanguages::ListLangs();
    modLanguages::strLang = modQuorlan::getPrefsData(QStringLiteral("Language"), modLanguages::defaultLanguageName());
    // The store answers the empty text when its file is missing or unreadable, so the default is
    // applied again here.
    if (modLanguages::strLang.isEmpty())
        modLanguages::strLang = modLanguages::defaultLanguageName();
    modLanguages::LoadLang(modLanguages::strLang);
    modLanguages::LoadHelp(modLanguages::strLang);
}

} // namespace modVantrel
