#pragma once

#include "platform/Services.h"
#include "platform/Window.h"

class QLineEdit;
class QListWidget;
class QPushButton;
class TextLabel;

// The Book Maker: pages from picture files, a thumbnail and a name, written as one book.
class frmMakeBook : public Window {
    Q_OBJECT
public:
    static frmMakeBook* instance();
    static frmMakeBook* existing() { return s_instance.data(); }
    frmMakeBook();

    // The Book Maker has no open handling: it keeps its design texts.
    void eventOpen() {}

    void PushButton1_Action(); // Open Images
    void cmbCompress_Action(); // Save Book
    void PushButton2_Action(); // Browse
    void cmdClear_Action();    // Revert

    // The name proposed for pictures in this folder: title case, blanks removed.
    static QString proposedName(const QString& folder);

    QString lastDir; // folder of the last pictures chosen; start folder of every dialog

    QPushButton* PushButton1;
    QListWidget* FileList;
    QPushButton* cmbCompress;
    QLineEdit* txtName;
    TextLabel* StaticText1;
    QLineEdit* txtThumb;
    TextLabel* StaticText2;
    QPushButton* PushButton2;
    QPushButton* cmdClear;
    QLineEdit* txtStatus;

private:
    QString startFolder() const;
    // The open dialogs' texts: "Select <what>", "Open <what>", "Cancel".
    platform::FileDialogOptions openOptions(const char* whatKey) const;
    static inline QPointer<frmMakeBook> s_instance;
};
