#pragma once

#include <QString>
#include <QStringList>

// The brand settings of this edition: assigned once at start, read everywhere.
namespace modVantrel {
extern QString vantrelProgName;
extern QString vantrelCompany;
extern QString vantrelProgramTitle;
extern QString vantrelWebsiteCaption;
extern QString vantrelWebsiteURL;
extern QString vantrelSecondaryWebsites;
extern QString vantrelSecondaryURLs;
extern QStringList vantrelAWebCaptions;
extern QStringList vantrelAWebUrls;
extern int vantrelProgNumber;
extern bool vantrelBanner;
extern QString vantrelBannerURL;
extern bool vantrelBannerFull;
extern bool vantrelAppStore;

// Back to the values before the start sequence (for tests that start again).
void resetBrand();

// The start sequence: brand, start hook, messages, settings store, languages and help.
void eventAppOpen();
} // namespace modVantrel

namespace modDoVantrel {
void doVantrel();
// Brand hook for the replacement icons; this edition adds none.
void initIcons();
// Brand hook for last changes to the main window; nothing in this edition.
void doCustomChanges();
// Last step of the start-up routing: shows the splash window.
void launchFull();
} // namespace modDoVantrel
