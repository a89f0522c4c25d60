/*
 * Measures saving and loading a child's learning record as a compressed file in the temporary
 * home. Both benchmarks build the same kind of record from an item count, and each uses a file
 * name of its own, so neither depends on the other having run.
 */
#include "core/files/FileOperations.h"
#include "data/LearningRecords.h"
#include "data/ProtoSerializer.h"
#include "support/TemporaryHome.h"

#include <benchmark/benchmark.h>

namespace WendraGame {
namespace {

/// The learning record of a child who has met that many items, each with twenty distractors.
ProtoAnalysisData LearningRecord(int64_t items) {
    ProtoAnalysisData data;
    for (int item = 0; item < items; ++item) {
        const std::string name = "word" + std::to_string(item);
        data.itemKnowledge[name] = std::make_shared<ProtoItemKnowledge>(name);
        // The reference is to the pointer inside the map, so the loop below fills the stored
        // record. With 1000 items that makes 20,000 distractor entries.
        const auto& knowledge = data.itemDistractorKnowledge[name] =
            std::make_shared<ProtoItemDistractorKnowledge>(name);
        for (int other = 0; other < 20; ++other)
            knowledge->distractorData[std::to_string(other)] =
                std::make_shared<ProtoDistractorData>(ProtoDistractorData{1, other, item});
    }
    return data;
}

void SaveLearningRecord(benchmark::State& state) {
    // Built once outside the loop: serializing, compressing and writing are timed, making the
    // record is not.
    const ProtoAnalysisData data = LearningRecord(state.range());
    for (auto _ : state) {
        FileOperations::WriteBinaryFileAuto(ProtoSerializer::SerializeProtoObject(data),
                                            TemporaryHome::Path() / "saved", FileFlags::Compression);
    }
}
BENCHMARK(SaveLearningRecord)->Arg(1000)->Unit(benchmark::kMillisecond);

void LoadLearningRecord(benchmark::State& state) {
    const auto file = TemporaryHome::Path() / "loaded";
    // The file is written before the timing, so each iteration only reads and deserializes it.
    FileOperations::WriteBinaryFileAuto(ProtoSerializer::SerializeProtoObject(LearningRecord(state.range())), file,
                                        FileFlags::Compression);
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            ProtoSerializer::DeserializeProtoObject<ProtoAnalysisData>(FileOperations::ReadBinaryFileBytesAuto(file)));
    }
}
BENCHMARK(LoadLearningRecord)->Arg(1000)->Unit(benchmark::kMillisecond);

}
}
