#include "known_fields.h"

#include <flatbuffers/flatbuffers.h>

namespace ekyc {

namespace fms = face_model_schema;

namespace {

// A table's vtable lists one offset per field slot up to the last one its writer set; slots past the ones the
// subset declares must all be absent. Generated tables derive from flatbuffers::Table privately, hence the cast.
bool onlyDeclaredSlots(const void *generatedTable, flatbuffers::voffset_t end)
{
    if (generatedTable == nullptr)
        return true;
    const auto *vtable = reinterpret_cast<const flatbuffers::Table *>(generatedTable)->GetVTable();
    const auto size = flatbuffers::ReadScalar<flatbuffers::voffset_t>(vtable);
    for (flatbuffers::voffset_t slot = end; slot + sizeof(flatbuffers::voffset_t) <= size;
         slot += sizeof(flatbuffers::voffset_t)) {
        if (flatbuffers::ReadScalar<flatbuffers::voffset_t>(vtable + slot) != 0)
            return false;
    }
    return true;
}

constexpr flatbuffers::voffset_t after(flatbuffers::voffset_t lastSlot)
{
    return lastSlot + sizeof(flatbuffers::voffset_t);
}

// The end of the declared slots of the options table a union member names; 0 for a member the subset lacks.
flatbuffers::voffset_t optionsEnd(fms::BuiltinOptions type)
{
    switch (type) {
    case fms::BuiltinOptions_Conv2DOptions:
        return after(fms::Conv2DOptions::VT_DILATION_H_FACTOR);
    case fms::BuiltinOptions_DepthwiseConv2DOptions:
        return after(fms::DepthwiseConv2DOptions::VT_DILATION_H_FACTOR);
    case fms::BuiltinOptions_Pool2DOptions:
        return after(fms::Pool2DOptions::VT_FUSED_ACTIVATION_FUNCTION);
    case fms::BuiltinOptions_ConcatenationOptions:
        return after(fms::ConcatenationOptions::VT_FUSED_ACTIVATION_FUNCTION);
    case fms::BuiltinOptions_AddOptions:
        return after(fms::AddOptions::VT_FUSED_ACTIVATION_FUNCTION);
    case fms::BuiltinOptions_ReshapeOptions:
        return after(fms::ReshapeOptions::VT_NEW_SHAPE);
    case fms::BuiltinOptions_MulOptions:
        return after(fms::MulOptions::VT_FUSED_ACTIVATION_FUNCTION);
    case fms::BuiltinOptions_PadOptions:
    case fms::BuiltinOptions_DequantizeOptions:
        return 4; // no fields: the vtable's own two sizes
    case fms::BuiltinOptions_NONE:
        break;
    }
    return 0;
}

std::string operatorContent(const fms::Operator &op)
{
    if (!onlyDeclaredSlots(&op, after(fms::Operator::VT_INTERMEDIATES)))
        return "an operator field";
    const fms::BuiltinOptions type = op.builtin_options_type();
    if (type == fms::BuiltinOptions_NONE)
        return {};
    const flatbuffers::voffset_t end = optionsEnd(type);
    if (end == 0)
        return "operator options of union member " + std::to_string(int(type));
    if (!onlyDeclaredSlots(op.builtin_options(), end))
        return std::string("a field of ") + fms::EnumNameBuiltinOptions(type);
    return {};
}

} // namespace

std::string unknownContent(const fms::Model &model)
{
    if (!onlyDeclaredSlots(&model, after(fms::Model::VT_METADATA)))
        return "a model field";
    if (model.operator_codes()) {
        for (const fms::OperatorCode *code : *model.operator_codes()) {
            if (!onlyDeclaredSlots(code, after(fms::OperatorCode::VT_BUILTIN_CODE)))
                return "an operator code field";
        }
    }
    if (model.buffers()) {
        for (const fms::Buffer *buffer : *model.buffers()) {
            if (!onlyDeclaredSlots(buffer, after(fms::Buffer::VT_DATA)))
                return "a buffer field (data kept outside the flatbuffer)";
        }
    }
    if (model.metadata()) {
        for (const fms::Metadata *entry : *model.metadata()) {
            if (!onlyDeclaredSlots(entry, after(fms::Metadata::VT_BUFFER)))
                return "a metadata field";
        }
    }
    if (!model.subgraphs())
        return {};
    for (const fms::SubGraph *graph : *model.subgraphs()) {
        if (!onlyDeclaredSlots(graph, after(fms::SubGraph::VT_NAME)))
            return "a subgraph field";
        if (graph->tensors()) {
            for (const fms::Tensor *tensor : *graph->tensors()) {
                if (!onlyDeclaredSlots(tensor, after(fms::Tensor::VT_IS_VARIABLE)))
                    return "a tensor field (sparsity or a shape signature)";
                if (!onlyDeclaredSlots(tensor->quantization(),
                                       after(fms::QuantizationParameters::VT_QUANTIZED_DIMENSION)))
                    return "a quantization field";
            }
        }
        if (graph->operators()) {
            for (const fms::Operator *op : *graph->operators()) {
                if (std::string found = operatorContent(*op); !found.empty())
                    return found;
            }
        }
    }
    return {};
}

} // namespace ekyc
