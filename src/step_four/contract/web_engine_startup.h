#pragma once

namespace ekyc {

// Sets up Qt WebEngine, which shows the contract page, without loading it: the contract screen's
// QML import does. Call it at the start of main(), before the QGuiApplication is made, in every
// program that may show the contract screen.
void prepareWebEngine();

// Whether Chromium runs its page processes in its sandbox, as the environment says (prepareWebEngine turns it off
// for root).
bool webEngineSandboxed();

} // namespace ekyc
