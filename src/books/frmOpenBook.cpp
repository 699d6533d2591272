#include "books/frmOpenBook.h"

#include "app/ProgramHooks.h"
#include "app/modQuorlan.h"
#include "app/modUsefulFunctions.h"
#include "books/BookFiles.h"
#include "books/BooksFolder.h"
#include "books/PageDecoding.h"
#include "languages/modLanguages.h"
#include "platform/Anchors.h"
#include "platform/Controls.h"
#include "platform/Services.h"
#include "platform/Widgets.h"
#include "resources/ToolPictures.h"

#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTableWidget>

namespace {
constexpr int kThumbColumn = 0;
constexpr int kPathColumn = 3;
constexpr int kThumbSide = 200;

// Paints a row's thumbnail centred on white (on the highlight when the row is selected).
class ThumbnailDelegate : public QStyledItemDelegate {
public:
    ThumbnailDelegate(const std::vector<PicturePtr>& images, QObject* parent)
        : QStyledItemDelegate(parent)
        , m_images(images)
    {
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const bool selected = option.state & QStyle::State_Selected;
        painter->fillRect(option.rect, selected ? option.palette.highlight() : QBrush(Qt::white));
        bool ok = false;
        const int i = index.data(Qt::UserRole).toInt(&ok);
        if (!ok || i < 0 || size_t(i) >= m_images.size() || !m_images[size_t(i)])
            return;
        const QImage image = m_images[size_t(i)]->toDisplayImage();
        const QRect r = option.rect;
        painter->drawImage(QPoint(r.left() + (r.width() - image.width()) / 2, r.top() + (r.height() - image.height()) / 2),
                           image);
    }

private:
    const std::vector<PicturePtr>& m_images;
};
} // namespace

frmOpenBook* frmOpenBook::instance()
{
    return singleWindow(s_instance);
}

frmOpenBook::frmOpenBook()
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("frmOpenBook"));
    setWindowTitle(QStringLiteral("Open Book"));
    resize(640, 480);
    setMinimumSize(640, 480);
    setMaximumSize(32000, 32000);

    lstBooks = addControl<QTableWidget>(QStringLiteral("lstBooks"), kNoIndex, this, {113, 14, 507, 446});
    lstBooks->setColumnCount(4);
    lstBooks->setHorizontalHeaderLabels({QStringLiteral("Thumbnail"), QStringLiteral("Name"), QStringLiteral("Pages"), QString()});
    lstBooks->verticalHeader()->hide();
    lstBooks->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    lstBooks->verticalHeader()->setDefaultSectionSize(kThumbSide);
    QHeaderView* header = lstBooks->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::Stretch);
    header->setSectionResizeMode(kThumbColumn, QHeaderView::Fixed);
    lstBooks->setColumnWidth(kThumbColumn, kThumbSide);
    lstBooks->setColumnHidden(kPathColumn, true);
    lstBooks->setShowGrid(false);
    lstBooks->setSelectionMode(QAbstractItemView::SingleSelection);
    lstBooks->setSelectionBehavior(QAbstractItemView::SelectRows);
    lstBooks->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lstBooks->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    lstBooks->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    lstBooks->setDragEnabled(false);
    lstBooks->setItemDelegateForColumn(kThumbColumn, new ThumbnailDelegate(aImages, lstBooks));
    lstBooks->installEventFilter(this);
    anchors::lock(lstBooks, anchors::All);

    lblStatus = addControl<TextLabel>(QStringLiteral("lblStatus"), kNoIndex, this, {0, 460, 640, 20});
    anchors::lock(lblStatus, anchors::Left | anchors::Right | anchors::Bottom);

    struct ButtonDesign {
        PictureButton** slot;
        const char* name;
        PicturePtr (*icon)();
    };
    const ButtonDesign buttons[] = {
        {&cmdUp, "cmdUp", &resources::v_1_0901},
        {&cmdDown, "cmdDown", &resources::v_1_0902},
        {&cmdOpen, "cmdOpen", &resources::v_1_0906},
    };
    int top = 14;
    for (const ButtonDesign& design : buttons) {
        PictureButton* button = addControl<PictureButton>(QString::fromLatin1(design.name), kNoIndex, this, {20, top, 81, 64});
        button->setIconPicture(design.icon());
        anchors::lock(button, anchors::Left | anchors::Top);
        *design.slot = button;
        top += 76;
    }
    setTabOrder(lstBooks, lblStatus);

    connect(cmdUp, &QPushButton::clicked, this, [this] { cmdUp_Action(); });
    connect(cmdDown, &QPushButton::clicked, this, [this] { cmdDown_Action(); });
    connect(cmdOpen, &QPushButton::clicked, this, [this] { openBook(); });
    connect(lstBooks, &QTableWidget::cellDoubleClicked, this, [this] { openBook(); });
    centreOnScreen();
    modProgramSpecific::ownByMainWindow(this);
}

void frmOpenBook::eventOpen()
{
    modUsefulFunctions::AdjustButtons(this);
    modLanguages::translateForm(this, QStringLiteral("FRMOPENBOOK"));
    using modLanguages::getCaption;
    lstBooks->setHorizontalHeaderLabels({getCaption(QStringLiteral("MSG_THUMBNAIL")), getCaption(QStringLiteral("MSG_NAME")),
                                         getCaption(QStringLiteral("MSG_PAGES")), QString()});
    LoadBooks();
}

void frmOpenBook::LoadBooks()
{
    // Runs to its end without yielding: a yield would let the window be closed (and
    // deleted) halfway through. Each book is read in chunks: its thumbnail is kept and its
    // pages are counted, none of them decoded.
    int books = 0;
    int pages = 0;
    const QString& folder = modColoringbook::BookFolder;
    if (!folder.isEmpty() && QFileInfo(folder).isDir()) {
        const QFileInfoList items = QDir(folder).entryInfoList(
            QDir::Files | QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
        for (const QFileInfo& item : items) {
            // Every file counted gets a row; a folder named like a book is neither.
            if (!item.fileName().endsWith(QLatin1String(".cb"), Qt::CaseInsensitive) || !item.isFile())
                continue;
            ++books;
            pages += OpenBook(item.absoluteFilePath());
        }
    }
    using modLanguages::getCaption;
    lblStatus->setText(QString::number(books) + QLatin1Char(' ') + getCaption(QStringLiteral("MSG_BOOKS"))
                       + QStringLiteral(" - ") + QString::number(pages) + QLatin1Char(' ')
                       + getCaption(QStringLiteral("MSG_PAGES")));
}

int frmOpenBook::OpenBook(const QString& path)
{
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return 0;
    // A file too short to be a book still gets its row, under its file name with no page and
    // no cover, so the rows and the count agree and opening it says what is wrong.
    const std::optional<modColoringbook::BookListing> listed = modColoringbook::readBookListing(path);
    modColoringbook::BookListing fallback;
    fallback.name = QFileInfo(path).fileName().toUtf8();
    const modColoringbook::BookListing* book = listed ? &*listed : &fallback;
    // Covers go through the page decoder, bounded and reduced as they are read; no
    // temporary file in the shared folder.
    aImages.push_back(book->thumbnail.isEmpty() ? nullptr : pages::decodeThumbnail(book->thumbnail, kThumbSide));

    QByteArray name = book->name;
    while (name.endsWith('\n') || name.endsWith('\r'))
        name.chop(1);
    const int row = lstBooks->rowCount();
    lstBooks->insertRow(row);
    auto* thumbCell = new QTableWidgetItem;
    thumbCell->setData(Qt::UserRole, int(aImages.size() - 1));
    lstBooks->setItem(row, kThumbColumn, thumbCell);
    lstBooks->setItem(row, 1, new QTableWidgetItem(QString::fromUtf8(name)));
    // The pages the book really holds, not the count it claims: a book cut short lists
    // what opening it gives.
    lstBooks->setItem(row, 2, new QTableWidgetItem(QString::number(book->pagesHeld)));
    lstBooks->setItem(row, kPathColumn, new QTableWidgetItem(QFileInfo(path).absoluteFilePath()));
    return book->pagesHeld;
}

int frmOpenBook::selectedRow() const
{
    const QList<QTableWidgetSelectionRange> ranges = lstBooks->selectedRanges();
    return ranges.isEmpty() ? -1 : ranges.first().topRow();
}

void frmOpenBook::selectRow(int row)
{
    // -1 clears the selection; an index the list does not have leaves it as it is.
    if (row < -1 || row >= lstBooks->rowCount())
        return;
    if (row == -1) {
        lstBooks->clearSelection();
        return;
    }
    lstBooks->selectRow(row);
    lstBooks->scrollToItem(lstBooks->item(row, 1));
}

void frmOpenBook::cmdUp_Action()
{
    selectRow(selectedRow() - 1);
}

void frmOpenBook::cmdDown_Action()
{
    selectRow(selectedRow() + 1);
}

void frmOpenBook::openBook()
{
    const int row = selectedRow();
    if (row < 0)
        return;
    const QTableWidgetItem* cell = lstBooks->item(row, kPathColumn);
    const QString path = cell ? cell->text() : QString();
    if (path.isEmpty() || !QFileInfo::exists(path))
        return;
    // A book that gives no page changes nothing and is not remembered; the list stays
    // and says why.
    if (!modProgramSpecific::mainWindow().openBook(path)) {
        platform::services().messageBox(modColoringbook::bookWithoutPagesMessage(path));
        return;
    }
    close();
    modQuorlan::savePrefsData(QStringLiteral("lastBook"), path);
}

bool frmOpenBook::eventFilter(QObject* watched, QEvent* event)
{
    // Return or Enter in the list opens the selected book, as a double click does.
    if (watched == lstBooks && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            openBook();
            return true;
        }
    }
    return Window::eventFilter(watched, event);
}
