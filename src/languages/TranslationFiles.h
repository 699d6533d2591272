#pragma once

#include <QString>
#include <QStringList>

class Window;

// Developer tools that prepare translation work: the texts of a window as language-file
// items, the English translation file and the empty template of nine languages.
namespace modLanguages {
// Item lines "<KEY>text</KEY>" for the window's title, controls, tabs, tool buttons and
// menus, under the keys translateForm looks up; each line ends with "\n"; every "&" removed.
QString getLangXML(const Window* window, const QString& prefix);
// "Files" in the grandparent of the working folder, created when missing; empty when it
// cannot be made.
QString translationFilesFolder();
// Writes and opens "Localization.txt", one empty group for each of the nine languages.
void makeTransTemplate();
// Opens a machine-translation site; the text is not used.
void LaunchTransWindows(const QString& text);
QStringList ListLangsShort();
// The code of the group of that name in the program language file, or "".
QString getLangShort(const QString& name);
} // namespace modLanguages

namespace modProgramSpecific {
// Writes and opens "Translation<product number>.txt": the English texts of the main
// window, the Book Maker, the Open Book window and the built-in messages. False (and a
// message) when the file cannot be written.
bool makeLanguageFile();
} // namespace modProgramSpecific
