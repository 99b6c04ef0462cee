#include "components/asset_url.h"

namespace ekyc {

QUrl assetUrl(QStringView designPath)
{
    if (designPath.startsWith(u"./"))
        designPath = designPath.mid(2);
    if (!designPath.startsWith(u"assets/") || designPath.contains(u".."))
        return {};
    return QUrl(QStringLiteral("qrc:/").append(designPath));
}

} // namespace ekyc
