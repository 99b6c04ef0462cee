#pragma once

#include "support/quick_fixture.h"

#include <QMetaObject>
#include <QUrl>

namespace ekyc {

// A stack of screens as the module's root keeps them, for the screens that act on being covered by
// the next screen and shown again.
class CoveringStack {
public:
    explicit CoveringStack(QuickFixture &quick) : m_quick(quick) {}

    [[nodiscard]] bool load()
    {
        return m_quick.loadQml("StackView {\n"
                               "    function open(url) { push(url, {}, StackView.Immediate) }\n"
                               "    function cover() { push(next, {}, StackView.Immediate) }\n"
                               "    function uncover() { pop(StackView.Immediate) }\n"
                               "    Component { id: next; Item {} }\n"
                               "}");
    }
    [[nodiscard]] bool open(const QUrl &screen) { return call("open", screen); }
    // Opens a blank screen over the one on top; uncover() closes it.
    [[nodiscard]] bool cover() { return call("cover"); }
    [[nodiscard]] bool uncover() { return call("uncover"); }

private:
    bool call(const char *function, const QVariant &argument = {})
    {
        QQuickItem *stack = m_quick.root();
        if (!stack)
            return false;
        return argument.isValid() ? QMetaObject::invokeMethod(stack, function, Q_ARG(QVariant, argument))
                                  : QMetaObject::invokeMethod(stack, function);
    }

    QuickFixture &m_quick;
};

} // namespace ekyc
