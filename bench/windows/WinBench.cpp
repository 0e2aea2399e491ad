// The program's windows, shown and painted on the X server it runs on (bench/windows.sh starts a
// private one with a window manager), each answer timed from the input event to the picture on
// the server (see Picture.h) against a plain-Qt window doing the same in the same run
// (Floors.h). Prints one line per figure:
//
//   row <name> <program> <floor>      milliseconds (medians), or as the name says; "-" for none
//   note <text>                       what was measured, for the reader
//
//   tolvane_winbench [--repeat N] [--rest SECONDS] [--only NAME,NAME...]
//
// --only takes the groups links, menu, editor, editor100k, notes, wizard, menucpu.
//
// Pointer moves are real: the pointer is warped on the X server, which sends the motion events.
// Clicks, drags and keys go in through the windows' platform windows (QTest), so Qt hands them to
// the control under the point as it does the window system's. Openings are timed from the call
// the toolbar's button makes. The menu's CPU is this process's (getrusage, every thread) over
// --rest seconds with the pointer resting on a row; its wake-ups are the voluntary context
// switches of those seconds, each one a thread going back to sleep after a wake-up.

#include "BenchTable.h"
#include "Floors.h"
#include "Picture.h"
#include "QuietHosts.h"
#include "Reach.h"

#include "FakeAutostart.h"
#include "FakeDialogs.h"
#include "FakeLinksHost.h"
#include "FakeMenuTimers.h"
#include "FakeShell.h"
#include "FakeSound.h"
#include "FakeTray.h"
#include "MemoryRegistryStore.h"

#include "editing/EditorHost.h"
#include "editing/WizardHost.h"
#include "editing/gui/frmAddReminderWizard.h"
#include "editing/gui/frmReminderEdit.h"
#include "engine/RemindersModule.h"
#include "engine/TimeRoutines.h"
#include "links/LinksEditorModel.h"
#include "links/Module1_Links.h"
#include "links/Module1_LinksMenus.h"
#include "links/Module1_LinksTree.h"
#include "links/gui/LinksEditorHost.h"
#include "links/gui/LinksMenuV2.h"
#include "links/gui/frmLinksEdit.h"
#include "notes/NotesModule.h"
#include "notes/gui/NotesEditorHost.h"
#include "notes/gui/frmNotesEditor.h"
#include "platform/gui/RealServices.h"
#include "platform/gui/WindowSystem.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStringListModel>
#include <QStyleOptionSlider>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <cstdio>
#include <functional>
#include <memory>
#include <set>
#include <vector>

#include <sys/resource.h>

using namespace winbench;

namespace {

// ---- The program around the windows ------------------------------------------------------------

// The wall clock at 18 March 2026 10:30 when the run starts (the day the tables are made for),
// running on from there.
class RunningClock : public platform::Clock
{
public:
    RunningClock() { m_run.start(); }
    QDateTime now() const override { return m_start.addMSecs(m_run.elapsed()); }
    quint32 tickMs() const override { return static_cast<quint32>(m_run.elapsed()); }

private:
    QDateTime m_start{QDate(2026, 3, 18), QTime(10, 30)};
    QElapsedTimer m_run;
};

// The toolbar's side of the menus: its two timers never run out (the menu stays open), the menu
// windows' own timers are the program's real ones.
struct ToolbarTimers
{
    testsupport::FakeMenuTimers toolbarTimers;
};

class MenuHost : private ToolbarTimers, public testsupport::FakeLinksHost
{
public:
    MenuHost() : FakeLinksHost(toolbarTimers) {}
    MenuTimerSource& menuTimers() override { return m_timers; }

private:
    PlatformMenuTimerSource m_timers;
};

// The real desktop services (screens, pointer, event loop) with message boxes that answer at
// once, and nothing that plays, opens programs or writes the user's settings.
std::unique_ptr<platform::Services> benchServices()
{
    std::unique_ptr<platform::Services> s = platform::makeRealServices();
    s->clock = std::make_unique<RunningClock>();
    s->dialogs = std::make_unique<testsupport::FakeDialogs>();
    s->sound = std::make_unique<testsupport::FakeSound>();
    s->shell = std::make_unique<testsupport::FakeShell>();
    s->registry = std::make_unique<testsupport::MemoryRegistryStore>();
    s->autostart = std::make_unique<testsupport::FakeAutostart>();
    s->tray = std::make_unique<testsupport::FakeTray>();
    return s;
}

// ---- Output ------------------------------------------------------------------------------------

void row(const char* name, double program, double floor)
{
    if (floor < 0)
        std::printf("row %s %.3f -\n", name, program);
    else
        std::printf("row %s %.3f %.3f\n", name, program, floor);
    std::fflush(stdout);
}

void note(const QString& text)
{
    std::printf("note %s\n", text.toUtf8().constData());
    std::fflush(stdout);
}

void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// ---- Scroll bars -------------------------------------------------------------------------------

QRect scrollBarPart(QScrollBar* sb, QStyle::SubControl part)
{
    QStyleOptionSlider opt;
    opt.initFrom(sb);
    opt.subControls = QStyle::SC_All;
    opt.activeSubControls = QStyle::SC_None;
    opt.orientation = sb->orientation();
    if (sb->orientation() == Qt::Horizontal)
        opt.state |= QStyle::State_Horizontal;
    opt.minimum = sb->minimum();
    opt.maximum = sb->maximum();
    opt.sliderPosition = sb->sliderPosition();
    opt.sliderValue = sb->value();
    opt.singleStep = sb->singleStep();
    opt.pageStep = sb->pageStep();
    opt.upsideDown = sb->invertedAppearance();
    return sb->style()->subControlRect(QStyle::CC_ScrollBar, &opt, part, sb);
}

struct DragFigures
{
    double perMove = 0;
    double worstMove = 0;
    int moves = 0;
    long addedKb = 0;         // after the whole drag, against before it
    long addedLastHalfKb = 0; // over the second half of the moves
};

// Drags the handle of `sb` (in `window`) from the top of its groove to the bottom in `stepPx`
// pixel moves, timing each move to the picture; resident memory before, halfway and after.
DragFigures dragThrough(PictureWatch& watch, QWidget* window, QScrollBar* sb, int stepPx)
{
    sb->setValue(sb->minimum());
    watch.waitForPicture(window);
    const QRect handle = scrollBarPart(sb, QStyle::SC_ScrollBarSlider);
    const QRect groove = scrollBarPart(sb, QStyle::SC_ScrollBarGroove);
    const QPoint start = inWindow(sb, handle.center());
    const int travel = groove.bottom() - handle.bottom() + 2;
    warpPointer(window->mapToGlobal(start));
    watch.waitForPicture(window);
    DragFigures f;
    const long before = residentKb();
    press(window, start);
    watch.waitForPicture(window);
    std::vector<double> times;
    long half = before;
    const int moves = std::max(1, travel / stepPx);
    for (int i = 1; i <= moves && sb->value() < sb->maximum(); ++i) {
        const QPoint at = start + QPoint(0, std::min(travel, i * stepPx));
        times.push_back(watch.time(window, [&] { moveWithButton(window, at); }));
        if (i == moves / 2)
            half = residentKb();
    }
    release(window, start + QPoint(0, travel));
    watch.waitForPicture(window);
    const long after = residentKb();
    f.perMove = median(times);
    f.worstMove = times.empty() ? 0 : *std::max_element(times.begin(), times.end());
    f.moves = int(times.size());
    f.addedKb = after - before;
    f.addedLastHalfKb = after - half;
    return f;
}

// ---- The rows ----------------------------------------------------------------------------------

struct Options
{
    int repeat = 15;
    int opens = 5;
    int restSeconds = 10;
    std::set<QString> only;
    bool wants(const char* group) const { return only.empty() || only.contains(QString::fromLatin1(group)); }
};

// Links editor with the list of 5,011 entries: a letter typed into the name box, a click that
// selects a row, the undo button, and the pointer moved onto another row of the outline.
void linksEditorRows(PictureWatch& watch, const Options& o)
{
    bench::fillLinks();
    resetLinksEditor();
    bench::QuietLinksEditorHost host;
    frmLinksEdit* w = frmLinksEdit::showEditor(host);
    watch.waitForPicture(w);
    PictureWatch::runFor(300);
    const std::vector<QPoint> rows = reach::linkRowsInView(*w);
    note(QStringLiteral("links editor: %1 link rows in view, window %2x%3")
             .arg(rows.size())
             .arg(w->width())
             .arg(w->height()));
    std::vector<double> hover, select, type, undo;
    for (int i = 0; i < o.repeat && !rows.empty(); ++i) {
        const QPoint at = rows[size_t((i * 3) % rows.size())];
        hover.push_back(watch.time(w, [&] { warpPointer(w->mapToGlobal(at)); }));
        select.push_back(watch.time(w, [&] { click(w, at); }));
        type.push_back(watch.time(w, [&] { QTest::keyClick(reach::linksNameBox(*w), Qt::Key_X); }));
        const QPoint undoAt = reach::linksUndoButton(*w);
        warpPointer(w->mapToGlobal(undoAt));
        watch.waitForPicture(w);
        undo.push_back(watch.time(w, [&] { click(w, undoAt); }));
    }
    note(QStringLiteral("links editor: row %1 selected after the last click, showing \"%2\"")
             .arg(w->selectedRow())
             .arg(w->selectedRow() >= 0 ? w->rowCaption(w->selectedRow()) : QString()));
    const QSize size = w->size();
    frmLinksEdit::Unload();
    flushDeletes();

    TreeFloor floor(5011, size);
    floor.show();
    watch.waitForPicture(&floor);
    std::vector<QPoint> items;
    for (QTreeWidgetItem* item = floor.tree->topLevelItem(0); item; item = floor.tree->itemBelow(item)) {
        const QRect r = floor.tree->visualItemRect(item);
        if (r.bottom() > floor.tree->viewport()->height())
            break;
        if (item->childCount() == 0)
            items.push_back(inWindow(floor.tree->viewport(), r.center()));
    }
    std::vector<double> fHover, fSelect, fType, fUndo;
    for (int i = 0; i < o.repeat && !items.empty(); ++i) {
        const QPoint at = items[size_t((i * 3) % items.size())];
        fHover.push_back(watch.time(&floor, [&] { warpPointer(floor.mapToGlobal(at)); }));
        fSelect.push_back(watch.time(&floor, [&] { click(&floor, at); }));
        fType.push_back(watch.time(&floor, [&] { QTest::keyClick(floor.name, Qt::Key_X); }));
        const QPoint undoAt = inWindow(floor.undo, floor.undo->rect().center());
        warpPointer(floor.mapToGlobal(undoAt));
        watch.waitForPicture(&floor);
        fUndo.push_back(watch.time(&floor, [&] { click(&floor, undoAt); }));
    }
    row("links.type", median(type), median(fType));
    row("links.select", median(select), median(fSelect));
    row("links.undo", median(undo), median(fUndo));
    row("links.hover", median(hover), median(fHover));
}

// Fills the link list with `count` links and no category.
void fillFlatLinks(int count)
{
    Module1::resetLinkGlobals();
    Module1::Global_LinkArray().assign(static_cast<size_t>(count + 1), LinkRecord{});
    for (int i = 0; i < count; ++i) {
        LinkRecord& r = Module1::Global_LinkArray()[size_t(i)];
        r.URL = QStringLiteral("2https://www.example.com/page-%1.html").arg(i);
        r.LinkName = QStringLiteral("Example page number %1").arg(i);
        r.Description = QStringLiteral("A page of the example site, number %1").arg(i);
    }
    Module1::Build_SystemLinks();
    Module1::Build_LinksTree();
}

// CPU of this process, in ns, and its voluntary context switches (each one a sleep after a
// wake-up of one of its threads).
std::pair<double, long> cpuAndWakeups()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    const double ns = (double(u.ru_utime.tv_sec) + double(u.ru_stime.tv_sec)) * 1e9 +
                      (double(u.ru_utime.tv_usec) + double(u.ru_stime.tv_usec)) * 1e3;
    return {ns, u.ru_nvcsw};
}

// Rests `seconds` with the event loop running: "% of a core" and "wake-ups a second".
std::pair<double, double> rest(int seconds)
{
    const auto [c0, w0] = cpuAndWakeups();
    QElapsedTimer t;
    t.start();
    QEventLoop loop;
    QTimer::singleShot(seconds * 1000, &loop, &QEventLoop::quit);
    loop.exec();
    const auto [c1, w1] = cpuAndWakeups();
    const double ns = double(t.nsecsElapsed());
    return {(c1 - c0) * 100 / ns, double(w1 - w0) * 1e9 / ns};
}

// The top menu with 1,000 links: the pointer moved from one row to the next (the highlight bar
// follows), and the CPU while the pointer rests on a row.
void menuRows(PictureWatch& watch, const Options& o, bool highlight, bool cpu)
{
    fillFlatLinks(1000);
    Module1::resetLinksMenus();
    MenuHost host;
    auto* w = new LinksMenuV2(host);
    LinksMenuProtocol& m = w->protocol();
    Module1::Main_LinksMenu = &m;
    Module1::Register_LinksMenu(&m);
    m.setLeft(100);
    m.UseTransparencyOnThisForm = false;
    m.LoadLinksData(Module1::Links_Root, false);
    m.IsMainForm = true;
    m.setTop(0);
    m.ShowForm();
    watch.waitForPicture(w);
    const QRect screen = QGuiApplication::primaryScreen()->geometry().adjusted(0, 20, 0, -20);
    std::vector<int> inView;
    for (int r = 0; r < reach::menuRows(*w) && r < 1000; ++r)
        if (screen.contains(w->mapToGlobal(reach::menuRow(*w, r))))
            inView.push_back(r);
    note(QStringLiteral("menu: %1 rows, %2 in view, window %3x%4 at %5,%6")
             .arg(reach::menuRows(*w))
             .arg(inView.size())
             .arg(w->width())
             .arg(w->height())
             .arg(w->x())
             .arg(w->y()));
    const QSize size = w->size();
    const QPoint place = w->pos();
    std::vector<double> times;
    if (highlight && !inView.empty()) {
        warpPointer(w->mapToGlobal(reach::menuRow(*w, inView[0])));
        watch.waitForPicture(w);
        for (int i = 1; i <= o.repeat * 4; ++i) {
            const int r = inView[size_t(i % int(inView.size()))];
            times.push_back(watch.time(w, [&] { warpPointer(w->mapToGlobal(reach::menuRow(*w, r))); }));
        }
    }
    std::pair<double, double> busy{-1, -1};
    if (cpu && !inView.empty()) {
        warpPointer(w->mapToGlobal(reach::menuRow(*w, inView[inView.size() / 2])));
        watch.waitForPicture(w);
        PictureWatch::runFor(1000);
        busy = rest(o.restSeconds);
        note(QStringLiteral("menu: still shown after the rest: %1").arg(m.Visible() ? "yes" : "no"));
    }
    Module1::Unload_All_LinksMenus();
    flushDeletes();
    Module1::resetLinksMenus();

    MenuFloor floor(1000, MenuLayout::RowPitch, size);
    floor.move(place);
    floor.show();
    watch.waitForPicture(&floor);
    std::vector<double> fTimes;
    const auto floorRow = [&](int r) {
        return floor.mapToGlobal(QPoint(40, 17 + r * MenuLayout::RowPitch + MenuLayout::RowPitch / 2));
    };
    std::vector<int> floorInView;
    for (int r = 0; r < 1000; ++r)
        if (screen.contains(floorRow(r)))
            floorInView.push_back(r);
    if (highlight && !floorInView.empty()) {
        warpPointer(floorRow(floorInView[0]));
        watch.waitForPicture(&floor);
        for (int i = 1; i <= o.repeat * 4; ++i) {
            const int r = floorInView[size_t(i % int(floorInView.size()))];
            fTimes.push_back(watch.time(&floor, [&] { warpPointer(floorRow(r)); }));
        }
    }
    if (highlight)
        row("menu.row", median(times), median(fTimes));
    if (cpu && !floorInView.empty()) {
        warpPointer(floorRow(floorInView[floorInView.size() / 2]));
        watch.waitForPicture(&floor);
        PictureWatch::runFor(1000);
        const auto idle = rest(o.restSeconds);
        row("menu.cpu", busy.first, idle.first);
        row("menu.wakeups", busy.second, idle.second);
    }
    warpPointer(screen.bottomRight());
}

// The reminder table of `count` reminders of every date rule, its categories listed.
void makeReminders(int count)
{
    bench::fillTableOfEveryRule(count);
    RemindersModule::resetCategoryTable();
    RemindersModule::SyncCategoriesFromReminders();
}

// Milliseconds to the first picture and to the end of the work that follows it.
struct Opening
{
    double first = -1;
    double settled = -1;
};

Opening timeOpening(PictureWatch& watch, const std::function<void()>& open)
{
    Opening o;
    o.settled = watch.timeOpening(open);
    o.first = watch.firstPicture();
    return o;
}

// Opens the shared editor as the toolbar's button does.
Opening openEditor(PictureWatch& watch, EditorHost& host)
{
    const Opening o = timeOpening(watch, [&] { frmReminderEdit::Show(&host); });
    watch.waitForPicture(frmReminderEdit::instance());
    return o;
}

void closeEditor()
{
    frmReminderEdit::Unload();
    flushDeletes();
}

Opening openListFloor(PictureWatch& watch, std::unique_ptr<ListFloor>& floor, int count, QSize size)
{
    floor.reset();
    flushDeletes();
    const Opening o = timeOpening(watch, [&] {
        floor = std::make_unique<ListFloor>(count, size);
        floor->show();
    });
    watch.waitForPicture(floor.get());
    return o;
}

// The medians of a few openings.
struct Openings
{
    std::vector<double> first, settled;
    void add(const Opening& o)
    {
        first.push_back(o.first);
        settled.push_back(o.settled);
    }
};

void openingRows(const char* name, const char* settledName, const Openings& program, const Openings& floor)
{
    row(name, median(program.first), median(floor.first));
    row(settledName, median(program.settled), median(floor.settled));
}

// Opens and closes the editor `times` times and a list floor of `count` rows after each; the
// editor's size.
QSize editorOpenings(PictureWatch& watch, EditorHost& host, int count, int times, const char* name,
                     const char* settledName)
{
    Openings open, fOpen;
    QSize size;
    std::unique_ptr<ListFloor> floor;
    for (int i = 0; i < times; ++i) {
        open.add(openEditor(watch, host));
        size = frmReminderEdit::instance()->size();
        closeEditor();
        fOpen.add(openListFloor(watch, floor, count, size));
        floor.reset();
    }
    openingRows(name, settledName, open, fOpen);
    return size;
}

// The reminder editor on 10,000 reminders: the open, the filter to a category and back to
// "-- (All)", the scroll bar dragged through the whole list (time per move and memory).
void editorRows(PictureWatch& watch, const Options& o)
{
    makeReminders(10000);
    bench::QuietEditorHost host;
    const QSize size = editorOpenings(watch, host, 10000, o.opens, "edit10k.open", "edit10k.opensettled");
    std::unique_ptr<ListFloor> floor;

    openEditor(watch, host);
    frmReminderEdit* e = frmReminderEdit::instance();
    QComboBox* filter = reach::editorFilter(*e);
    const int all = filter->findText(QStringLiteral("-- (All)"));
    note(QStringLiteral("reminder editor: filter items %1 (\"-- (All)\" at %2), window %3x%4")
             .arg(filter->count())
             .arg(all)
             .arg(e->width())
             .arg(e->height()));
    std::vector<double> toCategory, toAll;
    QString category;
    for (int i = 0; i < o.repeat; ++i) {
        toCategory.push_back(watch.time(e, [&] { QTest::keyClick(filter, Qt::Key_End); }));
        category = filter->currentText();
        toAll.push_back(watch.time(e, [&] { QTest::keyClick(filter, Qt::Key_Home); }));
    }
    note(QStringLiteral("reminder editor: the filter went to \"%1\"").arg(category));
    note(QStringLiteral("reminder editor: filter back on \"%1\"").arg(filter->currentText()));
    const DragFigures drag = dragThrough(watch, e, reach::editorScrollBar(*e), 2);
    closeEditor();

    openListFloor(watch, floor, 10000, size);
    std::vector<double> fToCategory, fToAll;
    for (int i = 0; i < o.repeat; ++i) {
        fToCategory.push_back(watch.time(floor.get(), [&] { QTest::keyClick(floor->filter, Qt::Key_End); }));
        fToAll.push_back(watch.time(floor.get(), [&] { QTest::keyClick(floor->filter, Qt::Key_Home); }));
    }
    const DragFigures fDrag = dragThrough(watch, floor.get(), floor->list->verticalScrollBar(), 2);
    floor.reset();
    row("edit10k.filter", median(toCategory), median(fToCategory));
    row("edit10k.all", median(toAll), median(fToAll));
    row("edit10k.drag", drag.perMove, fDrag.perMove);
    row("edit10k.dragworst", drag.worstMove, fDrag.worstMove);
    row("edit10k.dragmoves", drag.moves, fDrag.moves);
    row("edit10k.mem", double(drag.addedKb) / 1024, double(fDrag.addedKb) / 1024);
    row("edit10k.memlasthalf", double(drag.addedLastHalfKb) / 1024, double(fDrag.addedLastHalfKb) / 1024);
}

// The reminder editor on 100,000 reminders: the open, and a click on the next card's title.
void editor100kRows(PictureWatch& watch, const Options& o)
{
    makeReminders(100000);
    bench::QuietEditorHost host;
    const QSize size = editorOpenings(watch, host, 100000, std::max(1, o.opens / 2), "edit100k.open",
                                      "edit100k.opensettled");
    std::unique_ptr<ListFloor> floor;

    openEditor(watch, host);
    frmReminderEdit* e = frmReminderEdit::instance();
    constexpr int kCardsUsed = 6;
    warpPointer(e->mapToGlobal(reach::editorCardTitle(*e, 0)));
    watch.waitForPicture(e);
    click(e, reach::editorCardTitle(*e, 0));
    watch.waitForPicture(e);
    std::vector<double> next;
    for (int i = 1; i <= o.repeat; ++i) {
        const QPoint at = reach::editorCardTitle(*e, i % kCardsUsed);
        warpPointer(e->mapToGlobal(at));
        watch.waitForPicture(e);
        next.push_back(watch.time(e, [&] { click(e, at); }));
    }
    note(QStringLiteral("reminder editor, 100,000: card %1 selected after the last click on card %2")
             .arg(reach::editorSelectedRow(*e))
             .arg(o.repeat % kCardsUsed));
    closeEditor();

    openListFloor(watch, floor, 100000, size);
    QListView* list = floor->list;
    const auto rowAt = [&](int r) {
        return inWindow(list->viewport(), list->visualRect(list->model()->index(r, 0)).center());
    };
    click(floor.get(), rowAt(0));
    watch.waitForPicture(floor.get());
    std::vector<double> fNext;
    for (int i = 1; i <= o.repeat; ++i) {
        const QPoint at = rowAt(i % kCardsUsed);
        warpPointer(floor->mapToGlobal(at));
        watch.waitForPicture(floor.get());
        fNext.push_back(watch.time(floor.get(), [&] { click(floor.get(), at); }));
    }
    floor.reset();
    row("edit100k.next", median(next), median(fNext));
}

// The notes editor on 10,000 notes in 18 categories: a click on another category, and one step
// of the note list's scroll bar (a click on its lower arrow).
void notesRows(PictureWatch& watch, const Options& o)
{
    bench::fillNotes(10000);
    bench::QuietNotesHost host;
    frmNotesEditor* n = frmNotesEditor::Show(host);
    watch.waitForPicture(n);
    PictureWatch::runFor(300);
    const int categories = reach::notesCategories(*n);
    note(QStringLiteral("notes editor: %1 category rows, window %2x%3")
             .arg(categories)
             .arg(n->width())
             .arg(n->height()));
    std::vector<double> choose, step;
    for (int i = 1; i <= o.repeat && categories > 1; ++i) {
        const QPoint at = reach::notesCategory(*n, i % std::min(categories, 18));
        warpPointer(n->mapToGlobal(at));
        watch.waitForPicture(n);
        choose.push_back(watch.time(n, [&] { click(n, at); }));
    }
    QScrollBar* sb = reach::notesScrollBar(*n);
    const QPoint down = inWindow(sb, scrollBarPart(sb, QStyle::SC_ScrollBarAddLine).center());
    warpPointer(n->mapToGlobal(down));
    watch.waitForPicture(n);
    for (int i = 0; i < o.repeat; ++i)
        step.push_back(watch.time(n, [&] { click(n, down); }));
    note(QStringLiteral("notes editor: scroll bar at %1 of %2 after the steps")
             .arg(sb->value())
             .arg(sb->maximum()));
    const QSize size = n->size();
    frmNotesEditor::Unload();
    flushDeletes();

    NotesFloor floor(10000, size);
    floor.show();
    watch.waitForPicture(&floor);
    std::vector<double> fChoose, fStep;
    for (int i = 1; i <= o.repeat; ++i) {
        QListView* c = floor.categories;
        const QPoint at = inWindow(c->viewport(), c->visualRect(c->model()->index(i % 18, 0)).center());
        warpPointer(floor.mapToGlobal(at));
        watch.waitForPicture(&floor);
        fChoose.push_back(watch.time(&floor, [&] { click(&floor, at); }));
    }
    QScrollBar* fsb = floor.notes->verticalScrollBar();
    const QPoint fDown = inWindow(fsb, scrollBarPart(fsb, QStyle::SC_ScrollBarAddLine).center());
    warpPointer(floor.mapToGlobal(fDown));
    watch.waitForPicture(&floor);
    for (int i = 0; i < o.repeat; ++i)
        fStep.push_back(watch.time(&floor, [&] { click(&floor, fDown); }));
    row("notes.category", median(choose), median(fChoose));
    row("notes.scroll", median(step), median(fStep));
}

// The add-reminder wizard opened as the toolbar's button opens it, on 10,000 reminders.
void wizardRows(PictureWatch& watch, const Options& o)
{
    makeReminders(10000);
    Openings open, fOpen;
    for (int i = 0; i < o.opens; ++i) {
        open.add(timeOpening(watch,
                             [] { frmAddReminderWizard::Show(std::make_shared<bench::QuietWizardHost>()); }));
        frmAddReminderWizard* w = frmAddReminderWizard::instance();
        watch.waitForPicture(w);
        const QSize size = w->size();
        frmAddReminderWizard::Unload();
        flushDeletes();
        std::unique_ptr<BareFloor> floor;
        fOpen.add(timeOpening(watch, [&] {
            floor = std::make_unique<BareFloor>(size);
            floor->show();
        }));
        watch.waitForPicture(floor.get());
    }
    openingRows("wizard.open", "wizard.opensettled", open, fOpen);
}

Options parse(const QStringList& args)
{
    Options o;
    for (qsizetype i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == QLatin1String("--repeat"))
            o.repeat = std::max(1, args[i + 1].toInt());
        else if (args[i] == QLatin1String("--rest"))
            o.restSeconds = std::max(1, args[i + 1].toInt());
        else if (args[i] == QLatin1String("--only"))
            for (const QString& g : args[i + 1].split(QLatin1Char(',')))
                o.only.insert(g);
    }
    return o;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tolvane"));
    platform::turnOffPixmapCache(); // as the program does
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        std::fprintf(stderr, "tolvane_winbench measures on an X server: run it with QT_QPA_PLATFORM=xcb\n");
        return 2;
    }
    const Options o = parse(QApplication::arguments());
    platform::ScopedServices services(benchServices());
    TimeRoutines::InitTimeRoutines();
    PictureWatch watch;
    const auto group = [&](const char* name, const std::function<void()>& rows) {
        const int timeouts = watch.timeouts();
        rows();
        if (watch.timeouts() > timeouts)
            note(QStringLiteral("%1: %2 inputs had not settled after five seconds")
                     .arg(QLatin1String(name))
                     .arg(watch.timeouts() - timeouts));
    };
    if (o.wants("links"))
        group("links", [&] { linksEditorRows(watch, o); });
    if (o.wants("menu") || o.wants("menucpu"))
        group("menu", [&] { menuRows(watch, o, o.wants("menu"), o.wants("menucpu")); });
    if (o.wants("editor"))
        group("editor", [&] { editorRows(watch, o); });
    if (o.wants("wizard"))
        group("wizard", [&] { wizardRows(watch, o); });
    if (o.wants("notes"))
        group("notes", [&] { notesRows(watch, o); });
    if (o.wants("editor100k"))
        group("editor100k", [&] { editor100kRows(watch, o); });
    RemindersModule::resetReminderTable();
    return 0;
}
