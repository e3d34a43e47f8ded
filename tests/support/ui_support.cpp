// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/ui_support.h"

#include "chrome/app_services.h"
#include "chrome/engine_objects.h"
#include "tests/support/test_support.h"

#include <QAccessible>
#include <QDebug>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>

#include <algorithm>
#include <functional>
#include <QTest>

namespace quillery::test {

const char *const kAppFrameQml = R"(
import QtQuick
import Quillery.App
AppFrame {
    id: frame
    property alias controller: frame.onboarding
}
)";

QmlScreen::QmlScreen() = default;

QmlScreen::~QmlScreen()
{
    reset();
}

bool QmlScreen::show(const QUrl &url, const QVariantMap &properties, QSize size, const QByteArray &qml)
{
    reset();
    // A part of the screen that QML could not make fails the test, not only the log.
    QTest::failOnWarning(QRegularExpression(
        QStringLiteral("Component is not ready|bound component|Cannot create a component|is not a type|unavailable")));
    m_engine = std::make_unique<QQmlEngine>();
    m_engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
    bool servicesGiven = false;
    for (const QPointer<QObject> &object : std::as_const(m_given)) {
        if (!object)
            continue;
        giveToEngine(m_engine.get(), *object->metaObject(), object);
        servicesGiven = servicesGiven || qobject_cast<AppServices *>(object);
    }
    if (!servicesGiven) {
        if (!m_noServices)
            m_noServices = std::make_unique<AppServices>(PlatformServices{});
        giveToEngine(m_engine.get(), static_cast<AppServices *>(m_noServices.get()));
    }
    QQmlComponent component(m_engine.get());
    if (qml.isEmpty())
        component.loadUrl(url);
    else
        component.setData(qml, url);
    if (component.isError()) {
        m_error = component.errorString();
        return false;
    }
    QObject *object = component.createWithInitialProperties(properties);
    m_root = qobject_cast<QQuickItem *>(object);
    if (!m_root) {
        m_error = component.errorString();
        delete object;
        return false;
    }
    m_window = std::make_unique<QQuickWindow>();
    m_window->resize(size);
    m_root->setParentItem(m_window->contentItem());
    m_root->setSize(size);
    m_window->show();
    if (!QTest::qWaitForWindowExposed(m_window.get())) {
        m_error = QStringLiteral("the window was not exposed");
        return false;
    }
    m_window->requestActivate();
    return true;
}

void QmlScreen::give(QObject *object)
{
    m_given.append(object);
}

void QmlScreen::reset()
{
    delete m_root;
    m_window.reset();
    m_engine.reset();
    m_error.clear();
}

QList<QQuickItem *> itemsNamed(QQuickItem *root, const QString &accessibleName)
{
    QList<QQuickItem *> found;
    for (QQuickItem *child : root->childItems()) {
        if (!child->isVisible())
            continue;
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(child);
        if (iface && iface->text(QAccessible::Name) == accessibleName)
            found.append(child);
        found += itemsNamed(child, accessibleName);
    }
    return found;
}

QQuickItem *itemNamed(QQuickWindow *window, const QString &accessibleName)
{
    const QList<QQuickItem *> found = itemsNamed(window->contentItem(), accessibleName);
    return found.size() == 1 ? found.first() : nullptr;
}

void clickItem(QQuickItem *item)
{
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(item->window(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
}

bool clickNamed(QQuickWindow *window, const QString &accessibleName)
{
    if (!waitUntil([&] { return itemNamed(window, accessibleName) != nullptr; }))
        return false;
    QTest::qWait(450); // the longest slide or card animation
    QQuickItem *control = itemNamed(window, accessibleName);
    if (!control)
        return false;
    clickItem(control);
    return true;
}

void typeText(QWindow *window, const QString &text)
{
    for (const QChar c : text)
        QTest::keyClick(window, c.toLatin1());
}

bool showsText(QQuickItem *root, const QString &text)
{
    for (QQuickItem *child : root->childItems()) {
        if (!child->isVisible() || child->opacity() <= 0)
            continue;
        if (child->property("text").toString() == text)
            return true;
        if (showsText(child, text))
            return true;
    }
    return false;
}

namespace {

void collectAccessible(QAccessibleInterface *node, QList<AccessibleNode> *into, int depth)
{
    // A cycle in a broken tree must end the walk, not the test run.
    if (!node || !node->isValid() || node->state().invisible || depth > 200)
        return;
    QString value = node->text(QAccessible::Value);
    if (value.isEmpty() && node->textInterface())
        value = node->textInterface()->text(0, node->textInterface()->characterCount());
    into->append({node->role(), node->text(QAccessible::Name), node->text(QAccessible::Description), node->object(),
        value, node->state()});
    for (int i = 0; i < node->childCount(); ++i)
        collectAccessible(node->child(i), into, depth + 1);
}

} // namespace

QList<AccessibleNode> accessibleTree(QWindow *window)
{
    QAccessible::setActive(true);
    QList<AccessibleNode> nodes;
    collectAccessible(QAccessible::queryAccessibleInterface(window), &nodes, 0);
    return nodes;
}

QList<AccessibleNode> accessibleNodes(QWindow *window, QAccessible::Role role, const QString &name)
{
    QList<AccessibleNode> found;
    for (const AccessibleNode &node : accessibleTree(window))
        if (node.role == role && node.name == name)
            found.append(node);
    return found;
}

// Visible texts (shown, opaque, on screen) that no reachable node names,
// describes, or holds as its value.
QStringList unheardTextsIn(QQuickWindow *window)
{
    QStringList heard;
    for (const AccessibleNode &node : accessibleTree(window))
        heard << node.name << node.description << node.value;
    QStringList unheard;
    const QRectF screen(QPointF(0, 0), window->size());
    std::function<void(QQuickItem *)> visit = [&](QQuickItem *item) {
        if (!item->isVisible() || item->opacity() <= 0)
            return;
        // Pages behind a dialog are still drawn, dimmed, but are not to be heard.
        if (item->inherits("quillery::CoveredContent") && item->property("covered").toBool())
            return;
        const QString text = item->property("text").toString();
        const bool isText = item->inherits("QQuickText") || item->inherits("QQuickTextEdit");
        const QRectF box(item->mapToScene(QPointF(0, 0)), item->size());
        if (isText && !text.trimmed().isEmpty() && box.intersects(screen) && !item->inherits("QQuickTextInput")) {
            const bool named
                = std::any_of(heard.cbegin(), heard.cend(), [&](const QString &h) { return h.contains(text); });
            if (!named)
                unheard.append(text);
        }
        for (QQuickItem *child : item->childItems())
            visit(child);
    };
    visit(window->contentItem());
    return unheard;
}

// Controls a screen reader reaches with no name to read.
QStringList unnamedControls(QQuickWindow *window)
{
    static const QList<QAccessible::Role> controls{QAccessible::Button, QAccessible::CheckBox, QAccessible::RadioButton,
        QAccessible::EditableText, QAccessible::ComboBox, QAccessible::Slider, QAccessible::PageTab,
        QAccessible::MenuItem, QAccessible::Link, QAccessible::ListItem, QAccessible::SpinBox,
        // A dialog, sheet or preview is announced by its title.
        QAccessible::Dialog, QAccessible::AlertMessage, QAccessible::PopupMenu};
    QStringList unnamed;
    for (const AccessibleNode &node : accessibleTree(window)) {
        // Qt Quick gives a password field no name once a screen reader is
        // on, only its description (its placeholder), which is what a
        // screen reader then announces.
        if (node.role == QAccessible::EditableText && node.name.trimmed().isEmpty() && node.object) {
            QAccessibleInterface *field = QAccessible::queryAccessibleInterface(node.object);
            if (field && field->state().passwordEdit && !node.description.trimmed().isEmpty())
                continue;
        }
        if (controls.contains(node.role) && node.name.trimmed().isEmpty())
            unnamed.append(QStringLiteral("%1 %2")
                               .arg(int(node.role))
                               .arg(node.object ? node.object->metaObject()->className() : "?"));
    }
    return unnamed;
}

// Buttons that ignore a press but do not say so: drawn unavailable (a
// dialog button's `isEnabled`) or disabled, or busy (`isLoading`), while the
// screen reader hears them as pressable.
QStringList misstatedControls(QQuickWindow *window)
{
    QStringList misstated;
    for (const AccessibleNode &node : accessibleTree(window)) {
        if (node.role != QAccessible::Button || !node.object)
            continue;
        const QVariant drawnEnabled = node.object->property("isEnabled");
        const QVariant loading = node.object->property("isLoading");
        auto *item = qobject_cast<QQuickItem *>(node.object);
        const bool ignoresPress = (drawnEnabled.isValid() && !drawnEnabled.toBool()) || (item && !item->isEnabled());
        if (loading.toBool() != bool(node.state.busy))
            misstated.append(node.name + QStringLiteral(" (busy is not heard)"));
        if (ignoresPress != bool(node.state.disabled))
            misstated.append(node.name
                + (ignoresPress ? QStringLiteral(" (unavailable, heard as available)")
                                : QStringLiteral(" (available, heard as unavailable)")));
    }
    return misstated;
}

QList<QQuickItem *> shownFocusRings(QQuickWindow *window)
{
    QList<QQuickItem *> rings;
    std::function<void(QQuickItem *)> visit = [&](QQuickItem *item) {
        if (!item->isVisible() || item->opacity() <= 0)
            return;
        if (QByteArray(item->metaObject()->className()).startsWith("FocusRing"))
            rings.append(item);
        for (QQuickItem *child : item->childItems())
            visit(child);
    };
    visit(window->contentItem());
    return rings;
}

bool focusIsMarked(QQuickWindow *window)
{
    QQuickItem *focused = window->activeFocusItem();
    if (!focused)
        return false;
    // A text field shows its caret (and the dialogs' field its accent border).
    if (focused->inherits("QQuickTextInput") || focused->inherits("QQuickTextEdit"))
        return true;
    const QList<QQuickItem *> rings = shownFocusRings(window);
    // Drawn around the focused control or its background.
    return std::any_of(rings.cbegin(), rings.cend(), [&](QQuickItem *ring) {
        for (QQuickItem *holder = ring->parentItem(); holder; holder = holder->parentItem())
            if (holder == focused)
                return true;
        return false;
    });
}

QString describeItem(QQuickItem *item)
{
    if (!item)
        return QStringLiteral("(nothing)");
    QAccessibleInterface *node = QAccessible::queryAccessibleInterface(item);
    return QStringLiteral("%1 \"%2\"")
        .arg(QString::fromLatin1(item->metaObject()->className()), node ? node->text(QAccessible::Name) : QString());
}

// Everything on screen is heard and every control has a name.
bool allHeard(QQuickWindow *window, const char *where)
{
    const QStringList unheard = unheardTextsIn(window);
    const QStringList unnamed = unnamedControls(window);
    const QStringList misstated = misstatedControls(window);
    if (unheard.isEmpty() && unnamed.isEmpty() && misstated.isEmpty())
        return true;
    qWarning().noquote() << where << "- unheard:" << unheard.join(QStringLiteral(" | "))
                         << "- unnamed:" << unnamed.join(QStringLiteral(", "))
                         << "- misstated:" << misstated.join(QStringLiteral(", "));
    return false;
}

} // namespace quillery::test
