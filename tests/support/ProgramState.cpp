#include "ProgramState.h"

#include "app/frmStartup.h"
#include "app/modIcons.h"
#include "app/modQuorlan.h"
#include "app/modVantrel.h"
#include "languages/modLanguages.h"

#include <QApplication>
#include <QWidget>

void resetProgramState()
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        delete w;
    }
    modVantrel::resetBrand();
    modLanguages::resetState();
    modQuorlan::DBPrefs.clear();
    modIcons::aIconArray.clear();
    frmStartup::instance()->reset();
}
