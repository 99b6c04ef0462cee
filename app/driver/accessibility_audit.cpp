#include "accessibility_audit.h"

#include <QAccessible>
#include <QMetaEnum>
#include <QQuickItem>

namespace ekyc {

namespace {

// The roles through which a screen reader can press or edit an item.
bool isControlRole(QAccessible::Role role)
{
    switch (role) {
    case QAccessible::Button:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::ComboBox:
    case QAccessible::EditableText:
    case QAccessible::Link:
    case QAccessible::ListItem:
    case QAccessible::MenuItem:
    case QAccessible::ButtonMenu:
    case QAccessible::ButtonDropDown:
    case QAccessible::Slider:
    case QAccessible::SpinBox:
    case QAccessible::PageTab:
        return true;
    default:
        return false;
    }
}

// The object Qt Quick attaches for `Accessible.*`; it is a child of its item.
const QObject *accessibleAttached(const QQuickItem *item)
{
    for (const QObject *child : item->children())
        if (child->inherits("QQuickAccessibleAttached"))
            return child;
    return nullptr;
}

bool isIgnored(const QQuickItem *item)
{
    const QObject *attached = accessibleAttached(item);
    return attached && attached->property("ignored").toBool();
}

bool hasEnabledTapHandler(const QQuickItem *item)
{
    for (const QObject *child : item->children())
        if (child->inherits("QQuickTapHandler") && child->property("enabled").toBool())
            return true;
    return false;
}

bool isControl(const QQuickItem *item)
{
    if (item->inherits("QQuickMouseArea"))
        return item->property("acceptedButtons").toInt() != Qt::NoButton;
    if (item->inherits("QQuickTextInput") || item->inherits("QQuickTextEdit"))
        return !item->property("readOnly").toBool();
    if (item->inherits("QQuickText"))
        return item->property("textFormat").toInt() != 0 && item->property("text").toString().contains(u"href");
    return item->inherits("QQuickAbstractButton") || item->inherits("QQuickComboBox") ||
           item->inherits("QQuickSlider") || item->inherits("QQuickSpinBox") || hasEnabledTapHandler(item);
}

QString accessibleName(QAccessibleInterface *accessible)
{
    return accessible ? accessible->text(QAccessible::Name).trimmed() : QString();
}

// The name a screen reader hears. Without a name of their own, buttons and drop-downs are named
// by their caption or shown entry; Qt gives them that name only on a platform where a screen
// reader runs (never offscreen), so the audit gives it the same way.
QString heardName(QQuickItem *item, QAccessibleInterface *accessible)
{
    const QString own = accessibleName(accessible);
    if (!own.isEmpty())
        return own;
    if (item->inherits("QQuickAbstractButton"))
        return item->property("text").toString().trimmed();
    if (item->inherits("QQuickComboBox"))
        return item->property("displayText").toString().trimmed();
    return {};
}

bool isNamedControl(QQuickItem *item)
{
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(item);
    return accessible && isControlRole(accessible->role()) && !heardName(item, accessible).isEmpty();
}

bool isNamedOrInNamed(QQuickItem *item)
{
    // A paragraph with several links is read as text; each link is offered beside it.
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(item);
    if (item->inherits("QQuickText") && !accessibleName(accessible).isEmpty() &&
        accessible->role() == QAccessible::StaticText)
        return true;
    for (QQuickItem *at = item; at; at = at->parentItem())
        if (isNamedControl(at))
            return true;
    return false;
}

QString typeName(const QQuickItem *item)
{
    // A QML component's class name is "<Type>_QMLTYPE_<n>".
    const QString name = QString::fromLatin1(item->metaObject()->className());
    return name.left(name.indexOf(QStringLiteral("_QML")));
}

QString describe(QQuickItem *item)
{
    QStringList path;
    for (const QQuickItem *at = item; at; at = at->parentItem())
        if (!at->objectName().isEmpty())
            path.prepend(at->objectName());
    QString line = typeName(item);
    if (!path.isEmpty())
        line += QStringLiteral(" at ") + path.join(u'/');
    const QString text = item->property("text").toString();
    if (!text.isEmpty())
        line += QStringLiteral(" showing \"%1\"").arg(text.left(60));
    if (QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(item))
        line += QStringLiteral(" (role %1, name \"%2\")")
                    .arg(QString::fromLatin1(QMetaEnum::fromType<QAccessible::Role>().valueToKey(accessible->role())),
                         accessibleName(accessible));
    else
        line += QStringLiteral(" (not accessible)");
    return line;
}

void collect(QQuickItem *item, QStringList &unnamed)
{
    // A mouse area's own `enabled` stands beside the item's.
    if (!item->isVisible() || !item->isEnabled() || !item->property("enabled").toBool())
        return;
    if (isControl(item) && !isIgnored(item) && !isNamedOrInNamed(item))
        unnamed << describe(item);
    // A web view's items are the browser's own (the page speaks for itself to a screen reader),
    // of classes the library keeps to itself: they are not looked into.
    if (item->inherits("QQuickWebEngineView"))
        return;
    for (QQuickItem *child : item->childItems())
        collect(child, unnamed);
}

} // namespace

QStringList AccessibilityAudit::unnamedControls(QQuickItem *root)
{
    // What a screen reader connecting does: the controls give themselves their roles.
    QAccessible::setActive(true);
    QStringList unnamed;
    if (root)
        collect(root, unnamed);
    return unnamed;
}

} // namespace ekyc
