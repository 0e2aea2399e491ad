// The real message and input boxes when the program is told to stop: the open ones close without
// an answer and no later one is shown.
#include "platform/gui/QtDialogs.h"

#include <QApplication>
#include <QDialog>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

struct BoxCase
{
    const char* name;
    // Asks with one box and says whether the answer was none.
    std::function<bool(platform::Dialogs&)> askedAndNotAnswered;
};

class QtDialogsStop : public ::testing::TestWithParam<BoxCase>
{
protected:
    // The box open on the screen now, if any.
    static QDialog* openBox() { return qobject_cast<QDialog*>(QApplication::activeModalWidget()); }

    std::unique_ptr<platform::Dialogs> dialogs = platform::makeQtDialogs();
};

TEST_P(QtDialogsStop, AnOpenBoxClosesWithoutAnAnswerAndNoLaterOneIsShown)
{
    ASSERT_FALSE(qEnvironmentVariableIsSet("TOLVANE_UNATTENDED"));
    // The box of the first question waits until the stop comes; one still open after the stop
    // is closed by hand, and counted.
    bool stoppedWhileOpen = false;
    bool leftOpen = false;
    QTimer stop;
    QObject::connect(&stop, &QTimer::timeout, [&] {
        QDialog* box = openBox();
        if (!box)
            return;
        if (stoppedWhileOpen) {
            leftOpen = true;
            box->done(0);
            return;
        }
        stoppedWhileOpen = true;
        dialogs->stopWaiting();
    });
    stop.start(0);
    EXPECT_TRUE(GetParam().askedAndNotAnswered(*dialogs));
    stop.stop();
    EXPECT_TRUE(stoppedWhileOpen);
    EXPECT_FALSE(leftOpen);

    // A box shown after it would stay open until answered; this one closes it and fails.
    bool shown = false;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        if (QDialog* box = openBox()) {
            shown = true;
            box->done(0);
        }
    });
    answer.start(0);
    EXPECT_TRUE(GetParam().askedAndNotAnswered(*dialogs));
    EXPECT_FALSE(shown);
}

INSTANTIATE_TEST_SUITE_P(
    Each, QtDialogsStop,
    ::testing::Values(
        BoxCase{"MessageBox",
                [](platform::Dialogs& d) {
                    return d.msgBox("Save new list ?", platform::vbYesNo + platform::vbQuestion) ==
                           platform::kNoAnswer;
                }},
        BoxCase{"InputBox",
                [](platform::Dialogs& d) {
                    bool cancelled = false;
                    return d.inputBox("Insert the new category name:", {}, "New", &cancelled).isEmpty() &&
                           cancelled;
                }}),
    [](const ::testing::TestParamInfo<BoxCase>& row) { return std::string(row.param.name); });

} // namespace
