#pragma once

// The plain-Qt windows each figure is set against, in the same run: what Qt itself costs for the
// same kind of answer to the same input on the same X server.

#include <QStringList>
#include <QWidget>

class QComboBox;
class QLineEdit;
class QListView;
class QPushButton;
class QSortFilterProxyModel;
class QStringListModel;
class QTreeWidget;
class QTreeWidgetItem;

namespace winbench {

// A window of `size` with a QListView of `rows` rows and, above it, a filter box whose first
// item shows every row and whose others show the rows of one of ten categories.
class ListFloor : public QWidget
{
public:
    ListFloor(int rows, QSize size);

    QComboBox* filter = nullptr;
    QListView* list = nullptr;

private:
    QStringListModel* m_model = nullptr;
    QSortFilterProxyModel* m_proxy = nullptr;
};

// A window of `size` with a list of 18 categories beside a QListView of the notes of the chosen
// one (`rows` notes spread over them).
class NotesFloor : public QWidget
{
public:
    NotesFloor(int rows, QSize size);

    QListView* categories = nullptr;
    QListView* notes = nullptr;

private:
    std::vector<QStringList> m_byCategory;
    QStringListModel* m_notes = nullptr;
};

// A window of `size` with a QTreeWidget of `entries` items (ten categories of ten sub-categories,
// every branch open) that shows the hovered row, a name box that renames the current item as the
// user types and an undo button that puts the last name back.
class TreeFloor : public QWidget
{
public:
    TreeFloor(int entries, QSize size);

    QTreeWidget* tree = nullptr;
    QLineEdit* name = nullptr;
    QPushButton* undo = nullptr;

private:
    QString m_before;
};

// One drawn menu window of `rows` rows `pitch` pixels apart whose highlight bar follows the
// pointer, redrawing only the rows it leaves and enters; the menu window's flags.
class MenuFloor : public QWidget
{
public:
    MenuFloor(int rows, int pitch, QSize size);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    QRect rowRect(int row) const;

    QStringList m_captions;
    int m_pitch;
    int m_highlight = -1;
};

// A bare window of `size`.
class BareFloor : public QWidget
{
public:
    explicit BareFloor(QSize size);
};

} // namespace winbench
