#pragma once

#include <QByteArray>
#include <QString>

#include <tensorflow/lite/c/c_api.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace ekyc {

// The runtime refused a model, or a model's tensors break the contract its runner relies on.
class InferenceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

using TensorShape = std::vector<int>;

// "[1, 256, 256, 3]", for messages and logs.
QString describe(const TensorShape &shape);

// What a runner relies on for one float tensor. The runtime checks declared shapes of constant
// tensors only, so a model that would make a runner read past a buffer is refused at load.
struct TensorContract {
    TensorShape dims;                    // -1 matches any extent; empty matches any shape
    std::optional<std::size_t> elements; // exact element count, when the runner indexes blindly
};

struct ModelContract {
    TensorContract input;
    std::vector<TensorContract> outputs; // the model may have more outputs; these are read
};

using DelegatePtr = std::unique_ptr<TfLiteDelegate, void (*)(TfLiteDelegate *)>;

// XNNPACK, the runtime's optimised CPU kernels. The library exports the delegate but ships no
// header for it, so only the two calls that need no knowledge of its options struct are declared:
// creation with no options (the library then takes its defaults, among them no thread pool of
// its own, which suits models already run on worker threads) and deletion. tst_model_runtime
// holds the results with the delegate to those of the builtin kernels for every model.
DelegatePtr makeXnnpackDelegate();

struct InterpreterOptions {
    int threads = 1;
    // The delegate the interpreter runs with: XNNPACK's CPU kernels unless a caller asks for
    // another (Android's GPU delegate for the document model, which this desktop build of the
    // runtime does not ship). Empty: the builtin kernels.
    std::function<DelegatePtr()> makeDelegate = makeXnnpackDelegate;
};

// One loaded model with its interpreter and allocated tensors. Not thread-safe: one thread runs
// it at a time, which the owners guarantee by handing it to at most one request in flight.
class Interpreter {
public:
    // Throws InferenceError with a readable reason: missing or unreadable file, a file the runtime
    // refuses, a failed allocation or a broken contract.
    static std::shared_ptr<Interpreter> fromFile(const QString &path, const ModelContract &contract,
                                                 const InterpreterOptions &options = {});

    ~Interpreter();
    Interpreter(const Interpreter &) = delete;
    Interpreter &operator=(const Interpreter &) = delete;

    TensorShape inputShape() const;
    TensorShape outputShape(int index) const;
    int outputCount() const;

    // Copies one input of exactly the input tensor's element count, then runs the graph.
    void invoke(std::span<const float> input);
    // The input tensor itself, so a runner can write its values in place of a copy; it stays put,
    // as the tensors are allocated once.
    std::span<float> input();
    // Runs the graph on what the input tensor holds.
    void invoke();
    // Valid until the next invoke.
    std::span<const float> output(int index) const;

private:
    Interpreter() = default;
    void checkContract(const ModelContract &contract) const;
    [[noreturn]] void throwRuntimeError(const char *step);

    QByteArray m_modelData; // the runtime reads the model in place for its whole life
    TfLiteModel *m_model = nullptr;
    TfLiteInterpreterOptions *m_options = nullptr;
    std::optional<DelegatePtr> m_delegate;
    TfLiteInterpreter *m_interpreter = nullptr;
    std::string m_lastRuntimeMessage; // filled by the runtime's reporter on the running thread
};

} // namespace ekyc
