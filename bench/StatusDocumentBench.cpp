// Reading a status document: every status read parses the cache file again, and a server decides
// what it holds. The time must grow with the size of the text only, whatever its shape: a
// document of the default's shape, and one of the same size made of many small objects (which
// the parser's callback once made quadratic) and refused.

#include <benchmark/benchmark.h>

#include <string>

#include "remote/RequestDataManager.h"

namespace {

// A document of about `bytes` bytes whose "trap_a" holds empty objects: refused for its rows.
std::string ManySmallObjects(std::size_t bytes) {
    std::string text = R"({"status": {}, "trap_a": [{})";
    while (text.size() + 4 < bytes) text += ",{}";
    return text + "]}";
}

void BM_ReadDocumentManySmallObjects(benchmark::State& state) {
    const std::string text = ManySmallObjects(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(RequestDataManager::ReadDocument(text));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ReadDocumentManySmallObjects)->Arg(16 << 10)->Arg(64 << 10)->Arg(256 << 10);

void BM_ReadDocumentOfTheDefaultShape(benchmark::State& state) {
    std::string text = R"({"status": {"review_url": "", "trap_timing": 3, "admob_ratio": 1},
                           "trap_a": [)";
    for (std::size_t row = 0; row < RequestDataManager::kMaxTrapRows; ++row)
        text += std::string(row == 0 ? "" : ",") + R"({"avarage": 4000, "appear": 3.0})";
    text += "]}";
    for (auto _ : state) benchmark::DoNotOptimize(RequestDataManager::ReadDocument(text));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ReadDocumentOfTheDefaultShape);

}  // namespace
