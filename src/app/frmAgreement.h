/*
 * Declares the agreement window, kept as one instance at a time; its action methods serve the
 * check box and the Cancel and Next buttons.
 */
#pragma once

#include "platform/Window.h"

class QCheckBox;
class QPlainTextEdit;
class QPushButton;
class ImageWell;
class TextLabel;

// The user agreement, shown until it has been accepted once.
class frmAgreement : public Window {
    Q_OBJECT
public:
    static frmAgreement* instance();
    // The QPointer turns null once the window is destroyed, so this gives null instead of a
    // dangling pointer, and it never creates the window.
    static frmAgreement* existing() { return s_instance.data(); }

    void eventOpen();
    void chkUser_Action();
    void cmdCancel_Action();
    void cmdNext_Action();

    QPushButton* cmdNext;
    QPushButton* cmdCancel;
    ImageWell* imgBanner;
    TextLabel* txtAgree;
    QPlainTextEdit* txtEULA;
    QCheckBox* chkUser;

    frmAgreement();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    static inline QPointer<frmAgreement> s_instance;
    bool m_closingForNext = false;
};
