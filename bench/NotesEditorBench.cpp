// The notes editor on a large archive (10,000 notes in 18 categories): the list order of one
// category, choosing a category and one scroll step with the window shown and painted, and the
// same scroll step in a plain list view as the floor.

#include "BenchApplication.h"
#include "TestServices.h"

#include "engine/TimeRoutines.h"
#include "notes/NotesEditing.h"
#include "notes/NotesModule.h"
#include "notes/gui/NotesEditorHost.h"
#include "notes/gui/frmNotesEditor.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QListView>
#include <QScrollBar>
#include <QStringListModel>

#include <memory>

namespace {

constexpr int kNotes = 10000;
constexpr int kCategories = 18;

class QuietHost : public NotesEditorHost
{
public:
    void updateHelpTopic(const QString&) override {}
    void showHelpPage(const QString&) override {}
};

// kNotes notes spread over kCategories categories, created over about eight years with several
// notes on many days.
void fillNotes()
{
    NotesModule::resetNotesGlobals();
    for (int c = 0; c < kCategories; ++c)
        NotesModule::archive().NoteCategories[size_t(c)] = QStringLiteral("Category %1").arg(c + 1);
    NotesModule::archive().Notes.assign(kNotes + 50, NoteRecord{});
    for (int i = 0; i < kNotes; ++i) {
        NoteRecord& n = NotesModule::archive().Notes[size_t(i)];
        n.InUse = -1;
        n.NoteCategory = quint8(i % kCategories);
        n.CreatedDay = 8000 + (i * 7919) % 3000;
        n.ModifiedDay = n.CreatedDay;
        n.ModifiedMinutes = 600;
        n.NoteTitle = QStringLiteral("Note number %1").arg(i);
        n.NoteText = QStringLiteral("The text of note %1").arg(i);
    }
}

void BM_NotesOrder(benchmark::State& state)
{
    fillNotes();
    int category = 0;
    for (auto _ : state) {
        std::vector<qint32> order = NotesEditing::sortedSlots(NotesModule::archive().Notes, category);
        benchmark::DoNotOptimize(order.data());
        category = (category + 1) % kCategories;
    }
}
BENCHMARK(BM_NotesOrder)->Unit(benchmark::kMicrosecond);

// The same notes all in one category.
void BM_NotesOrderOneCategory(benchmark::State& state)
{
    fillNotes();
    for (NoteRecord& n : NotesModule::archive().Notes)
        n.NoteCategory = 0;
    for (auto _ : state) {
        std::vector<qint32> order = NotesEditing::sortedSlots(NotesModule::archive().Notes, 0);
        benchmark::DoNotOptimize(order.data());
    }
}
BENCHMARK(BM_NotesOrderOneCategory)->Unit(benchmark::kMicrosecond);

// The editor shown with every category's list built once, so the rows exist.
struct ShownEditor
{
    testsupport::TestServices services;
    QuietHost host;
    frmNotesEditor* editor = nullptr;

    ShownEditor()
    {
        bench::ensureApplication();
        TimeRoutines::InitTimeRoutines();
        fillNotes();
        editor = frmNotesEditor::Show(host);
        for (int c = 0; c < kCategories; ++c)
            editor->selectCategory(c);
        settle();
    }
    ~ShownEditor()
    {
        frmNotesEditor::Unload();
        NotesModule::resetNotesGlobals();
        TimeRoutines::resetTimeRoutines();
    }
    // Paints what the step changed.
    static void settle() { QApplication::processEvents(); }
};

void BM_NotesChooseCategory(benchmark::State& state)
{
    ShownEditor shown;
    int category = 0;
    for (auto _ : state) {
        shown.editor->selectCategory(category);
        ShownEditor::settle();
        category = (category + 1) % kCategories;
    }
}
BENCHMARK(BM_NotesChooseCategory)->Unit(benchmark::kMicrosecond);

// Moves `bar` a row at a time, down to its end and back up, painting after each step.
void scrollSteps(benchmark::State& state, QScrollBar* bar)
{
    int step = 1;
    for (auto _ : state) {
        if (bar->value() + step > bar->maximum() || bar->value() + step < 0)
            step = -step;
        bar->setValue(bar->value() + step);
        QApplication::processEvents();
    }
}

void BM_NotesScrollStep(benchmark::State& state)
{
    ShownEditor shown;
    shown.editor->selectCategory(0);
    ShownEditor::settle();
    scrollSteps(state, shown.editor->VScroll1);
}
BENCHMARK(BM_NotesScrollStep)->Unit(benchmark::kMicrosecond);

// The floor: a plain list view of one category's titles, 18 rows high, scrolled a row at a time.
void BM_FloorListViewScrollStep(benchmark::State& state)
{
    bench::ensureApplication();
    QStringList titles;
    for (int i = 0; i < kNotes / kCategories; ++i)
        titles.append(QStringLiteral("Note number %1").arg(i));
    QStringListModel model(titles);
    QListView view;
    view.setModel(&model);
    view.setUniformItemSizes(true);
    view.resize(450, 18 * 19 + 4);
    view.show();
    QApplication::processEvents();
    scrollSteps(state, view.verticalScrollBar());
}
BENCHMARK(BM_FloorListViewScrollStep)->Unit(benchmark::kMicrosecond);

} // namespace
