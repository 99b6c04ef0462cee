#pragma once

#include "identity_checks/ai_service/runtime/interpreter.h"

#include <future>
#include <memory>

namespace ekyc {

// A model that becomes usable some time after its owner is created: the file is read and the
// interpreter built on a background thread, and nobody waits for it. A load that fails writes
// "Error while creating interpreter: " and the reason to the debug log and stays absent for good.
class BackgroundModel {
public:
    BackgroundModel(const QString &path, const ModelContract &contract, const InterpreterOptions &options = {});
    // An interpreter someone else loaded (a worker's copy of its driver's model): usable at once.
    explicit BackgroundModel(std::shared_ptr<Interpreter> loaded);

    // Null while the load runs and after it failed; never blocks.
    std::shared_ptr<Interpreter> interpreter() const;
    bool settled() const;

private:
    std::shared_future<std::shared_ptr<Interpreter>> m_result;
};

} // namespace ekyc
