#include "platform/gui/QtDialogs.h"

#include "platform/gui/WindowSystem.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPointer>

#include <cstdio>

#include <vector>

namespace platform {

namespace {

class QtDialogs : public Dialogs
{
public:
    // Whether a box answers what the user did, or the program shows it by itself.
    enum class Road { Asked, ByItself };

    int showBox(const QString& prompt, int style, const QString& title, Road road)
    {
        const std::vector<Choice> choices = choicesOf(style);
        if (m_unattended || m_stopped) {
            std::fprintf(stderr, "Tolvane message: %s\n", prompt.toUtf8().constData());
            // An unattended run takes the first button.
            return m_stopped ? kNoAnswer : choices.front().result;
        }
        QMessageBox box(QApplication::activeWindow());
        box.setWindowTitle(title.isEmpty() ? QStringLiteral("Tolvane") : title);
        box.setTextFormat(Qt::PlainText);
        box.setText(prompt);
        switch (msgBoxIcon(style)) {
        case vbCritical:
            box.setIcon(QMessageBox::Critical);
            break;
        case vbQuestion:
            box.setIcon(QMessageBox::Question);
            break;
        case vbExclamation:
            box.setIcon(QMessageBox::Warning);
            break;
        case vbInformation:
            box.setIcon(QMessageBox::Information);
            break;
        default:
            break;
        }
        QMessageBox::StandardButtons buttons;
        for (const Choice& c : choices)
            buttons |= c.button;
        box.setStandardButtons(buttons);
        execOpen(box, road);
        // The close box and Escape press the box's escape button (Cancel, No, Abort or the only
        // button), so a box that ends with no button pressed had its wait ended from outside:
        // stopWaiting, or the event loops ending with the program. Nobody answered it.
        QAbstractButton* const clicked = box.clickedButton();
        if (m_stopped || !clicked)
            return kNoAnswer;
        const QMessageBox::StandardButton button = box.standardButton(clicked);
        for (const Choice& c : choices) {
            if (c.button == button)
                return c.result;
        }
        return kNoAnswer;
    }

    QString inputBox(const QString& prompt, const QString& title, const QString& defaultText,
                     bool* cancelled) override
    {
        if (m_unattended || m_stopped) {
            std::fprintf(stderr, "Tolvane question: %s\n", prompt.toUtf8().constData());
            if (cancelled)
                *cancelled = m_stopped;
            return m_stopped ? QString() : defaultText;
        }
        QInputDialog dialog(QApplication::activeWindow());
        dialog.setWindowTitle(title.isEmpty() ? QStringLiteral("Tolvane") : title);
        dialog.setLabelText(prompt);
        dialog.setInputMode(QInputDialog::TextInput);
        dialog.setTextValue(defaultText);
        const bool ok = execOpen(dialog, Road::Asked) == QDialog::Accepted && !m_stopped;
        if (cancelled)
            *cancelled = !ok;
        return ok ? dialog.textValue() : QString();
    }

    void stopWaiting() override
    {
        m_stopped = true;
        for (const QPointer<QDialog>& box : m_open) {
            if (box)
                box->done(0);
        }
    }

    int msgBox(const QString& prompt, int style, const QString& title) override
    {
        return showBox(prompt, style, title, Road::Asked);
    }

    int noticeBox(const QString& prompt, int style, const QString& title) override
    {
        return showBox(prompt, style, title, Road::ByItself);
    }

private:
    struct Choice
    {
        QMessageBox::StandardButton button;
        int result;
    };

    static std::vector<Choice> choicesOf(int style)
    {
        std::vector<Choice> choices;
        switch (msgBoxButtons(style)) {
        case vbOKCancel:
            choices = {{QMessageBox::Ok, vbOK}, {QMessageBox::Cancel, vbCancel}};
            break;
        case vbAbortRetryIgnore:
            choices = {{QMessageBox::Abort, vbAbort},
                       {QMessageBox::Retry, vbRetry},
                       {QMessageBox::Ignore, vbIgnore}};
            break;
        case vbYesNoCancel:
            choices = {{QMessageBox::Yes, vbYes}, {QMessageBox::No, vbNo}, {QMessageBox::Cancel, vbCancel}};
            break;
        case vbYesNo:
            choices = {{QMessageBox::Yes, vbYes}, {QMessageBox::No, vbNo}};
            break;
        case vbRetryCancel:
            choices = {{QMessageBox::Retry, vbRetry}, {QMessageBox::Cancel, vbCancel}};
            break;
        default:
            choices = {{QMessageBox::Ok, vbOK}};
            break;
        }
        return choices;
    }

    // Runs the box, known as open meanwhile so that stopWaiting can close it. Boxes open inside
    // one another, so the last one opened is the first to end. A box stays above the other
    // windows as the toolbar does, so that the toolbar never covers it: it opens in the middle of
    // the window it belongs to, where the toolbar may stand.
    // A box the program shows by itself leaves the keyboard where the user types.
    int execOpen(QDialog& box, Road road)
    {
        box.setWindowFlag(Qt::WindowStaysOnTopHint);
        if (road == Road::ByItself)
            showWithoutTakingFocus(&box);
        standAboveKeptWindow(&box);
        m_open.emplace_back(&box);
        const int result = box.exec();
        m_open.pop_back();
        return result;
    }

    const bool m_unattended = qEnvironmentVariableIntValue("TOLVANE_UNATTENDED") == 1;
    bool m_stopped = false;
    std::vector<QPointer<QDialog>> m_open;
};

} // namespace

std::unique_ptr<Dialogs> makeQtDialogs()
{
    return std::make_unique<QtDialogs>();
}

} // namespace platform
