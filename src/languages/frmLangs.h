#pragma once

#include "platform/Window.h"

class ImageWell;
class QComboBox;
class QPushButton;
class TextLabel;

// The language window: each choice switches the program's language at once; OK keeps it.
class frmLangs : public Window {
    Q_OBJECT
public:
    static frmLangs* instance();
    static frmLangs* existing() { return s_instance.data(); }
    frmLangs();

    void eventOpen();
    void cmbLang_Change();
    void cmdOK_Action();
    void cmdTrans_Action();
    void cmdUpdates_Action();
    // Whether the translation service holds a newer program language file.
    bool newLangVersion();
    void PushButton2_Action();
    bool getLanguageFiles() { return false; }

    ImageWell* imgBanner;
    TextLabel* txtProgramName;
    TextLabel* lblLanguage;
    QComboBox* cmbLang;
    QPushButton* cmdOK;
    TextLabel* lblSource;
    QPushButton* cmdTrans;
    QPushButton* cmdUpdates;
    QPushButton* PushButton1;
    QPushButton* PushButton2;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QString sourceText() const;
    static inline QPointer<frmLangs> s_instance;
    QString m_lastHandled;
};
