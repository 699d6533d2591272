#pragma once

#include <QPointer>
#include <QString>
#include <QStringList>

class Window;

// Message lookup, translation and the language and help files.
namespace modLanguages {

// Language state, alive for the whole run.
extern QString strLang;
extern QString strLangShort;
extern QString langVersion;
extern QString langVersionGlobal;
extern QString helpVersion;
extern QString langTransSource;
extern QStringList aLangData;
extern QStringList aLangList;
extern QStringList aMessages;
extern QString strHelpFile;
extern bool bChoseLang;
extern QPointer<Window> frmCalling;
extern QString frmCallingName;
// Back to the start values (for tests).
void resetState();

// The language used when none was chosen: "English - English".
const QString& defaultLanguageName();

// Built-in English messages.
void setMessages();
QString getMessage(const QString& key);
void myMsgBox(const QString& name);

// Text of a key: the loaded translation, else the built-in message; placeholders filled,
// trimmed, first letter upper case; "" when known nowhere.
QString getCaption(const QString& key);
void translateForm(Window* window, const QString& prefix);

// Language files in the program folder.
QString programLanguageFile();   // "Localization.xml"
QString sharedLanguageFile();    // "LocalizationGlobal.xml"
QString helpFile();              // "Help.xml"
QStringList ListLangs();
void LoadLang(const QString& name);
// The 56 names offered when there is no language file.
const QStringList& builtInLanguageNames();

// Installation of the language files and the browser suffix.
QString currentVersionValue();
void createLanguageFiles();
QString googleLangString();

// Downloads from the translation service; each true when its file was written.
bool downloadLanguageShared();
bool DownloadLanguageLocal();
bool DownloadLanguageHelp();
// The update sequence: true when no step failed.
bool downloadLanguageFiles();
// Asks the user, then fetches the missing files; "LangVersion" stored when none failed.
void downloadLanguageFilesAsked(const QString& current);
// The address that asks the service for the newest program language file's version.
QString versionCheckAddress();

// Help pages.
void LoadHelp(const QString& name);
void LoadHelpLocal();
void LoadHelpLocalNew(const QString& name);

} // namespace modLanguages
