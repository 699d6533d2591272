/*
 * Holds the language module's shared state as namespace globals with their start values;
 * resetState puts each back to the same value and clears the help pages, so the two must be kept
 * in step.
 */
#include "languages/modLanguages.h"

#include "platform/Window.h"

namespace modLanguages {

const QString& defaultLanguageName()
{
    static const QString name = QStringLiteral("English - English");
    return name;
}

QString strLang;
// Starts as English, matching defaultLanguageName.
QString strLangShort = QStringLiteral("en");
QString langVersion = QStringLiteral("0");
QString langVersionGlobal = QStringLiteral("0");
QString helpVersion = QStringLiteral("1");
QString langTransSource = QStringLiteral("Human");
QStringList aLangData;
QStringList aLangList;
QStringList aMessages;
QString strHelpFile;
bool bChoseLang = false;
// A QPointer, so it reads as null once the calling window is destroyed.
QPointer<Window> frmCalling;
QString frmCallingName;

void resetState()
{
    strLang.clear();
    strLangShort = QStringLiteral("en");
    langVersion = QStringLiteral("0");
    langVersionGlobal = QStringLiteral("0");
    helpVersion = QStringLiteral("1");
    langTransSource = QStringLiteral("Human");
    aLangData.clear();
    aLangList.clear();
    aMessages.clear();
    strHelpFile.clear();
    bChoseLang = false;
    frmCalling = nullptr;
    frmCallingName.clear();
    resetHelpPages();
}

} // namespace modLanguages
