#include "identity_checks/ai_service/runtime/interpreter.h"

extern "C" {
// Exported by libtensorflowlite_c; the argument is a pointer to its options, or null for defaults.
TfLiteDelegate *TfLiteXNNPackDelegateCreate(const void *options);
void TfLiteXNNPackDelegateDelete(TfLiteDelegate *delegate);
}

namespace ekyc {

DelegatePtr makeXnnpackDelegate()
{
    DelegatePtr delegate(TfLiteXNNPackDelegateCreate(nullptr), TfLiteXNNPackDelegateDelete);
    if (!delegate)
        throw InferenceError("the runtime cannot create its XNNPACK delegate");
    return delegate;
}

} // namespace ekyc
