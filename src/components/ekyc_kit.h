#pragma once

#include "components/ekyc_drop_down_button_model.h"

#include <QColor>
#include <QObject>
#include <QUrl>
#include <QtQml/qqml.h>

namespace ekyc {

// The components' window on their rules, colours, fonts and images, so that the QML files stay
// declarative. Stateless: every engine gets its own instance.
class EKycKit : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(int phoneNumberLength READ phoneNumberLength CONSTANT)
    Q_PROPERTY(int stepCount READ stepCount CONSTANT)
    Q_PROPERTY(qreal dashWidth READ dashWidth CONSTANT)
    Q_PROPERTY(QColor textColor READ textColor CONSTANT)
    Q_PROPERTY(QColor secondaryTextColor READ secondaryTextColor CONSTANT)
    Q_PROPERTY(QColor disabledTextColor READ disabledTextColor CONSTANT)
    Q_PROPERTY(QColor accentColor READ accentColor CONSTANT)
    Q_PROPERTY(QColor errorColor READ errorColor CONSTANT)
    // Border of a text field without error, focused or not.
    Q_PROPERTY(QColor fieldBorderColor READ fieldBorderColor CONSTANT)
    Q_PROPERTY(QColor actionButtonColor READ actionButtonColor CONSTANT)
    Q_PROPERTY(QColor actionButtonDisabledColor READ actionButtonDisabledColor CONSTANT)
    // Font families of the design; registerFonts() makes them resolve to the bundled faces.
    Q_PROPERTY(QString mediumFamily READ mediumFamily CONSTANT)
    Q_PROPERTY(QString semiBoldFamily READ semiBoldFamily CONSTANT)

public:
    using QObject::QObject;

    int phoneNumberLength() const;
    int stepCount() const;
    qreal dashWidth() const;
    QColor textColor() const;
    QColor secondaryTextColor() const;
    QColor disabledTextColor() const;
    QColor accentColor() const;
    QColor errorColor() const;
    QColor fieldBorderColor() const;
    QColor actionButtonColor() const;
    QColor actionButtonDisabledColor() const;
    QString mediumFamily() const;
    QString semiBoldFamily() const;

    // The resource URL of an image named as the design names it ("./assets/images/ic_back.png").
    Q_INVOKABLE QUrl asset(const QString &designPath) const;
    Q_INVOKABLE QString phoneCounterText(int length) const;
    Q_INVOKABLE bool acceptsPress(bool enabled, bool isLoading) const;
    Q_INVOKABLE QUrl stepCircleSource(int circle, int currentStep) const;
    Q_INVOKABLE QColor stepConnectorColor(int circle, int currentStep) const;
    Q_INVOKABLE QString stepTitle(int currentStep) const;
    // A variant list rather than QList<qreal>: compiled bindings hand the value to a Repeater
    // as it is, and a Repeater only takes variant lists.
    Q_INVOKABLE QVariantList dashPositions(qreal width) const;
};

// Lets QML read the choices that the state holders hand to a drop-down.
struct EKycDropDownButtonModelForeign {
    Q_GADGET
    QML_FOREIGN(ekyc::EKycDropDownButtonModel)
    QML_VALUE_TYPE(eKycDropDownButtonModel)
};

} // namespace ekyc
