// What reading an answer's body costs with the nesting bound, beside nlohmann's plain parse for
// scale, and what taking it into its model and writing the model back cost, on the largest answer
// the module reads: the special-number search, ten lists of 200 numbers each.

#include "apis/models/json_codec.h"
#include "apis/models/response/search_special_account_response_model.h"

#include <benchmark/benchmark.h>

using namespace ekyc;

namespace {

QByteArray searchAnswer()
{
    wire::Json data = wire::Json::object();
    for (int length = 3; length <= 12; ++length) {
        wire::Json list = wire::Json::array();
        for (int i = 0; i < 200; ++i)
            list.push_back({{"account", std::to_string(1000000 + i)},
                            {"onlineFeeAmount", "1 000 000"},
                            {"offlineFeeAmount", "2 000 000"},
                            {"feeCurrency", "VND"},
                            {"vatAmount", 10.5},
                            {"vipCode", "V" + std::to_string(length)}});
        data["vip" + std::to_string(length)] = list;
    }
    return wire::encode({{"status", "SUCCESS"},
                         {"code", "LEAD-01"},
                         {"message", "Thành công"},
                         {"path", "/api/x"},
                         {"requestId", "r-1"},
                         {"data", data}});
}

void BM_ParseBounded(benchmark::State &state)
{
    const QByteArray answer = searchAnswer();
    for (auto _ : state)
        benchmark::DoNotOptimize(wire::parseObject(answer));
    state.SetBytesProcessed(state.iterations() * answer.size());
}
BENCHMARK(BM_ParseBounded);

void BM_ParsePlain(benchmark::State &state)
{
    const QByteArray answer = searchAnswer();
    for (auto _ : state)
        benchmark::DoNotOptimize(wire::Json::parse(answer.constBegin(), answer.constEnd()));
    state.SetBytesProcessed(state.iterations() * answer.size());
}
BENCHMARK(BM_ParsePlain);

void BM_DecodeModel(benchmark::State &state)
{
    const wire::Json answer = wire::parseObject(searchAnswer());
    for (auto _ : state)
        benchmark::DoNotOptimize(SearchSpecialAccountResponseModel::fromJson(answer));
}
BENCHMARK(BM_DecodeModel);

void BM_EncodeModel(benchmark::State &state)
{
    const auto model = SearchSpecialAccountResponseModel::fromJson(wire::parseObject(searchAnswer()));
    for (auto _ : state)
        benchmark::DoNotOptimize(model.toJson());
}
BENCHMARK(BM_EncodeModel);

} // namespace
