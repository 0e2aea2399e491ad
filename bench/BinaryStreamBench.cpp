/*
 * Measures writing one text many times into a byte array in memory and reading the whole run back,
 * without touching the disk.
 */
#include "platform/BinaryStream.h"

#include <QBuffer>

#include <benchmark/benchmark.h>

namespace {

// Writing and reading back a run of texts, the bulk of every data file.
void BM_TextRoundTrip(benchmark::State& state)
{
    const QString text = QStringLiteral("Call the dentist about the appointment on Friday");
    for (auto _ : state) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        platform::BinaryWriter w(buffer);
        for (int i = 0; i < state.range(0); ++i)
            w.text32(text);
        platform::BinaryReader r(bytes);
        QString out;
        // The condition does the reading; it ends with the data or at the first text that fails to
        // read.
        while (!r.atEnd() && r.text32(out)) {
        }
        benchmark::DoNotOptimize(out);
    }
    // A text counts once, though it is both written and read.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_TextRoundTrip)->Arg(1000)->Arg(10000);

} // namespace
