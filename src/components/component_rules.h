#pragma once

#include <QColor>
#include <QList>
#include <QString>

namespace ekyc {

// What the form components compute from their inputs. The QML files only draw the results, so
// every rule here can be checked without a scene.
namespace ComponentRules {

// A Vietnamese mobile number has ten digits; the phone field never holds more.
inline constexpr int kPhoneNumberLength = 10;

// The line under the phone field, for a content of `length` characters (0..10).
QString phoneCounterText(qsizetype length);

// Whether a press of the main action button reaches its owner.
bool acceptsPress(bool enabled, bool isLoading);

inline constexpr int kStepCount = 5;

// Image of circle `circle` (1..5) of the step indicator while `currentStep` is shown, as a path
// of the design ("./assets/images/..."); empty when the circle has no image for that step.
QString stepCircleImage(int circle, int currentStep);

// Colour of the line between circle `circle` and circle `circle` + 1: only the line that leaves
// the current step is marked.
QColor stepConnectorColor(int circle, int currentStep);

// The title under the circles; empty for a step outside 1..5.
QString stepTitle(int currentStep);

inline constexpr qreal kDashWidth = 5;

// Left edges of the dashes of a dashed line `width` wide: one dash per 10 units of width, the
// first at the start and the last ending at the end, the others evenly between.
QList<qreal> dashPositions(qreal width);

} // namespace ComponentRules

// The colours of the components: those that carry a meaning, and the text colours every
// component shares.
namespace Palette {
inline const QColor kText{0x1B, 0x1D, 0x1F};
inline const QColor kSecondaryText{0x6B, 0x72, 0x78};
inline const QColor kDisabledText{0x1B, 0x1D, 0x1F, 0x80};
inline const QColor kAccent{0x00, 0xB7, 0x4F};
inline const QColor kInactiveConnector{0xA7, 0xAD, 0xB2};
inline const QColor kError{0xE1, 0x07, 0x00};
inline const QColor kFieldBorder{Qt::white};
inline const QColor kActionButton{0xC4, 0xC4, 0xC4};
inline const QColor kActionButtonDisabled{0xC4, 0xC4, 0xC4, 76};
} // namespace Palette

} // namespace ekyc
