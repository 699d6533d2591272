// Replaced by the book windows, saving, printing and import when they land.
#include "mainwindow/frmMain.h"

void frmMain::doSave() {}
void frmMain::doPrint() {}
void frmMain::doImportBook() {}
void frmMain::doOpen() {}
void frmMain::doMakeBook() {}
