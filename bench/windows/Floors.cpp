/*
 * Builds plain Qt windows filled with generated rows, whose answers to input can be timed. Child
 * widgets sit at fixed positions worked out from the given size, with no layout, and they and
 * their models are parented to the window, which owns them. The list, notes and tree windows
 * answer through lambdas connected to their controls' signals. The menu window has no children: a
 * mouse move changes its highlighted row and queues repaints, which its paint handler serves from
 * the stored captions.
 */
#include "Floors.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QStringListModel>
#include <QTreeWidget>

namespace winbench {

namespace {

// Rows pick a name with i % 10, so at least ten entries must stay.
const char* const kCategories[] = {"Work",   "Home",   "Birthdays", "Health", "Finance",
                                   "Travel", "Family", "Garden",    "Car",    "Hobby"};

} // namespace

ListFloor::ListFloor(int rows, QSize size)
{
    setWindowTitle(QStringLiteral("List floor"));
    resize(size);
    filter = new QComboBox(this);
    filter->setGeometry(8, 4, 220, 21);
    filter->addItem(QStringLiteral("-- (All)"));
    for (const char* c : kCategories)
        filter->addItem(QString::fromLatin1(c));
    QStringList texts;
    texts.reserve(rows);
    for (int i = 0; i < rows; ++i)
        texts
            << QStringLiteral("%1: Reminder number %2 about something to do").arg(kCategories[i % 10]).arg(i);
    m_model = new QStringListModel(texts, this);
    m_proxy = new QSortFilterProxyModel(this);
    m_proxy->setSourceModel(m_model);
    list = new QListView(this);
    list->setUniformItemSizes(true);
    list->setModel(m_proxy);
    list->setGeometry(8, 30, size.width() - 16, size.height() - 38);
    // Entry 0 passes an empty string, which matches every row. For the others the colon ties the
    // match to the rows' prefix: "Home" filters on "Home:" and keeps rows 1, 11, 21 and so on.
    connect(filter, &QComboBox::activated, this, [this](int i) {
        m_proxy->setFilterFixedString(i == 0 ? QString() : filter->itemText(i) + QLatin1Char(':'));
    });
}

NotesFloor::NotesFloor(int rows, QSize size)
{
    setWindowTitle(QStringLiteral("Notes floor"));
    resize(size);
    // The 18 lists must exist before the loop indexes them. 10,000 notes give the first ten
    // categories 556 each and the other eight 555.
    m_byCategory.resize(18);
    for (int i = 0; i < rows; ++i)
        m_byCategory[size_t(i % 18)] << QStringLiteral("Note number %1 about a thing to remember").arg(i);
    QStringList names;
    for (int c = 0; c < 18; ++c)
        names << QStringLiteral("Category %1").arg(c + 1);
    categories = new QListView(this);
    categories->setModel(new QStringListModel(names, this));
    categories->setGeometry(8, 8, 160, size.height() - 16);
    m_notes = new QStringListModel(m_byCategory[0], this);
    notes = new QListView(this);
    notes->setUniformItemSizes(true);
    notes->setModel(m_notes);
    notes->setGeometry(176, 8, size.width() - 184, size.height() - 16);
    connect(categories, &QListView::clicked, this,
            [this](const QModelIndex& i) { m_notes->setStringList(m_byCategory[size_t(i.row())]); });
}

TreeFloor::TreeFloor(int entries, QSize size)
{
    setWindowTitle(QStringLiteral("Tree floor"));
    resize(size);
    tree = new QTreeWidget(this);
    tree->setHeaderHidden(true);
    tree->setUniformRowHeights(true);
    tree->setMouseTracking(true);
    tree->setGeometry(8, 8, size.width() * 6 / 10, size.height() - 16);
    const int headers = 10 * 11;
    // Of 5,011 entries, 110 are branches and 4,901 links; below 110 the tree still gets all its
    // branches, without links.
    const int links = std::max(0, entries - headers);
    int made = 0;
    for (int c = 0; c < 10; ++c) {
        auto* category = new QTreeWidgetItem(tree, {QStringLiteral("Category %1").arg(c + 1)});
        for (int s = 0; s < 10; ++s) {
            auto* sub =
                new QTreeWidgetItem(category, {QStringLiteral("Sub-category %1.%2").arg(c + 1).arg(s + 1)});
            const int group = c * 10 + s;
            // The remainder goes out one link each from the first group on: 4,901 links give group
            // 0 50 and the others 49.
            const int here = links / 100 + (group < links % 100 ? 1 : 0);
            for (int l = 0; l < here; ++l, ++made)
                new QTreeWidgetItem(sub, {QStringLiteral("Example page number %1").arg(made)});
        }
    }
    tree->expandAll();
    name = new QLineEdit(this);
    name->setGeometry(size.width() * 6 / 10 + 16, 8, size.width() * 4 / 10 - 24, 21);
    undo = new QPushButton(QStringLiteral("Undo"), this);
    undo->setGeometry(size.width() * 6 / 10 + 16, 40, 100, 24);
    // Keeps the name as it was on selection. setText() does not emit textEdited, so filling the
    // box does not write back to the item.
    connect(tree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        m_before = item ? item->text(0) : QString();
        name->setText(m_before);
    });
    connect(name, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (QTreeWidgetItem* item = tree->currentItem())
            item->setText(0, text);
    });
    // m_before stays unchanged while the user types, so one click takes back every letter typed
    // since the row was selected.
    connect(undo, &QPushButton::clicked, this, [this] {
        if (QTreeWidgetItem* item = tree->currentItem()) {
            item->setText(0, m_before);
            name->setText(m_before);
        }
    });
}

MenuFloor::MenuFloor(int rows, int pitch, QSize size)
    : QWidget(nullptr,
              Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus),
      m_pitch(pitch)
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    // Qt does not clear the background under this attribute, so paintEvent() has to fill its whole
    // rectangle.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setWindowTitle(QStringLiteral("Menu floor"));
    setMouseTracking(true);
    resize(size);
    for (int i = 0; i < rows; ++i)
        m_captions << QStringLiteral("Example page number %1").arg(i);
}

QRect MenuFloor::rowRect(int row) const
{
    return QRect(28, 17 + row * m_pitch, width() - 29, m_pitch);
}

void MenuFloor::paintEvent(QPaintEvent* event)
{
    QPainter p(this);
    const QRect r = event->rect();
    p.fillRect(r, QColor(0xF0, 0xF0, 0xF0));
    p.fillRect(QRect(0, r.top(), 29, r.height()), QColor(0x80, 0x80, 0xC0));
    // At a pitch of 20, r from 57 to 76 gives row 2 alone. Two separate updates can arrive as one
    // bounding rectangle, so the rows between them are walked too, though the painter clips them.
    const int first = std::max(0, (r.top() - 17) / m_pitch);
    const int last = std::min<int>(int(m_captions.size()) - 1, (r.bottom() - 17) / m_pitch);
    for (int row = first; row <= last; ++row) {
        const QRect band = rowRect(row);
        if (row == m_highlight)
            p.fillRect(band, QColor(0xEA, 0xE3, 0xE3));
        p.drawText(band.adjusted(4, 0, 0, 0), Qt::AlignVCenter, m_captions[row]);
        p.setPen(QColor(0xDC, 0xC7, 0xB4));
        p.drawLine(band.left(), band.bottom(), band.right(), band.bottom());
        p.setPen(Qt::black);
    }
}

void MenuFloor::mouseMoveEvent(QMouseEvent* event)
{
    const int y = int(event->position().y()) - 17;
    // y is tested before dividing, since -5 / 20 is 0 and would light row 0 from above it.
    const int row = y >= 0 && y / m_pitch < m_captions.size() ? y / m_pitch : -1;
    if (row == m_highlight)
        return;
    if (m_highlight >= 0)
        update(rowRect(m_highlight));
    m_highlight = row;
    if (row >= 0)
        update(rowRect(row));
}

BareFloor::BareFloor(QSize size)
{
    setWindowTitle(QStringLiteral("Bare floor"));
    resize(size);
}

} // namespace winbench
