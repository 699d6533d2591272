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
    if (!m_agreed && modQuorlan::getPrefsData(QStringLiteral("UserAgreement2"), QString()).isEmpty()) {
        frmAgreement::instance()->Show();
        return;
    }
    if (!m_langChosen && modQuorlan::getPrefsData(QStringLiteral("ChoseLang"), QString()).isEmpty()) {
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
