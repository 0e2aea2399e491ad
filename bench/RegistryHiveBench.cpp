#include "platform/RegistryHive.h"

#include <benchmark/benchmark.h>

#include <random>

namespace {

// A settings file of `keys` keys with two values each, in the shuffled order a hand-edited or
// merged file may have (a sorted file is the easy case).
QByteArray hiveText(int keys)
{
    std::vector<int> order(static_cast<size_t>(keys));
    for (int i = 0; i < keys; ++i)
        order[static_cast<size_t>(i)] = i;
    std::shuffle(order.begin(), order.end(), std::mt19937(42));
    QByteArray text = "REGEDIT4\r\n\r\n";
    for (int i : order) {
        text += "[HKEY_CURRENT_USER\\Software\\Group" + QByteArray::number(i % 97) + "\\Key" +
                QByteArray::number(i) + "]\r\n\"Name\"=\"value " + QByteArray::number(i) +
                "\"\r\n\"Count\"=dword:0000002a\r\n\r\n";
    }
    return text;
}

// Loading the hive must stay linear in the file's size (n log n): 30,000 keys load in about the
// time a start-up can spare, and ten times the keys take about ten times as long.
void BM_LoadHive(benchmark::State& state)
{
    const QByteArray text = hiveText(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        std::optional<platform::RegistryHive> hive =
            platform::RegistryHive::fromText(text, QStringLiteral("HKEY_CURRENT_USER"));
        benchmark::DoNotOptimize(hive);
        if (!hive)
            state.SkipWithError("the generated hive did not load");
    }
    state.SetComplexityN(state.range(0));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * text.size());
}
BENCHMARK(BM_LoadHive)->Arg(3000)->Arg(30000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();

void BM_WriteHive(benchmark::State& state)
{
    const std::optional<platform::RegistryHive> hive = platform::RegistryHive::fromText(
        hiveText(static_cast<int>(state.range(0))), QStringLiteral("HKEY_CURRENT_USER"));
    for (auto _ : state)
        benchmark::DoNotOptimize(hive->toText(QStringLiteral("HKEY_CURRENT_USER")));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_WriteHive)->Arg(3000)->Arg(30000)->Unit(benchmark::kMillisecond)->Complexity();

} // namespace
