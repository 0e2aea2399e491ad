#pragma once

#include "links/LinkRecord.h"

#include <QString>
#include <QWidget>

class QPlainTextEdit;

// "Global_LinkArray": a developer's view of the link list, one URL and its title per entry.
// Only the links editor's hidden "View List" button opens it.
class TestForm : public QWidget
{
    Q_OBJECT
public:
    static constexpr auto Caption = "Global_LinkArray()";

    // Shows the shared window and fills it with the list.
    static TestForm* showList();
    static TestForm* loaded();
    static void Unload();

    // Fills the box with the entries before the end marker.
    void Load_Global_LinksArray();
    // The text for `list`: per entry its URL, a line break, "   : ", its title and a line break.
    static QString listText(const LinkArray& list);

    QPlainTextEdit* Text1 = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    TestForm();
};
