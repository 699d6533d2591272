#include "mainwindow/frmMain.h"

#include "app/ProgramHooks.h"
#include "books/frmMakeBook.h"
#include "books/frmOpenBook.h"
#include "languages/modLanguages.h"
#include "platform/Widgets.h"
#include "mainwindow/MenuBar1.h"
#include "mainwindow/Toolbar1.h"
#include "mainwindow/modMainForm.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMenuBar>
#include <QTimer>
#include <QVBoxLayout>

frmMain* frmMain::instance()
{
    if (!s_instance) {
        auto* window = new frmMain; // stores itself before its open runs
        window->eventOpen();
    }
    return s_instance.data();
}

frmMain::frmMain()
{
    s_instance = this;
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Untitled"));
    // Arrow keys belong to the window: no control inside takes the focus.
    setFocusPolicy(Qt::StrongFocus);

    QMenuBar* bar = MenuBar1::instance();
    setWindowMenuBar(bar);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(bar);

    auto* toolbar = new Toolbar1(this);
    tbMain = toolbar;
    tbMain->setObjectName(QStringLiteral("tbMain"));
    controls().add(tbMain, QStringLiteral("tbMain"));
    connect(toolbar, &Toolbar1::itemClicked, this, [this](const QString& name) { tbMain_Action(name); });
    layout->addWidget(tbMain);

    // The content area holds the laid-out controls at their design places (1171 x 650).
    m_content = new QWidget(this);
    m_content->setObjectName(QStringLiteral("content"));
    m_content->resize(1171, 650);
    m_content->setMinimumSize(800, 650);
    layout->addWidget(m_content, 1);
    CreateControls();

    connect(bar, &QMenuBar::triggered, this, [](QAction* item) { modMainForm::handleMenuItem(item->objectName()); });
    resize(1171, 650 + bar->sizeHint().height() + tbMain->sizeHint().height());
    setMaximumSize(32000, 32000);
}

void frmMain::installHooks()
{
    modProgramSpecific::MainWindowHooks& hooks = modProgramSpecific::mainWindow();
    hooks.show = [] { instance()->Show(); };
    hooks.existing = [] { return static_cast<Window*>(existing()); };
    hooks.openBook = [](const QString& path) { return instance()->OpenBook(path); };
    hooks.textWindows = [] {
        return QList<std::pair<Window*, QString>>{{instance(), QStringLiteral("FRMMAIN")},
                                                  {frmMakeBook::instance(), QStringLiteral("FRMMAKEBOOK")},
                                                  {frmOpenBook::instance(), QStringLiteral("FRMOPENBOOK")}};
    };
    hooks.translated = [] {
        if (frmMain* main = existing())
            main->initListColumns();
    };
}

void frmMain::initListColumns()
{
    // After every translation: the texts the window looked up itself follow the language,
    // and labels keep clear of the controls beside them.
    if (!m_panel.isEmpty())
        showControls(m_panel);
    if (bMute)
        txtSong->setText(modLanguages::getCaption(QStringLiteral("MSG_MUTE")));
    keepBeside(StaticText2, {rbStampSize[0], rbStampSize[1], rbStampSize[2]});
}

void frmMain::keepBeside(QLabel* label, std::initializer_list<QWidget*> row)
{
    constexpr int kGap = 4;
    if (!label || row.size() == 0)
        return;
    const int needed = label->x() + label->fontMetrics().horizontalAdvance(label->text()) + kGap;
    const int shift = needed - (*row.begin())->x();
    if (shift > 0)
        for (QWidget* control : row)
            control->move(control->x() + shift, control->y());
}

bool frmMain::Event_KeyDown(int key)
{
    switch (key) {
    case Qt::Key_Left:
    case Qt::Key_Up:
        grpColors->setFocus();
        rotateStamp(false);
        break;
    case Qt::Key_Right:
    case Qt::Key_Down:
        grpColors->setFocus();
        rotateStamp(true);
        break;
    default:
        break;
    }
    return false;
}

void frmMain::keyPressEvent(QKeyEvent* event)
{
    if (!Event_KeyDown(event->key()))
        event->ignore(); // never consumed: the toolkit goes on with its own handling
}

void frmMain::showEvent(QShowEvent* event)
{
    Window::showEvent(event);
    // The default book is opened once the window is on screen, so it is fitted to the real
    // (maximised) canvas and finds the fill engine made.
    if (!m_loadStarted) {
        m_loadStarted = true;
        timLoad->start();
    }
}

void frmMain::closeEvent(QCloseEvent* event)
{
    event->accept();
    modProgramSpecific::eventFormUnload();
}

