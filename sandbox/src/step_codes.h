#pragma once

#include <string>

namespace sandbox::steps {

// The stages an application passes, in order. A lead keeps the furthest it has reached, so a
// customer who goes back and redoes a step still resumes after everything already completed.
inline constexpr const char *phoneVerified = "1";
inline constexpr const char *accountChosen = "2";
inline constexpr const char *documentStarted = "3-0";
inline constexpr const char *frontRead = "3-1";
inline constexpr const char *backRead = "3-2";
inline constexpr const char *livenessPassed = "3-3";
inline constexpr const char *personalInfo = "4-1";
inline constexpr const char *cardAndServices = "4-2";

int rank(const std::string &code);
bool reached(const std::string &current, const char *wanted);
std::string furthest(const std::string &current, const char *reachedNow);
// Shown on the lead as "lastStepName".
std::string name(const std::string &code);

} // namespace sandbox::steps
