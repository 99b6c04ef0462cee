// Writes the stand-in models under the asset names of a model directory. The output depends only
// on this file and stand_in_design.h, so every build writes the same bytes.

#include "identity_checks/ai_service/models/model_schema_generated.h"
#include "identity_checks/ai_service/models/stand_in_design.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace ekyc {

namespace fb = ekyc_model_schema;

namespace {

constexpr std::uint32_t schemaVersion = 3;

class GraphWriter {
public:
    int activation(std::vector<int> shape, const char *name)
    {
        return addTensor(std::move(shape), fb::TensorType_FLOAT32, 0, name);
    }

    int constant(std::vector<int> shape, const std::vector<float> &values, const char *name)
    {
        return addTensor(std::move(shape), fb::TensorType_FLOAT32,
                         addBuffer(values.data(), values.size() * sizeof(float)), name);
    }

    int constant(std::vector<int> shape, const std::vector<std::int32_t> &values, const char *name)
    {
        return addTensor(std::move(shape), fb::TensorType_INT32,
                         addBuffer(values.data(), values.size() * sizeof(std::int32_t)), name);
    }

    void averagePool(int input, int output, int window)
    {
        addOperator(fb::BuiltinOperator_AVERAGE_POOL_2D, {input}, output, fb::BuiltinOptions_Pool2DOptions,
                    fb::CreatePool2DOptions(m_fbb, fb::Padding_VALID, window, window, window, window).Union());
    }

    void pointwiseConv(int input, int filter, int bias, int output)
    {
        addOperator(fb::BuiltinOperator_CONV_2D, {input, filter, bias}, output, fb::BuiltinOptions_Conv2DOptions,
                    fb::CreateConv2DOptions(m_fbb, fb::Padding_VALID, 1, 1).Union());
    }

    void dilatedConv(int input, int filter, int bias, int dilation, int output)
    {
        addOperator(
            fb::BuiltinOperator_CONV_2D, {input, filter, bias}, output, fb::BuiltinOptions_Conv2DOptions,
            fb::CreateConv2DOptions(m_fbb, fb::Padding_VALID, 1, 1, fb::ActivationFunctionType_NONE, dilation, dilation)
                .Union());
    }

    void reduceMax(int input, int axes, int output)
    {
        addOperator(fb::BuiltinOperator_REDUCE_MAX, {input, axes}, output, fb::BuiltinOptions_ReducerOptions,
                    fb::CreateReducerOptions(m_fbb, false).Union());
    }

    void reshape(int input, const std::vector<std::int32_t> &shape, int output)
    {
        const int shapeTensor = constant({static_cast<int>(shape.size())}, shape, "shape");
        addOperator(fb::BuiltinOperator_RESHAPE, {input, shapeTensor}, output, fb::BuiltinOptions_ReshapeOptions,
                    fb::CreateReshapeOptionsDirect(m_fbb, &shape).Union());
    }

    void concatenate(std::vector<int> inputs, int axis, int output)
    {
        addOperator(fb::BuiltinOperator_CONCATENATION, std::move(inputs), output,
                    fb::BuiltinOptions_ConcatenationOptions, fb::CreateConcatenationOptions(m_fbb, axis).Union());
    }

    std::vector<std::uint8_t> finish(int input, const std::vector<int> &outputs, const char *description)
    {
        const std::vector<int> inputs{input};
        const auto subgraph = fb::CreateSubGraphDirect(m_fbb, &m_tensors, &inputs, &outputs, &m_operators, "main");
        const std::vector<flatbuffers::Offset<fb::SubGraph>> subgraphs{subgraph};
        std::vector<flatbuffers::Offset<fb::Buffer>> buffers;
        for (const auto &data : m_buffers)
            buffers.push_back(fb::CreateBufferDirect(m_fbb, data.empty() ? nullptr : &data));
        m_fbb.Finish(fb::CreateModelDirect(m_fbb, schemaVersion, &m_codes, &subgraphs, description, &buffers),
                     fb::ModelIdentifier());
        return {m_fbb.GetBufferPointer(), m_fbb.GetBufferPointer() + m_fbb.GetSize()};
    }

private:
    int addBuffer(const void *data, std::size_t size)
    {
        std::vector<std::uint8_t> bytes(size);
        std::memcpy(bytes.data(), data, size);
        m_buffers.push_back(std::move(bytes));
        return static_cast<int>(m_buffers.size() - 1);
    }

    int addTensor(std::vector<int> shape, fb::TensorType type, int buffer, const char *name)
    {
        m_tensors.push_back(fb::CreateTensorDirect(m_fbb, &shape, type, static_cast<std::uint32_t>(buffer), name));
        return static_cast<int>(m_tensors.size() - 1);
    }

    std::uint32_t codeIndex(fb::BuiltinOperator op)
    {
        for (std::size_t i = 0; i < m_codeOps.size(); ++i)
            if (m_codeOps[i] == op)
                return static_cast<std::uint32_t>(i);
        // Readers take the larger of the old one-byte code and the new field, so both are written.
        m_codes.push_back(fb::CreateOperatorCode(m_fbb, static_cast<std::int8_t>(op), 0, 1, op));
        m_codeOps.push_back(op);
        return static_cast<std::uint32_t>(m_codes.size() - 1);
    }

    void addOperator(fb::BuiltinOperator op, std::vector<int> inputs, int output, fb::BuiltinOptions optionsType,
                     flatbuffers::Offset<void> options)
    {
        const std::vector<int> outputs{output};
        m_operators.push_back(fb::CreateOperatorDirect(m_fbb, codeIndex(op), &inputs, &outputs, optionsType, options));
    }

    flatbuffers::FlatBufferBuilder m_fbb{1024 * 64};
    std::vector<flatbuffers::Offset<fb::Tensor>> m_tensors;
    std::vector<flatbuffers::Offset<fb::Operator>> m_operators;
    std::vector<flatbuffers::Offset<fb::OperatorCode>> m_codes;
    std::vector<fb::BuiltinOperator> m_codeOps;
    std::vector<std::vector<std::uint8_t>> m_buffers{std::vector<std::uint8_t>{}}; // buffer 0 stays empty
};

// A dilated 3 x 3 convolution whose taps fall on the blocks' centres scores every code at every place (the
// distance to a code's colours is linear in the values, each channel of a pure primary being 0 or 255), a max
// over all places keeps each code's best, and the unmarked outcome's filter is zero.
std::vector<std::uint8_t> classifier(const stand_in_design::Classifier &design, const char *description)
{
    using namespace stand_in_design;
    GraphWriter graph;
    const int input = graph.activation({1, design.inputSize, design.inputSize, 3}, "image");
    const int spacing = design.inputSize / blocksAcrossPicture;
    const int places = design.inputSize - (markerSide - 1) * spacing;
    constexpr float scale = 1.0f / (markerBlocks * 255.0f);
    std::vector<float> weights;
    std::vector<float> bias;
    for (int i = 0; i < design.classes; ++i) {
        const MarkerCode code = markerCode(i);
        for (int block = 0; block < markerBlocks; ++block) {
            const Rgb ink = inkColour(code[std::size_t(block)]);
            for (int channel : {ink.red, ink.green, ink.blue})
                weights.push_back(i == design.unmarked ? 0.0f : (channel ? scale : -scale));
        }
        // Each block's distance is (255 - its ink's channel) + the other two channels.
        bias.push_back(i == design.unmarked ? 0.0f : markerMargin - markerBlocks * 255.0f * scale);
    }
    const int filter = graph.constant({design.classes, markerSide, markerSide, 3}, weights, "marker_codes");
    const int biasTensor = graph.constant({design.classes}, bias, "marker_margins");
    const int placeScores = graph.activation({1, places, places, design.classes}, "place_scores");
    graph.dilatedConv(input, filter, biasTensor, spacing, placeScores);
    const int axes = graph.constant({2}, std::vector<std::int32_t>{1, 2}, "places");
    const int scores = graph.activation({1, design.classes}, "scores");
    graph.reduceMax(placeScores, axes, scores);
    return graph.finish(input, {scores}, description);
}

// One anchor layer: the cell grid's scores and boxes, flattened in anchor order (row, column, anchor).
struct LayerOutputs {
    int boxes;
    int scores;
};

LayerOutputs anchorLayer(GraphWriter &graph, int input, int cellSize, int anchorsPerCell, float gain, float bias,
                         float boxSize)
{
    using namespace stand_in_design;
    const int cells = detectorInputSize / cellSize;
    const int anchors = cells * cells * anchorsPerCell;
    const int pooled = graph.activation({1, cells, cells, 3}, "cell_means");
    graph.averagePool(input, pooled, cellSize);

    const int scoreFilter = graph.constant(
        {anchorsPerCell, 1, 1, 3}, std::vector<float>(static_cast<std::size_t>(anchorsPerCell) * 3, gain / 3), "gain");
    const int scoreBias =
        graph.constant({anchorsPerCell}, std::vector<float>(static_cast<std::size_t>(anchorsPerCell), bias), "bias");
    const int cellScores = graph.activation({1, cells, cells, anchorsPerCell}, "cell_scores");
    graph.pointwiseConv(pooled, scoreFilter, scoreBias, cellScores);

    const float pixels = boxSize * detectorInputSize;
    std::vector<float> box{0, 0, pixels, pixels};
    for (const auto &point : keypoints) {
        box.push_back(point[0] * pixels);
        box.push_back(point[1] * pixels);
    }
    std::vector<float> boxBias;
    for (int a = 0; a < anchorsPerCell; ++a)
        boxBias.insert(boxBias.end(), box.begin(), box.end());
    const int channels = anchorsPerCell * 16;
    const int boxFilter =
        graph.constant({channels, 1, 1, 3}, std::vector<float>(static_cast<std::size_t>(channels) * 3, 0.0f), "zero");
    const int boxValues = graph.constant({channels}, boxBias, "box");
    const int cellBoxes = graph.activation({1, cells, cells, channels}, "cell_boxes");
    graph.pointwiseConv(pooled, boxFilter, boxValues, cellBoxes);

    const LayerOutputs outputs{graph.activation({1, anchors, 16}, "layer_boxes"),
                               graph.activation({1, anchors, 1}, "layer_scores")};
    graph.reshape(cellBoxes, {1, anchors, 16}, outputs.boxes);
    graph.reshape(cellScores, {1, anchors, 1}, outputs.scores);
    return outputs;
}

std::vector<std::uint8_t> detector()
{
    using namespace stand_in_design;
    GraphWriter graph;
    const int input = graph.activation({1, detectorInputSize, detectorInputSize, 3}, "image");
    const LayerOutputs fine = anchorLayer(graph, input, 16, 2, smallCellGain, smallCellBias, smallBoxSize);
    const LayerOutputs coarse = anchorLayer(graph, input, 32, 6, largeCellGain, largeCellBias, largeBoxSize);
    const int boxes = graph.activation({1, 896, 16}, "boxes");
    const int scores = graph.activation({1, 896, 1}, "scores");
    graph.concatenate({fine.boxes, coarse.boxes}, 1, boxes);
    graph.concatenate({fine.scores, coarse.scores}, 1, scores);
    return graph.finish(input, {boxes, scores}, "stand-in face detector: bright blobs on a dark ground");
}

bool write(const std::filesystem::path &path, const std::vector<std::uint8_t> &bytes)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return out.good();
}

} // namespace

} // namespace ekyc

using namespace ekyc;

int main(int argc, char **argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s CARD_MODEL FACE_LIVENESS_MODEL FACE_DETECTION_MODEL\n", argv[0]);
        return 2;
    }
    using namespace stand_in_design;
    const bool ok = write(argv[1], classifier(documentClassifier, "stand-in document classifier: code patches")) &&
                    write(argv[2], classifier(faceClassifier, "stand-in face liveness classifier: code patches")) &&
                    write(argv[3], detector());
    if (!ok)
        std::fprintf(stderr, "%s: cannot write the models\n", argv[0]);
    return ok ? 0 : 1;
}
