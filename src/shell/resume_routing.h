#pragma once

#include "shell/navigator.h"

#include <QString>

#include <optional>

namespace ekyc {

// Where an application continues, from the last step the service recorded for it.
enum class ResumeFrom {
    PhoneVerified,    // the OTP screen after the phone number is verified: replaces itself
    StepTwoConfirmed, // the account number screen after the service confirmed the choice: stays below
};

// The screen for a last step code (and, after phone verification, the account type), or
// nothing when the code leads nowhere.
std::optional<Route> resumeRoute(ResumeFrom from, const QString &lastStep, const QString &accountType = {});

// Applies resumeRoute with the move that belongs to `from`; an unknown code changes nothing.
void navigateResume(Navigator &navigator, ResumeFrom from, const QString &lastStep, const QString &accountType = {});

} // namespace ekyc
