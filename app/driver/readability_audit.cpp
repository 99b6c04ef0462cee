#include "readability_audit.h"

#include <QQuickItem>
#include <QQuickWindow>

namespace ekyc {

namespace {

QString describe(const QQuickItem *item, const QString &why)
{
    QStringList path;
    for (const QQuickItem *at = item; at; at = at->parentItem())
        if (!at->objectName().isEmpty())
            path.prepend(at->objectName());
    const QString where = path.isEmpty() ? QStringLiteral("a text") : path.join(u'/');
    return QStringLiteral("%1 \"%2\" %3").arg(where, item->property("text").toString().left(80), why);
}

// Whether the drawn text runs past the window's sides.
bool spillsOver(const QQuickItem *text)
{
    const qreal width = text->property("contentWidth").toReal();
    const qreal height = text->property("contentHeight").toReal();
    if (width <= 0 || height <= 0 || !text->window())
        return false;
    // Where the text's own alignment puts its lines inside the item.
    const int alignment = text->property("horizontalAlignment").toInt();
    qreal left = 0;
    if (alignment & Qt::AlignRight)
        left = text->width() - width;
    else if (alignment & Qt::AlignHCenter)
        left = (text->width() - width) / 2;
    const QRectF drawn = text->mapRectToScene(QRectF(left, 0, width, height));
    return drawn.left() < -0.5 || drawn.right() > text->window()->width() + 0.5;
}

// A row the customer scrolls sideways to see the rest of.
bool scrollsSideways(const QQuickItem *item)
{
    return item->inherits("QQuickFlickable") && item->property("contentWidth").toReal() > item->width();
}

void collect(QQuickItem *item, bool inSidewaysScroller, QStringList &cut)
{
    if (!item->isVisible() || item->opacity() <= 0 || item->inherits("QQuickWebEngineView"))
        return;
    if (item->inherits("QQuickText") && !item->property("text").toString().trimmed().isEmpty()) {
        if (item->property("truncated").toBool())
            cut << describe(item, QStringLiteral("is cut short"));
        else if (!inSidewaysScroller && spillsOver(item))
            cut << describe(item, QStringLiteral("runs past the window's edge"));
    }
    inSidewaysScroller = inSidewaysScroller || scrollsSideways(item);
    for (QQuickItem *child : item->childItems())
        collect(child, inSidewaysScroller, cut);
}

} // namespace

QStringList ReadabilityAudit::cutTexts(QQuickItem *root)
{
    QStringList cut;
    if (root)
        collect(root, false, cut);
    return cut;
}

} // namespace ekyc
