#pragma once

#include <QString>

namespace ekyc {

// Where the three models live: asset names under a model directory that the operator sets, so
// real models of the same contracts replace the stand-ins without a rebuild.
namespace model_assets {

inline const QString cardLiveness =
    QStringLiteral("models/cardliveness_mymodel_21_mobilenetv2_26classes_new_spotlight_08032022_1131.tflite");
inline const QString faceLiveness = QStringLiteral("models/Faceliveness_mobilenetv2_0.25_mymodel_5_04032022.tflite");
inline const QString faceDetection = QStringLiteral("models/face_detection_back.tflite");

// The models the module uses unless told otherwise: MediaPipe's face detector, made to the detector's contract
// at build time, beside the stand-in classifiers (no open model of theirs exists).
QString defaultModelDirectory();

// The stand-in models the build generates, all three: each outcome has a cause a test can draw.
QString standInModelDirectory();

// An empty model directory is the default one.
QString path(const QString &modelDirectory, const QString &asset);

} // namespace model_assets

} // namespace ekyc
