#include "app/frmStartup.h"

#include "app/modQuorlan.h"
#include "app/modVantrel.h"
#include "languages/frmLangs.h"
#include "languages/modLanguages.h"
#include "app/ProgramHooks.h"
#include "app/frmAgreement.h"

frmStartup* frmStartup::instance()
{
    static frmStartup router;
    return &router;
}

void frmStartup::doOpen()
{
    if (modVantrel::vantrelAppStore) {
        modProgramSpecific::mainWindow().show();
        return;
    }
    // A store another program holds locked gives no reason for a first-run window: whether
    // the agreement was accepted and a language chosen is unknown, not "no".
    const bool unknown = modQuorlan::lockedAtStart();
    if (!m_agreed && !unknown && modQuorlan::getPrefsData(QStringLiteral("UserAgreement2"), QString()).isEmpty()) {
        frmAgreement::instance()->Show();
        return;
    }
    if (!m_langChosen && !unknown && modQuorlan::getPrefsData(QStringLiteral("ChoseLang"), QString()).isEmpty()) {
        modLanguages::frmCallingName = QStringLiteral("Startup");
        frmLangs::instance()->Show();
        return;
    }
    modLanguages::bChoseLang = true;
    continueLoad();
}

void frmStartup::continueLoad()
{
    modDoVantrel::launchFull();
}
