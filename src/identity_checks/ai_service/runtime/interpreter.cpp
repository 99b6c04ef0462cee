#include "identity_checks/ai_service/runtime/interpreter.h"

#include <QFile>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <string>

namespace ekyc {

namespace {

// The runtime reports its reasons through a printf-style callback; the last one explains a failure.
void keepLastMessage(void *userData, const char *format, va_list args)
{
    char text[512];
    std::vsnprintf(text, sizeof text, format, args);
    *static_cast<std::string *>(userData) = text;
}

TensorShape shapeOf(const TfLiteTensor *tensor)
{
    TensorShape shape(static_cast<std::size_t>(TfLiteTensorNumDims(tensor)));
    for (std::size_t i = 0; i < shape.size(); ++i)
        shape[i] = TfLiteTensorDim(tensor, static_cast<int32_t>(i));
    return shape;
}

void check(const TfLiteTensor *tensor, const TensorContract &contract, const QString &what)
{
    if (!tensor)
        throw InferenceError(QStringLiteral("the model has no %1").arg(what).toStdString());
    if (TfLiteTensorType(tensor) != kTfLiteFloat32)
        throw InferenceError(QStringLiteral("%1 is not 32-bit float").arg(what).toStdString());
    const TensorShape shape = shapeOf(tensor);
    bool matches = contract.dims.empty() || contract.dims.size() == shape.size();
    for (std::size_t i = 0; matches && i < contract.dims.size(); ++i)
        matches = contract.dims[i] == -1 || contract.dims[i] == shape[i];
    for (int extent : shape)
        matches = matches && extent > 0;
    const std::size_t elements = TfLiteTensorByteSize(tensor) / sizeof(float);
    if (contract.elements && *contract.elements != elements)
        matches = false;
    if (!matches)
        throw InferenceError(
            QStringLiteral("%1 has shape %2, expected %3%4")
                .arg(what, describe(shape), describe(contract.dims),
                     contract.elements ? QStringLiteral(" of %1 values").arg(*contract.elements) : QString())
                .toStdString());
}

} // namespace

QString describe(const TensorShape &shape)
{
    QStringList parts;
    for (int extent : shape)
        parts << QString::number(extent);
    return QLatin1Char('[') + parts.join(QLatin1String(", ")) + QLatin1Char(']');
}

std::shared_ptr<Interpreter> Interpreter::fromFile(const QString &path, const ModelContract &contract,
                                                   const InterpreterOptions &options)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw InferenceError(
            QStringLiteral("cannot read model file %1: %2").arg(path, file.errorString()).toStdString());

    std::shared_ptr<Interpreter> self(new Interpreter);
    self->m_modelData = file.readAll();
    // TfLiteModelCreate verifies the flatbuffer before it builds anything from it.
    self->m_model =
        TfLiteModelCreate(self->m_modelData.constData(), static_cast<std::size_t>(self->m_modelData.size()));
    if (!self->m_model)
        throw InferenceError(QStringLiteral("%1 is not a model this runtime can read").arg(path).toStdString());

    self->m_options = TfLiteInterpreterOptionsCreate();
    TfLiteInterpreterOptionsSetNumThreads(self->m_options, options.threads);
    TfLiteInterpreterOptionsSetErrorReporter(self->m_options, keepLastMessage, &self->m_lastRuntimeMessage);
    if (options.makeDelegate) {
        self->m_delegate = options.makeDelegate();
        TfLiteInterpreterOptionsAddDelegate(self->m_options, self->m_delegate->get());
    }
    self->m_interpreter = TfLiteInterpreterCreate(self->m_model, self->m_options);
    if (!self->m_interpreter)
        self->throwRuntimeError("the runtime cannot build an interpreter for this model");
    if (TfLiteInterpreterAllocateTensors(self->m_interpreter) != kTfLiteOk)
        self->throwRuntimeError("tensor allocation failed");
    self->checkContract(contract);
    return self;
}

void Interpreter::throwRuntimeError(const char *step)
{
    std::string reason = step;
    if (!m_lastRuntimeMessage.empty())
        reason += ": " + m_lastRuntimeMessage;
    m_lastRuntimeMessage.clear();
    throw InferenceError(reason);
}

Interpreter::~Interpreter()
{
    if (m_interpreter)
        TfLiteInterpreterDelete(m_interpreter);
    if (m_options)
        TfLiteInterpreterOptionsDelete(m_options);
    if (m_model)
        TfLiteModelDelete(m_model);
}

void Interpreter::checkContract(const ModelContract &contract) const
{
    if (TfLiteInterpreterGetInputTensorCount(m_interpreter) != 1)
        throw InferenceError("the model must have exactly one input");
    check(TfLiteInterpreterGetInputTensor(m_interpreter, 0), contract.input, QStringLiteral("input 0"));
    for (std::size_t i = 0; i < contract.outputs.size(); ++i) {
        const auto index = static_cast<int32_t>(i);
        const TfLiteTensor *tensor = index < TfLiteInterpreterGetOutputTensorCount(m_interpreter)
                                         ? TfLiteInterpreterGetOutputTensor(m_interpreter, index)
                                         : nullptr;
        check(tensor, contract.outputs[i], QStringLiteral("output %1").arg(i));
    }
}

TensorShape Interpreter::inputShape() const
{
    return shapeOf(TfLiteInterpreterGetInputTensor(m_interpreter, 0));
}

TensorShape Interpreter::outputShape(int index) const
{
    return shapeOf(TfLiteInterpreterGetOutputTensor(m_interpreter, index));
}

int Interpreter::outputCount() const
{
    return TfLiteInterpreterGetOutputTensorCount(m_interpreter);
}

void Interpreter::invoke(std::span<const float> input)
{
    const std::span<float> tensor = this->input();
    if (input.size() != tensor.size())
        throw InferenceError(
            QStringLiteral("input of %1 values for a tensor of %2").arg(input.size()).arg(tensor.size()).toStdString());
    std::copy(input.begin(), input.end(), tensor.begin());
    invoke();
}

std::span<float> Interpreter::input()
{
    TfLiteTensor *tensor = TfLiteInterpreterGetInputTensor(m_interpreter, 0);
    return {static_cast<float *>(TfLiteTensorData(tensor)), TfLiteTensorByteSize(tensor) / sizeof(float)};
}

void Interpreter::invoke()
{
    if (TfLiteInterpreterInvoke(m_interpreter) != kTfLiteOk)
        throwRuntimeError("the model failed to run");
}

std::span<const float> Interpreter::output(int index) const
{
    if (index < 0 || index >= outputCount())
        throw InferenceError(QStringLiteral("the model has no output %1").arg(index).toStdString());
    const TfLiteTensor *tensor = TfLiteInterpreterGetOutputTensor(m_interpreter, index);
    if (TfLiteTensorType(tensor) != kTfLiteFloat32)
        throw InferenceError(QStringLiteral("output %1 is not 32-bit float").arg(index).toStdString());
    return {static_cast<const float *>(TfLiteTensorData(tensor)), TfLiteTensorByteSize(tensor) / sizeof(float)};
}

} // namespace ekyc
