#include "identity_checks/ai_service/models/model_assets.h"

#include "foundation/installed_data.h"

#include <QDir>

namespace ekyc {

QString model_assets::defaultModelDirectory()
{
    // The models installed with the module, else the ones its build made.
    const QString installed = installedDataPath(QStringLiteral("default_models"));
    return installed.isEmpty() ? QStringLiteral(EKYC_DEFAULT_MODEL_DIR) : installed;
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
