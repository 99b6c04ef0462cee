#include "identity_checks/ai_service/models/model_assets.h"

#include <QDir>

namespace ekyc {

QString model_assets::defaultModelDirectory()
{
    return QStringLiteral(EKYC_DEFAULT_MODEL_DIR);
}

QString model_assets::standInModelDirectory()
{
    return QStringLiteral(EKYC_STAND_IN_MODEL_DIR);
}

QString model_assets::path(const QString &modelDirectory, const QString &asset)
{
    return QDir(modelDirectory.isEmpty() ? defaultModelDirectory() : modelDirectory).filePath(asset);
}

} // namespace ekyc
