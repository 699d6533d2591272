#include "platform/Anchors.h"

#include <QEvent>

namespace anchors {
namespace {

const QString kName = QStringLiteral("anchors::Keeper");

// One per parent; found again by its name (it has no meta-object of its own).
class Keeper : public QObject {
public:
    explicit Keeper(QWidget* parent)
        : QObject(parent)
        , m_parent(parent)
    {
        setObjectName(kName);
        parent->installEventFilter(this);
    }

    // A control locked again replaces its earlier record, so moved controls keep their place.
    void add(QWidget* control, int locks)
    {
        const QRect g = control->geometry();
        const QSize p = m_parent->size();
        const Item item{control, locks, g.left(), g.top(), p.width() - g.right() - 1,
                        p.height() - g.bottom() - 1, g.width(), g.height()};
        for (Item& it : m_items)
            if (it.control == control) {
                it = item;
                return;
            }
        m_items.push_back(item);
    }

    int locksOf(const QWidget* control) const
    {
        for (const Item& it : m_items)
            if (it.control == control)
                return it.locks;
        return 0;
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_parent && event->type() == QEvent::Resize)
            apply();
        return false;
    }

private:
    struct Item {
        QPointer<QWidget> control;
        int locks, left, top, right, bottom, width, height;
    };

    void apply()
    {
        const QSize p = m_parent->size();
        for (const Item& it : m_items) {
            if (!it.control)
                continue;
            int x = it.left, w = it.width, y = it.top, h = it.height;
            if ((it.locks & Left) && (it.locks & Right))
                w = p.width() - it.left - it.right;
            else if (it.locks & Right)
                x = p.width() - it.right - it.width;
            if ((it.locks & Top) && (it.locks & Bottom))
                h = p.height() - it.top - it.bottom;
            else if (it.locks & Bottom)
                y = p.height() - it.bottom - it.height;
            it.control->setGeometry(x, y, qMax(0, w), qMax(0, h));
        }
    }

    QWidget* m_parent;
    std::vector<Item> m_items;
};

} // namespace

namespace {
Keeper* keeperOf(const QWidget* control)
{
    QWidget* parent = control->parentWidget();
    return parent ? static_cast<Keeper*>(parent->findChild<QObject*>(kName, Qt::FindDirectChildrenOnly)) : nullptr;
}
} // namespace

void lock(QWidget* control, int locks)
{
    QWidget* parent = control->parentWidget();
    if (!parent)
        return;
    Keeper* keeper = keeperOf(control);
    if (!keeper)
        keeper = new Keeper(parent);
    keeper->add(control, locks);
}

int locks(const QWidget* control)
{
    const Keeper* keeper = keeperOf(control);
    return keeper ? keeper->locksOf(control) : 0;
}

} // namespace anchors
