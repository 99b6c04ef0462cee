#include "identity_checks/ai_service/runtime/background_model.h"

#include "foundation/logging.h"

#include <chrono>

namespace ekyc {

BackgroundModel::BackgroundModel(const QString &path, const ModelContract &contract, const InterpreterOptions &options)
    : m_result(std::async(std::launch::async, [path, contract, options]() -> std::shared_ptr<Interpreter> {
                   try {
                       return Interpreter::fromFile(path, contract, options);
                   } catch (const InferenceError &error) {
                       qCDebug(lcIdentityChecks).noquote()
                           << QStringLiteral("Error while creating interpreter: ") + QString::fromUtf8(error.what());
                       return nullptr;
                   }
               }).share())
{
}

BackgroundModel::BackgroundModel(std::shared_ptr<Interpreter> loaded)
{
    std::promise<std::shared_ptr<Interpreter>> ready;
    ready.set_value(std::move(loaded));
    m_result = ready.get_future().share();
}

bool BackgroundModel::settled() const
{
    return m_result.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

std::shared_ptr<Interpreter> BackgroundModel::interpreter() const
{
    return settled() ? m_result.get() : nullptr;
}

} // namespace ekyc
