#pragma once

#include <QString>

// The program's own hooks and numbers.
namespace modProgramSpecific {
// Document numbers of the program's language and help files at the translation service.
constexpr int vantrelLanguageID = 101;
constexpr int vantrelLanguageHelpID = 107;

// Start hook, run right after the brand values are assigned; nothing to do here.
void doInitProgram();
// The main window closed: the program ends with exit code 0.
void eventFormUnload();
// The program's own built-in messages as element lines, each ending with "\n".
QString setMessagesLocal();
} // namespace modProgramSpecific
