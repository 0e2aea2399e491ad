/*
 * Puts the global link list as plain text into one shared read-only window. The text is a
 * snapshot: showList takes a new one each time it is called, and changes to the list in between do
 * not show.
 */
#include "links/gui/TestForm.h"

#include "links/LinkListOps.h"
#include "links/Module1_Links.h"
#include "widgets/DesignFont.h"
#include "widgets/SharedWindow.h"

#include <QPlainTextEdit>

namespace {

SharedWindow<TestForm>& sharedTestForm()
{
    static SharedWindow<TestForm> form;
    return form;
}

} // namespace

TestForm::TestForm() : QWidget(nullptr, Qt::Window)
{
    setWindowTitle(QString::fromLatin1(Caption));
    setAttribute(Qt::WA_DeleteOnClose);
    Text1 = new QPlainTextEdit(this);
    Text1->setReadOnly(true);
    Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont courier(QStringLiteral("Courier"), 9);
    // The QFont constructor takes whole points, so the fractional size is set afterwards and
    // replaces the 9.
    courier.setPointSizeF(9.75);
    courier.setStyleHint(QFont::TypeWriter);
    Text1->setFont(courier);
    resize(482, 458);
}

TestForm* TestForm::showList()
{
    TestForm* w = sharedTestForm().get([] { return new TestForm; });
    w->show();
    w->Load_Global_LinksArray();
    return w;
}

TestForm* TestForm::loaded()
{
    return sharedTestForm().loaded();
}

void TestForm::Unload()
{
    sharedTestForm().destroyNow();
}

QString TestForm::listText(const LinkArray& list)
{
    QString out;
    // Entries at and after this index are left out, whatever the array's size.
    const int end = LinkListOps::endOf(list);
    for (int i = 0; i < end; ++i) {
        const LinkRecord& e = list[static_cast<size_t>(i)];
        out += e.URL + QStringLiteral("\n   : ") + e.LinkName + QStringLiteral("\n");
    }
    return out;
}

void TestForm::Load_Global_LinksArray()
{
    Text1->setPlainText(listText(Module1::Global_LinkArray()));
}

void TestForm::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Leaves 4 pixels free above, below and at the right: a 482 by 458 window gives a box of 478
    // by 450. The lower bound of 1 keeps the size positive in a tiny window.
    Text1->setGeometry(0, 4, std::max(width() - 4, 1), std::max(height() - 4 - 4, 1));
}
