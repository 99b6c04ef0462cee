#pragma once

#include <QObject>

class DocumentCaptureScreenState;
class EKycModule;

// Makes the state of each step-three screen as the screen starts, from the module's pieces. Each
// state is a child of its screen, so it goes (with its camera) when the screen is removed.
class StepThreeScreens : public QObject {
    Q_OBJECT

public:
    explicit StepThreeScreens(EKycModule &module, QObject *parent = nullptr);

    Q_INVOKABLE DocumentCaptureScreenState *documentCapture(QObject *screen, bool front);

private:
    EKycModule &_module;
};
