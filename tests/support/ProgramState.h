#pragma once

// Puts the program's module state back to how a fresh process starts, so each test case
// can run the start sequence anew: brand, language state, settings location, icons,
// the router's memory of this run, and any open windows.
void resetProgramState();
