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

// Whether the drawn text is larger than the room its box leaves inside its padding. A control
// lays its texts out in its own box, so a line that runs on past it is cut off there or drawn
// over the control's other parts (a drop-down's arrow, a button's edge).
bool overrunsItsBox(const QQuickItem *text)
{
    const qreal roomWidth =
        text->width() - text->property("leftPadding").toReal() - text->property("rightPadding").toReal();
    const qreal roomHeight =
        text->height() - text->property("topPadding").toReal() - text->property("bottomPadding").toReal();
    return text->property("contentWidth").toReal() > roomWidth + 0.5 ||
           text->property("contentHeight").toReal() > roomHeight + 0.5;
}

// A control that lays out its own caption or choice in its box: a button of any kind (an entry of
// a list included) or a drop-down. Not a page, a pane or a scroll view, which only hold a screen's
// parts.
bool laysOutItsText(const QQuickItem *item)
{
    return item->inherits("QQuickAbstractButton") || item->inherits("QQuickComboBox");
}

// A text the customer reads: a Text, or a line of input that takes no typing (what a drop-down
// shows, a field shown but not editable). A line being typed scrolls under the cursor instead.
bool isReadText(const QQuickItem *item)
{
    if (item->property("text").toString().trimmed().isEmpty())
        return false;
    if (item->inherits("QQuickText"))
        return true;
    return item->inherits("QQuickTextInput") && (item->property("readOnly").toBool() || !item->isEnabled());
}

// A row the customer scrolls sideways to see the rest of.
bool scrollsSideways(const QQuickItem *item)
{
    return item->inherits("QQuickFlickable") && item->property("contentWidth").toReal() > item->width();
}

// Where a text lies, as far as reading it goes.
struct Place {
    bool inSidewaysScroller = false;
    bool inControl = false;
    // In the list of a drop-down that is closed: all of it is hidden with the list, so whether a
    // part is shown once the list opens cannot be told; every part is taken as shown.
    bool inClosedList = false;
};

void collect(QQuickItem *item, Place place, QStringList &cut);

// The entries of a drop-down's list, open or not: the customer sees them as soon as they open it.
// An open list lies in the window's overlay, which a walk from the window's content item meets too.
void collectEntries(const QQuickItem *dropDown, QStringList &cut)
{
    // The popup is an object, not an item: its content item is the entries' view.
    const QObject *popup = dropDown->property("popup").value<QObject *>();
    const auto *view = popup ? popup->property("contentItem").value<QQuickItem *>() : nullptr;
    const auto *entries =
        view && view->inherits("QQuickItemView") ? view->property("contentItem").value<QQuickItem *>() : nullptr;
    if (!entries)
        return;
    const Place place{.inControl = true, .inClosedList = !view->isVisible()};
    for (QQuickItem *entry : entries->childItems())
        collect(entry, place, cut);
}

void collect(QQuickItem *item, Place place, QStringList &cut)
{
    if ((!item->isVisible() && !place.inClosedList) || item->opacity() <= 0 || item->inherits("QQuickWebEngineView"))
        return;
    if (isReadText(item)) {
        if (item->property("truncated").toBool())
            cut << describe(item, QStringLiteral("is cut short"));
        else if ((place.inControl || item->inherits("QQuickTextInput")) && overrunsItsBox(item))
            cut << describe(item, QStringLiteral("runs past its box"));
        else if (!place.inSidewaysScroller && !place.inClosedList && spillsOver(item))
            cut << describe(item, QStringLiteral("runs past the window's edge"));
    }
    place.inSidewaysScroller = place.inSidewaysScroller || scrollsSideways(item);
    place.inControl = place.inControl || laysOutItsText(item);
    if (item->inherits("QQuickComboBox"))
        collectEntries(item, cut);
    for (QQuickItem *child : item->childItems())
        collect(child, place, cut);
}

// Where a text's lines lie inside its item, by its vertical alignment.
QRectF drawnLines(const QQuickItem *text)
{
    const qreal height = text->property("contentHeight").toReal();
    const qreal topPadding = text->property("topPadding").toReal();
    const qreal room = text->height() - topPadding - text->property("bottomPadding").toReal();
    const int alignment = text->property("verticalAlignment").toInt();
    qreal top = topPadding;
    if (alignment & Qt::AlignBottom)
        top += room - height;
    else if (alignment & Qt::AlignVCenter)
        top += (room - height) / 2;
    return QRectF(0, top, text->width(), height);
}

void collectCutByTop(QQuickItem *item, const QQuickItem *page, QStringList &cut)
{
    if (!item->isVisible() || item->opacity() <= 0)
        return;
    if (isReadText(item)) {
        const QRectF drawn = item->mapRectToItem(page, drawnLines(item));
        // A line's box holds spacing above and below its letters: two pixels either way show none of them.
        if (drawn.top() < -2 && drawn.bottom() > 2)
            cut << describe(item, QStringLiteral("is cut by the top of the page"));
    }
    for (QQuickItem *child : item->childItems())
        collectCutByTop(child, page, cut);
}

} // namespace

QStringList ReadabilityAudit::cutByTheTopOf(QQuickItem *page)
{
    QStringList cut;
    if (page)
        collectCutByTop(page, page, cut);
    return cut;
}

QStringList ReadabilityAudit::cutTexts(QQuickItem *root)
{
    QStringList cut;
    if (root)
        collect(root, {}, cut);
    // An open list's entries, met both through their drop-down and through the overlay, are one fault.
    cut.removeDuplicates();
    return cut;
}

} // namespace ekyc
