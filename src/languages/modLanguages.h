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
// Indexes aLangData by key for getCaption. LoadLang does it; a lookup after any other
// change to the lines does it again first.
void indexLanguageLines();
// Work done for lookups in this process: indexes built, loaded lines compared with a key,
// slots of the index visited while it was built and looked up.
struct CaptionCounts {
    qint64 indexBuilds = 0;
    qint64 linesCompared = 0;
    qint64 slotsProbed = 0;
};
const CaptionCounts& captionCounts();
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

// How a download ended: written, failed, or refused as a file out of bounds.
enum class DownloadResult { Written, Failed, Refused };
DownloadResult downloadHelpFile(); // DownloadLanguageHelp, telling a refusal apart

// Help pages, each built at most once per text in a run. LoadHelp, which runs at every
// start and language switch, leaves its page to be built when it is first wanted; the
// two others, which only the help window calls, build it at once. helpPage() is the page
// (and strHelpFile after it).
void LoadHelp(const QString& name);
void LoadHelpLocal();
void LoadHelpLocalNew(const QString& name);
const QString& helpPage();
// The English help shipped with the program, for a help text that cannot be shown.
void useEnglishHelp();
// A help page may hold this many sections and bytes at most; a help file with a larger
// page for any of its languages is a bad download, and English help is shown instead.
constexpr int kMaxHelpSections = 1000;
constexpr qsizetype kMaxHelpPageBytes = 2 * 1024 * 1024;
bool helpFileWithinBounds(const QString& fileText);
// Work done building help pages in this run.
struct HelpBuildCounts {
    qint64 pages = 0;
    qint64 sections = 0;
};
const HelpBuildCounts& helpBuildCounts();
void resetHelpPages();

// A language file holding more lines or bytes than this, or an item longer than this (the
// help item aside), is a bad download. An installed file over the first two is not read;
// a longer item of it is cut to that length when loaded.
constexpr qsizetype kMaxLanguageFileLines = 100000;
constexpr qsizetype kMaxLanguageFileBytes = 8 * 1024 * 1024; // the largest reply a download reads
constexpr qsizetype kMaxItemChars = 4000;

} // namespace modLanguages
