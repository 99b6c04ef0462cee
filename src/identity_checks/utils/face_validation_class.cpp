#include "identity_checks/utils/face_validation_class.h"

#include <array>

namespace ekyc {

namespace {

struct Texts {
    const char *name;
    QString en;
    QString vn;
};

const QString obstructedEn = QStringLiteral("Make sure your face is unobstructed");
const QString obstructedVn = QStringLiteral("Đảm bảo khuôn mặt không bị che khuất ");
const QString invalidEn = QStringLiteral("Invalid Face");
const QString invalidVn = QStringLiteral("Khuôn mặt không hợp lệ");

const Texts &texts(FaceValidationClass verdict)
{
    static const std::array<Texts, 15> table{{
        {"VALID", QStringLiteral("Valid Face"), QStringLiteral("Khuôn mặt hợp lệ")},
        {"HAND", obstructedEn, obstructedVn},
        {"MASK", obstructedEn, obstructedVn},
        {"SUNGLASSES", obstructedEn, obstructedVn},
        {"COVER", obstructedEn, obstructedVn},
        {"NO_FACE", QStringLiteral("No face detected"), QStringLiteral("Không xác định được khuôn mặt")},
        {"SMALL_FACE", QStringLiteral("Please move your face closer to the oval"),
         QStringLiteral("Đưa mặt lại gần khung chụp")},
        {"BIG_FACE", QStringLiteral("Please move your face further from the oval"),
         QStringLiteral("Đưa mặt ra xa khung chụp")},
        {"TWO_FACE", QStringLiteral("Make sure there is only 1 face in the frame"),
         QStringLiteral("Đảm bảo chỉ có 1 khuôn mặt trong khung hình")},
        {"NO_FACE_FRONT", QStringLiteral("Keep your face traight"), QStringLiteral("Giữ thẳng khuôn mặt")},
        {"NO_FACE_RIGHT", QStringLiteral("Turn right"), QStringLiteral("Quay phải")},
        {"NO_FACE_LEFT", QStringLiteral("Turn left"), QStringLiteral("Quay trái")},
        {"MISS_TRACKING_FACE", QStringLiteral("Please keep your face within the oval"),
         QStringLiteral("Giữ khuôn mặt trong khung chụp")},
        {"DEEPFAKE", invalidEn, invalidVn},
        {"CLOSE_EYES", invalidEn, invalidVn},
    }};
    return table.at(static_cast<std::size_t>(verdict));
}

} // namespace

QString name(FaceValidationClass verdict)
{
    return QString::fromLatin1(texts(verdict).name);
}

QString enMessage(FaceValidationClass verdict)
{
    return texts(verdict).en;
}

QString vnMessage(FaceValidationClass verdict)
{
    return texts(verdict).vn;
}

FaceValidationClass faceLivenessClassAt(int index)
{
    return index >= 0 && index <= static_cast<int>(FaceValidationClass::COVER) ? static_cast<FaceValidationClass>(index)
                                                                               : FaceValidationClass::NO_FACE;
}

} // namespace ekyc
