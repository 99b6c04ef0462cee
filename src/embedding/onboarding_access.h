#pragma once

#include "ekyc/onboarding.h"

namespace ekyc {

class EKycModule;

// The run's composition root, for the programs that link the module's libraries themselves (the
// standalone app's walk, the tests); not part of what a host sees.
class OnboardingAccess {
public:
    static EKycModule &module(EKycOnboarding &onboarding);
};

} // namespace ekyc
