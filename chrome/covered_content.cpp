// SPDX-License-Identifier: GPL-3.0-or-later
#include "chrome/covered_content.h"
#include "chrome/modal_layer.h"

#include <QtQuick/private/qquickaccessibleattached_p.h>

#include <QAccessible>
#include <QAccessibleObject>
#include <QHash>
#include <QQuickWindow>

namespace quillery {

namespace {

// A dynamic property on the covered item: the accessibility factory below
// answers for it while it is set.
constexpr char kHidden[] = "_quilleryCovered";

// Modal layers up in each window. A window without an entry has none.
QHash<QQuickWindow *, int> &layerCounts()
{
    static QHash<QQuickWindow *, int> counts;
    return counts;
}

QList<QPointer<CoveredContent>> &allContent()
{
    static QList<QPointer<CoveredContent>> items;
    return items;
}

// The covered item as assistive tools see it: present, but invisible and
// without children, so nothing behind the layer is read or reached.
class CoveredInterface final : public QAccessibleObject {
public:
    explicit CoveredInterface(QQuickItem *item)
        : QAccessibleObject(item)
    {
    }
    // An item directly under the window's content item names the window itself as its parent,
    // skipping the content item; deeper items name the item above them.
    QAccessibleInterface *parent() const override
    {
        auto *item = static_cast<QQuickItem *>(object());
        if (QQuickItem *above = item->parentItem()) {
            if (above == item->window()->contentItem())
                return QAccessible::queryAccessibleInterface(item->window());
            return QAccessible::queryAccessibleInterface(above);
        }
        return QAccessible::queryAccessibleInterface(item->window());
    }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QString text(QAccessible::Text) const override { return {}; }
    QAccessible::Role role() const override { return QAccessible::Pane; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.invisible = true;
        return state;
    }
};

// Returning null leaves the object to the other installed factories, so an item that is not
// covered gets its usual interface.
QAccessibleInterface *coveredFactory(const QString &, QObject *object)
{
    auto *item = qobject_cast<QQuickItem *>(object);
    if (item && item->property(kHidden).toBool())
        return new CoveredInterface(item);
    return nullptr;
}

// The static's initialiser runs once per process, so each constructor can call this without
// installing the factory twice.
void installFactory()
{
    static const bool installed = [] {
        QAccessible::installFactory(coveredFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

// Makes assistive tools ask again for the item's interface, which the factory
// then answers (or leaves to Qt Quick).
void forgetInterface(QQuickItem *item)
{
    // Qt caches one interface per object, so without this deletion the old answer would outlive
    // the changed property.
    if (QAccessibleInterface *known = QAccessible::queryAccessibleInterface(item))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(known));
}

} // namespace

CoveredContent::CoveredContent(QQuickItem *parent)
    : QQuickItem(parent)
{
    installFactory();
    allContent().append(this);
}

// The QPointer still equals `this` here, since it is cleared only later, in the QObject
// destructor.
CoveredContent::~CoveredContent()
{
    allContent().removeAll(this);
}

// An item that enters a window while a layer is up there starts covered, and one taken out of its
// window is uncovered.
void CoveredContent::itemChange(ItemChange change, const ItemChangeData &value)
{
    QQuickItem::itemChange(change, value);
    if (change == ItemSceneChange)
        update(value.window && ModalLayer::layersIn(value.window) > 0);
}

void CoveredContent::update(bool covered)
{
    if (covered == m_covered)
        return;
    m_covered = covered;
    // Set before the interface is dropped: the factory reads this property at the next query,
    // which the event below may already cause.
    setProperty(kHidden, covered);
    forgetInterface(this);
    if (QAccessible::isActive()) {
        QAccessibleEvent event(this, covered ? QAccessible::ObjectHide : QAccessible::ObjectShow);
        QAccessible::updateAccessibility(&event);
    }
    Q_EMIT coveredChanged();
}

// Works from the current count rather than from the change, so a second layer opening over the
// first leaves the content as it is.
void CoveredContent::layersChanged(QQuickWindow *window)
{
    const bool covered = ModalLayer::layersIn(window) > 0;
    for (const QPointer<CoveredContent> &content : std::as_const(allContent())) {
        if (content && content->window() == window)
            content->update(covered);
    }
}

// A layer destroyed while active gives its count back, or the window's content would stay covered.
ModalLayer::~ModalLayer()
{
    release();
}

int ModalLayer::layersIn(QQuickWindow *window)
{
    // value() yields 0 for an unknown window and, unlike operator[], adds no entry.
    return layerCounts().value(window);
}

void ModalLayer::setActive(bool active)
{
    if (active == m_active)
        return;
    m_active = active;
    nameLayer();
    if (active && m_within)
        take(m_within->window());
    else if (!active)
        release();
    Q_EMIT activeChanged();
}

void ModalLayer::setWithin(QQuickItem *item)
{
    if (item == m_within)
        return;
    m_within = item;
    nameLayer();
    if (m_active && !m_heldIn && item)
        take(item->window());
    Q_EMIT withinChanged();
}

void ModalLayer::setName(const QString &name)
{
    if (name == m_name)
        return;
    m_name = name;
    nameLayer();
    Q_EMIT nameChanged();
}

void ModalLayer::nameLayer()
{
    QQuickItem *layer = m_within ? m_within->parentItem() : nullptr;
    if (!layer || m_name.isEmpty())
        return;
    if (auto *attached
        = qobject_cast<QQuickAccessibleAttached *>(qmlAttachedPropertiesObject<QQuickAccessibleAttached>(layer, true)))
        attached->setName(m_name);
}

void ModalLayer::take(QQuickWindow *window)
{
    // `m_heldIn` lets a layer count once at most, however often it is asked.
    if (!window || m_heldIn)
        return;
    m_heldIn = window;
    if (!layerCounts().contains(window)) {
        // A window that goes takes its count along, whatever layers forgot.
        QObject::connect(window, &QObject::destroyed, window, [window] { layerCounts().remove(window); });
    }
    // Raised before the content is told, because layersChanged() reads the count back.
    ++layerCounts()[window];
    CoveredContent::layersChanged(window);
}

void ModalLayer::release()
{
    if (!m_heldIn)
        return;
    // The window is kept in a local because the member is cleared first, which makes a repeated
    // release do nothing.
    QQuickWindow *window = m_heldIn;
    m_heldIn = nullptr;
    // With two layers up, the first release leaves 1 and the content stays covered; the second
    // reaches 0, drops the entry and uncovers it.
    if (--layerCounts()[window] <= 0)
        layerCounts().remove(window);
    CoveredContent::layersChanged(window);
}

} // namespace quillery
