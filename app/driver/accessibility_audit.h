#pragma once

#include <QStringList>

class QQuickItem;

namespace ekyc {

// What a screen reader would find unusable on a screen: every control a customer can press or
// type into (a mouse area, an item with a tap handler, a button, a drop-down, a text input, a
// text with links) that is shown and enabled but has no accessible name or no role a control
// has. A control inside a named control (the mouse area of a named button) is named by it; an
// item marked `Accessible.ignored` (a background that only takes the focus away) is no control.
namespace AccessibilityAudit {

// One line per unnamed control under `root`: its type, the object names leading to it and its
// text, if any. Empty when every control is named.
QStringList unnamedControls(QQuickItem *root);

} // namespace AccessibilityAudit

} // namespace ekyc
