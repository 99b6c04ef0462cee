// ekyc-face-model MEDIAPIPE_MODEL OUTPUT: writes the module's face detector model, made from MediaPipe's
// short-range face detector by contract_rewrite, at build time.
#include "contract_rewrite.h"
#include "known_fields.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <stdexcept>
#include <vector>

namespace ekyc {

namespace {

std::vector<std::uint8_t> readFile(const std::filesystem::path &path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path.string());
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFile(const std::filesystem::path &path, const flatbuffers::FlatBufferBuilder &builder)
{
    if (path.has_parent_path())
        std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char *>(builder.GetBufferPointer()), std::streamsize(builder.GetSize()));
    if (!out.flush())
        throw std::runtime_error("cannot write " + path.string());
}

} // namespace

} // namespace ekyc

using namespace ekyc;

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::cerr << "usage: ekyc-face-model MEDIAPIPE_MODEL OUTPUT\n";
        return 2;
    }
    try {
        const std::vector<std::uint8_t> bytes = readFile(argv[1]);
        flatbuffers::Verifier verifier(bytes.data(), bytes.size());
        if (!face_model_schema::VerifyModelBuffer(verifier))
            throw std::runtime_error("not a TensorFlow Lite model");
        const face_model_schema::Model &source = *face_model_schema::GetModel(bytes.data());
        if (const std::string unknown = unknownContent(source); !unknown.empty())
            throw std::runtime_error("the model sets " + unknown + ", which this rewriter does not know");
        const std::unique_ptr<face_model_schema::ModelT> model(source.UnPack());
        contract_rewrite::apply(*model);
        flatbuffers::FlatBufferBuilder builder;
        face_model_schema::FinishModelBuffer(builder, face_model_schema::Model::Pack(builder, model.get()));
        writeFile(argv[2], builder);
    } catch (const std::exception &error) {
        std::cerr << "ekyc-face-model: " << argv[1] << ": " << error.what() << '\n';
        return 1;
    }
    return 0;
}
