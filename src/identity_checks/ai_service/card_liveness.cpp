#include "identity_checks/ai_service/card_liveness.h"

#include "identity_checks/ai_service/models/model_assets.h"
#include "identity_checks/utils/card_validation_class.h"

namespace ekyc {

// The model scores the 26 outcomes it can see; the last outcome comes from the side rule.
const ModelContract CardLiveness::contract{ImageClassifier::inputContract(), {{{1, cardValidationModelClasses}, {}}}};

CardLiveness::CardLiveness(const QString &modelDirectory, const InterpreterOptions &options)
    : m_classifier(BackgroundModel(model_assets::path(modelDirectory, model_assets::cardLiveness), contract, options),
                   ImageClassifier::Tracing::Quiet)
{
}

CardLiveness::CardLiveness(std::shared_ptr<Interpreter> loaded)
    : m_classifier(BackgroundModel(std::move(loaded)), ImageClassifier::Tracing::Quiet)
{
}

} // namespace ekyc
