#pragma once

#include "platform/Picture.h"

#include <QList>
#include <QString>
#include <array>
#include <functional>

class Window;

// The program's own hooks, numbers and stamp tables.
namespace modProgramSpecific {
// Slot n + 1 holds stamp number n (0..39); slot 0 is never used.
using StampTable = std::array<PicturePtr, 41>;
extern StampTable pStamps;
extern StampTable pMasks;
extern StampTable pThumbs;
// The selected stamp, 0..39.
extern int iStamp;

// Document numbers of the program's language and help files at the translation service.
constexpr int vantrelLanguageID = 101;
constexpr int vantrelLanguageHelpID = 107;

// Start hook, run right after the brand values are assigned; nothing to do here.
void doInitProgram();
// The main window closed: the program ends with exit code 0.
void eventFormUnload();
// The program's own built-in messages as element lines, each ending with "\n".
QString setMessagesLocal();

// What the start-up, book and language modules need of the main window. The main window
// fills these in (frmMain::installHooks), so that nothing below it includes it.
struct MainWindowHooks {
    std::function<void()> show;                   // made on first use, then shown
    std::function<Window*()> existing;            // null when there is none
    std::function<bool(const QString&)> openBook; // the book becomes the open document
    std::function<void()> translated;             // after each translation with its prefix
    // The windows whose texts the translation template lists, with their prefixes.
    std::function<QList<std::pair<Window*, QString>>()> textWindows;
};
MainWindowHooks& mainWindow();

// A secondary window: owned by the main window when there is one (a non-modal window above
// it, centred on it), and closed by Escape.
void ownByMainWindow(Window* window);
} // namespace modProgramSpecific
