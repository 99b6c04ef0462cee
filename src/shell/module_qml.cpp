#include "shell/module_qml.h"

#include "foundation/installed_data.h"

#include <QLocale>

namespace ekyc {

namespace {
constexpr const char *moduleProperty = "_ekycModule";
}

void installModule(QQmlEngine &engine, EKycModule &module)
{
    engine.setProperty(moduleProperty, QVariant::fromValue(&module));
    // The plugins the module loads as it needs them (EKyc.ContractGuard, with Qt WebEngine). Looked at after the
    // resources, which hold the module's own QML.
    engine.addImportPath(installedQmlPath(QStringLiteral(EKYC_BUILT_QML_DIR)));
    // The module's QML lives in its resources, under qrc:/EKyc; Qt 6.4 does not look there.
    engine.addImportPath(QStringLiteral("qrc:/"));
    // All texts are Vietnamese literals; the root declares one locale for number formats.
    engine.setUiLanguage(QStringLiteral("en-US"));
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

EKycModule &moduleOf(QQmlEngine *engine)
{
    auto *module = engine->property(moduleProperty).value<EKycModule *>();
    if (!module)
        qFatal("the EKyc QML module was used before installModule() gave it its module");
    return *module;
}

} // namespace ekyc
