#include "shell/resume_routing.h"

#include "shell/routes.h"

namespace ekyc {

std::optional<Route> resumeRoute(ResumeFrom from, const QString &lastStep, const QString &accountType)
{
    // An application holding a reserved special number goes back to the account number choice,
    // whatever step it reached.
    if (from == ResumeFrom::PhoneVerified && accountType.trimmed().toUpper() == u"SPECIAL")
        return Routes::stepTwo(lastStep);

    if (lastStep.isEmpty()) {
        return from == ResumeFrom::PhoneVerified ? Routes::stepTwo(QString())
                                                 : Routes::screen(Screen::Id::EKycStepThree);
    }

    switch (lastStep.front().unicode()) {
    case u'1':
        return Routes::stepTwo(QString());
    case u'2':
        return Routes::screen(Screen::Id::EKycStepThree);
    case u'3':
        if (lastStep == u"3-0" || lastStep == u"3-1" || lastStep == u"3-2")
            return Routes::screen(Screen::Id::EKycStepThree);
        if (lastStep == u"3-3")
            return Routes::screen(Screen::Id::EKycStepFourPointOne);
        return std::nullopt;
    case u'4':
        if (lastStep == u"4-1" || lastStep == u"4-2")
            return Routes::screen(Screen::Id::EKycStepFourPointTwo);
        return std::nullopt;
    default:
        return std::nullopt;
    }
}

void navigateResume(Navigator &navigator, ResumeFrom from, const QString &lastStep, const QString &accountType)
{
    const auto route = resumeRoute(from, lastStep, accountType);
    if (!route)
        return;
    if (from == ResumeFrom::PhoneVerified)
        navigator.replace(*route);
    else
        navigator.open(*route);
}

} // namespace ekyc
