#pragma once

#include <QApplication>

// The application object: one for the whole run. Its Open event runs the start sequence
// and hands over to the start-up router.
class App : public QApplication {
    Q_OBJECT
public:
    App(int& argc, char** argv);
    // Open event, then the event loop; returns the exit code.
    int run();
    void eventOpen();
    // After the event loop: settings a lock kept out of the store are written now.
    static void eventQuit();
};
