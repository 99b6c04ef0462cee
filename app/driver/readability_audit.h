#pragma once

#include <QStringList>

class QQuickItem;

namespace ekyc {

// What a customer cannot read whole on a screen: every text shown that is cut short (elided, or
// fewer lines than it needs) or that runs past the window's left or right edge, and every text
// inside a control (a button's caption, a drop-down's shown choice and the entries of its list,
// open or not) or shown in a line of input that takes no typing that runs past its own box. A
// text scrolled out of sight is still checked, as the customer can scroll to it; a row scrolled
// sideways may run past the edges; a text inside a web view is the page's own.
namespace ReadabilityAudit {

// One line per text under `root` that cannot be read whole: the object names leading to it and
// its text. Empty when every text shown can be read.
QStringList cutTexts(QQuickItem *root);

// One line per text shown in `page` (a flickable) across whose lines the page's top edge runs as it stands
// scrolled, so that a picture of it shows their lower part only. Empty when the page starts between texts.
QStringList cutByTheTopOf(QQuickItem *page);

} // namespace ReadabilityAudit

} // namespace ekyc
