#pragma once

#include "net/WebFetch.h"
#include "platform/Window.h"

#include <map>

class HelpView;
class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class TextLabel;

// Two small arrows beside a field: up and down, no keyboard focus.
class UpDownArrows : public QWidget {
    Q_OBJECT
public:
    explicit UpDownArrows(QWidget* parent = nullptr);

signals:
    void up();
    void down();
};

// The connection settings window: every change is stored at once; a second panel tests
// the connection through the fetcher and shows its log and the reply.
class frmProxy : public Window {
    Q_OBJECT
public:
    static frmProxy* instance();
    static frmProxy* existing() { return s_instance.data(); }
    frmProxy();

    void eventOpen();
    void rbProxy_Action(int index);
    void UpDownArrows1_Up();
    void UpDownArrows1_Down();
    void chkAuth_Action();
    void txtServer_KeyUp();
    void txtPort_KeyUp();
    void txtUser_KeyUp();
    void txtPass_KeyUp();
    void cmdGO_Action();
    void saveProxy();
    // The Edit menu items EditCut, EditCopy, EditPaste, EditClear and EditSelectAll while
    // HTMLViewer1 has the focus: true when the viewer answered the item.
    bool answerEditMenu(const QString& item);
    // The message shown when a user name with ":" is refused.
    static const QString& userNameRefused();
    // What the connection test shows of a reply, as plain text: its status line and
    // headers, then at most the first kShownBodyBytes of its body.
    static constexpr qsizetype kShownBodyBytes = 16 * 1024;
    static QString replyShown(const modUsefulFunctions::WebReply& reply);

    QGroupBox* grpProxy;
    std::map<int, QRadioButton*> rbProxy; // indexes 0, 1 and 3
    QGroupBox* grpManual;
    TextLabel* lblProxy;
    QLineEdit* txtServer;
    TextLabel* lblPort;
    QLineEdit* txtPort;
    UpDownArrows* UpDownArrows1;
    QCheckBox* chkAuth;
    TextLabel* lblUsername;
    QLineEdit* txtUser;
    TextLabel* lblPassword;
    QLineEdit* txtPass;
    TextLabel* txtStatus;
    QGroupBox* grpTest;
    TextLabel* lblURL;
    QLineEdit* txtURL;
    QPushButton* cmdGO;
    QPlainTextEdit* ta1;
    HelpView* HTMLViewer1;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void stepPort(int by);
    // Stores the user name unless it holds ":", which is refused with a message.
    bool storeUser();
    static inline QPointer<frmProxy> s_instance;
};
