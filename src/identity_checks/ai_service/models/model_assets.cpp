#include "identity_checks/ai_service/models/model_assets.h"

#include "foundation/installed_data.h"

#include <QDir>

namespace ekyc {

QString model_assets::defaultModelDirectory()
{
    // Where the running code was loaded from does not change: looked up once.
    static const QString directory =
        installedDataPath(QStringLiteral("default_models"), QStringLiteral(EKYC_DEFAULT_MODEL_DIR));
    return directory;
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
