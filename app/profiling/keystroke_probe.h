#pragma once

#include <QCoroTask>

class QQuickWindow;

namespace ekyc {

// For the QML profiler's build only (EKYC_QML_PROFILING). On the 4.2 form a walk has reached, types
// one character into the e-mail field, then leaves the field with Tab, which checks it. Each act
// starts with a mark and ends, once the window has drawn it and then drawn a frame with nothing left
// to do, with another, which the profiler records, so that scripts/binding-figure can count the
// bindings and signal handlers evaluated between them. False, saying why, when the form is not there.
QCoro::Task<bool> profileOneKeystroke(QQuickWindow &window);

} // namespace ekyc
