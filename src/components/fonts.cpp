#include "fonts.h"

#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>

namespace ekyc {

namespace {

// Each design family maps to the legacy family name of one Inter weight ("Inter Medium"), which
// holds that weight's upright and italic faces only; mapping onto "Inter" instead would let a
// requested weight pick whatever other Inter weights the device has installed.
struct BundledFamily {
    const QString &designFamily;
    QString interFamily;
    QStringList files;
};

} // namespace

bool registerFonts()
{
    const BundledFamily families[] = {
        {Fonts::kMediumFamily,
         QStringLiteral("Inter Medium"),
         {QStringLiteral(":/assets/fonts/Inter-Medium.otf"), QStringLiteral(":/assets/fonts/Inter-MediumItalic.otf")}},
        {Fonts::kSemiBoldFamily,
         QStringLiteral("Inter Semi Bold"),
         {QStringLiteral(":/assets/fonts/Inter-SemiBold.otf"),
          QStringLiteral(":/assets/fonts/Inter-SemiBoldItalic.otf")}},
    };
    bool loaded = true;
    for (const BundledFamily &family : families) {
        for (const QString &file : family.files) {
            const int id = QFontDatabase::addApplicationFont(file);
            loaded = loaded && id >= 0 && QFontDatabase::applicationFontFamilies(id).contains(family.interFamily);
        }
        QFont::insertSubstitution(family.designFamily, family.interFamily);
    }
    QFont font(Fonts::kMediumFamily);
    font.setPixelSize(14);
    QGuiApplication::setFont(font);
    return loaded;
}

} // namespace ekyc
