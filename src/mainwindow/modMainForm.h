#pragma once

#include <QString>

#include <span>
#include <utility>

class frmMain;

// The main window's set-up and the dispatch of its menu items and toolbar buttons by name.
namespace modMainForm {
// Icons, translation, brand and the extra website buttons, in the order the open needs.
void handleFormOpen();
// Title, website buttons, banner start, and last the File menu hidden.
void initMainForm();
void hideFileMenu();
// The first top-level menu named "FileMenu" shown or hidden.
void setFileMenuVisible(bool visible);

// A menu item chosen, by name: the eleven bound items reach their commands; "FileQuit"
// quits; any other name does nothing.
void handleMenuItem(const QString& name);
void handleMenuGlobal(const QString& name);
// A command of the main window by the name of the item that asks for it.
using NamedCommand = std::pair<const char*, void (frmMain::*)()>;
// Runs the command of the first entry with that name; an unknown name does nothing.
void runNamedCommand(std::span<const NamedCommand> table, const QString& name);

// Website buttons first; every other name goes to the program's own table.
void handleTbMainClickGlobal(const QString& name);
} // namespace modMainForm

namespace modProgramSpecific {
// The program's toolbar commands by name; unknown names do nothing.
void handleTbMainClick(const QString& name);
} // namespace modProgramSpecific
