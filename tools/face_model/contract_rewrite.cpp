#include "contract_rewrite.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <stdexcept>

namespace ekyc {

namespace fms = face_model_schema;

namespace contract_rewrite {

namespace {

constexpr int scale = contractInputSize / networkInputSize;

std::uint32_t opcodeIndex(fms::ModelT &model, fms::BuiltinOperator op)
{
    const auto matches = [op](const std::unique_ptr<fms::OperatorCodeT> &code) {
        return std::max<int>(code->deprecated_builtin_code, code->builtin_code) == op && code->custom_code.empty();
    };
    const auto found = std::find_if(model.operator_codes.begin(), model.operator_codes.end(), matches);
    if (found != model.operator_codes.end())
        return std::uint32_t(found - model.operator_codes.begin());
    auto code = std::make_unique<fms::OperatorCodeT>();
    code->deprecated_builtin_code = std::int8_t(op); // both operators added here have one-byte codes
    code->builtin_code = op;
    model.operator_codes.push_back(std::move(code));
    return std::uint32_t(model.operator_codes.size() - 1);
}

std::int32_t addTensor(fms::SubGraphT &graph, std::vector<std::int32_t> shape, std::string name,
                       std::uint32_t buffer = 0)
{
    auto tensor = std::make_unique<fms::TensorT>();
    tensor->shape = std::move(shape);
    tensor->type = fms::TensorType_FLOAT32;
    tensor->name = std::move(name);
    tensor->buffer = buffer;
    graph.tensors.push_back(std::move(tensor));
    return std::int32_t(graph.tensors.size() - 1);
}

std::uint32_t addConstant(fms::ModelT &model, float value)
{
    auto buffer = std::make_unique<fms::BufferT>();
    buffer->data.resize(sizeof value);
    std::memcpy(buffer->data.data(), &value, sizeof value);
    model.buffers.push_back(std::move(buffer));
    return std::uint32_t(model.buffers.size() - 1);
}

std::unique_ptr<fms::OperatorT> makeOperator(std::uint32_t opcode, std::vector<std::int32_t> inputs,
                                             std::vector<std::int32_t> outputs)
{
    auto op = std::make_unique<fms::OperatorT>();
    op->opcode_index = opcode;
    op->inputs = std::move(inputs);
    op->outputs = std::move(outputs);
    return op;
}

fms::TensorT &checkedTensor(fms::SubGraphT &graph, std::int32_t index, const std::vector<std::int32_t> &shape,
                            const char *what)
{
    if (index < 0 || std::size_t(index) >= graph.tensors.size())
        throw std::runtime_error(std::string("the model's ") + what + " is no tensor");
    fms::TensorT &tensor = *graph.tensors[std::size_t(index)];
    if (tensor.shape != shape || tensor.type != fms::TensorType_FLOAT32 || tensor.quantization)
        throw std::runtime_error(std::string("the model's ") + what + " is not the short-range detector's");
    return tensor;
}

} // namespace

void apply(fms::ModelT &model)
{
    if (model.subgraphs.size() != 1)
        throw std::runtime_error("the model has more than one graph");
    fms::SubGraphT &graph = *model.subgraphs.front();
    if (graph.inputs.size() != 1 || graph.outputs.size() != 2)
        throw std::runtime_error("the model has not one input and two outputs");
    const std::int32_t networkInput = graph.inputs[0];
    const std::int32_t regressors = graph.outputs[0];
    const std::int32_t scores = graph.outputs[1];
    fms::TensorT &input = checkedTensor(graph, networkInput, {1, networkInputSize, networkInputSize, 3}, "input");
    checkedTensor(graph, regressors, {1, anchorCount, regressorValues}, "first output (regressors)");
    checkedTensor(graph, scores, {1, anchorCount, 1}, "second output (scores)");
    if (model.buffers.empty() || !model.buffers.front()->data.empty())
        throw std::runtime_error("the model's first buffer is not the empty one");

    // The names the outside sees move to the new input and output; the network's own keep theirs with a suffix.
    const std::string inputName = input.name;
    const std::string regressorsName = graph.tensors[std::size_t(regressors)]->name;
    input.name += "_128";
    graph.tensors[std::size_t(regressors)]->name += "_128";

    const std::int32_t contractInput =
        addTensor(graph, {1, contractInputSize, contractInputSize, 3}, inputName.empty() ? "input" : inputName);
    auto pool = makeOperator(opcodeIndex(model, fms::BuiltinOperator_AVERAGE_POOL_2D), {contractInput}, {networkInput});
    fms::Pool2DOptionsT poolOptions;
    poolOptions.padding = fms::Padding_VALID;
    poolOptions.stride_w = poolOptions.stride_h = scale;
    poolOptions.filter_width = poolOptions.filter_height = scale;
    pool->builtin_options.Set(poolOptions);
    graph.operators.insert(graph.operators.begin(), std::move(pool));

    const std::int32_t factor = addTensor(graph, {1}, "regressor_scale", addConstant(model, float(scale)));
    const std::int32_t scaled =
        addTensor(graph, {1, anchorCount, regressorValues}, regressorsName.empty() ? "regressors" : regressorsName);
    auto mul = makeOperator(opcodeIndex(model, fms::BuiltinOperator_MUL), {regressors, factor}, {scaled});
    mul->builtin_options.Set(fms::MulOptionsT{});
    graph.operators.push_back(std::move(mul));

    graph.inputs = {contractInput};
    graph.outputs = {scaled, scores};
    model.description += " (input 256 x 256 average-pooled to 128 x 128, regressors in 256-pixel units)";
}

} // namespace contract_rewrite

} // namespace ekyc
