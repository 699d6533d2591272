#pragma once

#include "platform/Window.h"

#include <QTextBrowser>

// Shows local help pages only: same-page links scroll, web links go to the browser,
// nothing is ever fetched.
class HelpView : public QTextBrowser {
    Q_OBJECT
public:
    explicit HelpView(QWidget* parent = nullptr);
    QVariant loadResource(int type, const QUrl& name) override;
    void followLink(const QUrl& url);
};

// The help window: builds the help page from the language texts and shows it.
class frmHelp : public Window {
    Q_OBJECT
public:
    static frmHelp* instance();
    static frmHelp* existing() { return s_instance.data(); }
    frmHelp();

    void eventOpen();
    void openHelpFile();
    // The language window loaded another language: the page and title follow it.
    void languageChanged(const QString& name);

    HelpView* HTMLViewer1;
    QString fTempHelp;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    static inline QPointer<frmHelp> s_instance;
};
