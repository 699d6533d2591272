#pragma once

// Decides, once per step, which window the user sees first. It is never shown, so it
// is a plain object rather than a window.
class frmStartup {
public:
    static frmStartup* instance();

    // Shows the next first-run window or the splash; resumed by Next and by the language
    // window's OK.
    void doOpen();
    void continueLoad();

    // Confirmed in this run, so a broken settings store cannot loop the user back.
    void agreementAccepted() { m_agreed = true; }
    void languageChosen() { m_langChosen = true; }
    // Forget what this run confirmed (for tests that start again).
    void reset() { m_agreed = m_langChosen = false; }

private:
    frmStartup() = default;
    bool m_agreed = false;
    bool m_langChosen = false;
};
