#pragma once

#include "platform/Picture.h"
#include "platform/Window.h"

#include <vector>

class PictureButton;
class QTableWidget;
class TextLabel;

// Lists the books of the books folder with thumbnail, name and page count, and opens the
// chosen one in the main window.
class frmOpenBook : public Window {
    Q_OBJECT
public:
    static frmOpenBook* instance();
    static frmOpenBook* existing() { return s_instance.data(); }
    frmOpenBook();

    void eventOpen();
    void LoadBooks();
    // Adds the row of one book file and returns its page count; 0 and no row when it cannot.
    int OpenBook(const QString& path);
    void openBook();
    void cmdUp_Action();
    void cmdDown_Action();
    // The selected row, or -1.
    int selectedRow() const;

    std::vector<PicturePtr> aImages; // thumbnails in listing order; null when none decoded

    QTableWidget* lstBooks;
    TextLabel* lblStatus;
    PictureButton* cmdUp;
    PictureButton* cmdDown;
    PictureButton* cmdOpen;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void selectRow(int row);
    static inline QPointer<frmOpenBook> s_instance;
};
