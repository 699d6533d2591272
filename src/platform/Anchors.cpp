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
        , m_lastSize(parent->size())
    {
        setObjectName(kName);
        parent->installEventFilter(this);
    }

    // A control locked again replaces its earlier record.
    void add(QWidget* control, int locks)
    {
        const Item item{control, locks, control->geometry(), control->geometry()};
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
        int locks;
        QRect wanted; // unclamped, so shrinking past zero and growing back restores it
        QRect applied;
    };

    // Moves and stretches by how much the parent changed, so that a control moved in
    // code since it was locked keeps its new place.
    void apply()
    {
        const QSize p = m_parent->size();
        const int dw = p.width() - m_lastSize.width();
        const int dh = p.height() - m_lastSize.height();
        m_lastSize = p;
        for (Item& it : m_items) {
            if (!it.control)
                continue;
            if (it.control->geometry() != it.applied)
                it.wanted = it.control->geometry(); // moved in code since
            QRect& g = it.wanted;
            if ((it.locks & Left) && (it.locks & Right))
                g.setWidth(g.width() + dw);
            else if (it.locks & Right)
                g.moveLeft(g.left() + dw);
            if ((it.locks & Top) && (it.locks & Bottom))
                g.setHeight(g.height() + dh);
            else if (it.locks & Bottom)
                g.moveTop(g.top() + dh);
            it.applied = QRect(g.topLeft(), QSize(qMax(0, g.width()), qMax(0, g.height())));
            it.control->setGeometry(it.applied);
        }
    }

    QWidget* m_parent;
    QSize m_lastSize;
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
