// The dialog base on Qt: controls made from templates, dialog units, modal runs, commands,
// notifications, timers, size messages and posted messages.

#include "resources/ResourceIds.h"
#include "testing/qt/GuiTestSupport.h"
#include "testing/qt/PreviewDialog.h"
#include "ui/framework/Controls.h"
#include "ui/framework/Dialog.h"
#include "ui/framework/DialogFont.h"
#include "ui/framework/ListBoxControl.h"
#include "ui/framework/UpDownControl.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QTreeWidget>

#include <functional>

using namespace quellor;
using quellor::test::GuiTest;

namespace {

// A dialog whose message map the test writes.
class ProbeDialog : public CDialog {
public:
    using Declare = std::function<void(MessageMap&, ProbeDialog&)>;
    ProbeDialog(int templateId, WindowContext& context, Declare declare)
        : CDialog(templateId, context), m_declare(std::move(declare))
    {}

protected:
    // Runs when the dialog builds its map. The base entries go in first and the test's entries
    // after them; HandlersReplaceTheDefaults shows that a test entry for the same command or
    // message is the one that runs.
    void DeclareMessageMap(MessageMap& map) override
    {
        CDialog::DeclareMessageMap(map);
        // With no callback, the dialog keeps the base map alone.
        if (m_declare)
            m_declare(map, *this);
    }

private:
    Declare m_declare;
};

// Tests use the fixture's context, modal script queue, manual timers and screen, all taken from
// GuiTest.
class WindowServicesTest : public GuiTest {};

TEST_F(WindowServicesTest, MakesEachControlFromItsTemplateItem)
{
    struct Case {
        int templateId;
        int id;
        const char* widgetClass;
    };
    const Case cases[] = {
        {IDD_MAIN_PORTRAIT, IDC_ALARM_LIST, "QTreeWidget"},
        {IDD_MAIN_PORTRAIT, IDC_ADD, "QPushButton"},
        {IDD_MAIN_PORTRAIT, IDC_CLOCK, "QLabel"},
        {IDD_EDITOR_PORTRAIT, IDC_TITLE, "QLineEdit"},
        {IDD_EDITOR_PORTRAIT, IDC_TIME, "QDateTimeEdit"},
        {IDD_EDITOR_PORTRAIT, IDC_SNOOZE_SPIN, "quellor::UpDownControl"},
        {IDD_EDITOR_PORTRAIT, IDC_MONDAY, "QPushButton"},
        {IDD_EDITOR_PORTRAIT, IDC_PLAYLIST, "quellor::ListBoxControl"},
        {IDD_EDITOR_PORTRAIT, IDC_VOLUME, "QSlider"},
        {IDD_EDITOR_PORTRAIT, IDC_VIBRATE, "quellor::CheckBoxControl"},
        {IDD_OPTIONS, IDC_LANGUAGE, "QComboBox"},
        {IDD_FILE_OPEN, IDC_FOLDER_TREE, "QTreeWidget"},
    };
    // Each case makes and creates its own dialog. The template and id go into the failure message
    // to tell the cases apart.
    for (const Case& c : cases) {
        CPreviewDialog dialog(c.templateId, context);
        ASSERT_TRUE(dialog.Create());
        QWidget* control = dialog.GetDlgItem(c.id);
        ASSERT_NE(control, nullptr) << c.templateId << "/" << c.id;
        // Qt's meta-object gives the class name, so the framework's own controls show with their
        // namespace.
        EXPECT_STREQ(control->metaObject()->className(), c.widgetClass)
            << c.templateId << "/" << c.id;
    }
}

TEST_F(WindowServicesTest, ControlsFollowTheirStyles)
{
    CPreviewDialog main(IDD_MAIN_PORTRAIT, context);
    ASSERT_TRUE(main.Create());
    EXPECT_FALSE(main.GetDlgItem(IDC_EDIT)->isEnabled()); // disabled at creation
    EXPECT_TRUE(main.GetDlgItem(IDC_ADD)->isEnabled());
    auto* clock = main.GetDlgItemAs<QLabel>(IDC_CLOCK);
    EXPECT_EQ(clock->alignment(), Qt::AlignHCenter | Qt::AlignVCenter);
    EXPECT_EQ(clock->frameShape(), QFrame::Box);
    EXPECT_EQ(main.GetDlgItemAs<QLabel>(IDC_NEXT_ALARM)->alignment(), Qt::AlignLeft | Qt::AlignTop);
    auto* list = main.GetDlgItemAs<QTreeWidget>(IDC_ALARM_LIST);
    EXPECT_TRUE(list->isHeaderHidden());
    EXPECT_EQ(list->selectionMode(), QAbstractItemView::SingleSelection);
    // The text comes back as the template holds it, with the '&' that marks the mnemonic letter.
    EXPECT_EQ(main.GetDlgItemText(IDC_ADD), "&add");

    CPreviewDialog editor(IDD_EDITOR_PORTRAIT, context);
    ASSERT_TRUE(editor.Create());
    // Digits only.
    auto* snooze = editor.GetDlgItemAs<QLineEdit>(IDC_SNOOZE);
    // The edit refuses the letter and takes both digits, so the text is 12.
    QTest::keyClicks(snooze, "1a2");
    EXPECT_EQ(snooze->text(), "12");
    EXPECT_TRUE(editor.GetDlgItemAs<QPushButton>(IDC_MONDAY)->isCheckable()); // a week-day toggle
    EXPECT_TRUE(editor.GetDlgItemAs<QPushButton>(IDOK)->isDefault());

    CPreviewDialog options(IDD_OPTIONS, context);
    ASSERT_TRUE(options.Create());
    // A sorted combo box keeps what the program adds in order; an unsorted one keeps the order.
    auto* languages = options.GetDlgItemAs<QComboBox>(IDC_LANGUAGE);
    auto* colours = options.GetDlgItemAs<QComboBox>(IDC_COLOR);
    // The same three texts go into both boxes in the same order. The sorted box ends as deutsch,
    // english, türk, while the unsorted one keeps türk first.
    for (QString text : {"türk", "deutsch", "english"}) {
        languages->addItem(text);
        colours->addItem(text);
    }
    EXPECT_EQ(languages->itemText(0), "deutsch");
    EXPECT_EQ(languages->itemText(2), "türk");
    EXPECT_EQ(colours->itemText(0), "türk");
    EXPECT_FALSE(languages->isEditable());
    // Text on the left of the box: the text starts at the left edge, the box is at the right.
    options.SetDlgItemText(IDC_FULL_PATH, "Ab");
    QImage shot = options.GetDlgItem(IDC_FULL_PATH)->grab().toImage();
    // Reports whether any pixel in the columns from left up to, but not including, right is dark,
    // meaning its lightness is under 100 on Qt's 0 to 255 scale.
    auto inkBetween = [&](int left, int right) {
        for (int x = left; x < right; ++x) {
            for (int y = 0; y < shot.height(); ++y) {
                if (shot.pixelColor(x, y).lightness() < 100)
                    return true;
            }
        }
        return false;
    };
    // The two letters fall in the first 12 pixels. The middle band, 30 pixels in from each side,
    // stays free of ink.
    EXPECT_TRUE(inkBetween(0, 12));
    EXPECT_FALSE(inkBetween(30, shot.width() - 30));
    EXPECT_TRUE(qobject_cast<QCheckBox*>(options.GetDlgItem(IDC_FULL_PATH)));

    // A multi-line check box wraps its text in its height.
    CPreviewDialog landscape(IDD_EDITOR_LANDSCAPE, context);
    ASSERT_TRUE(landscape.Create());
    QWidget* random = landscape.GetDlgItem(IDC_RANDOM);
    landscape.SetDlgItemText(IDC_RANDOM, "random order of the sounds");
    QImage twoLines = random->grab().toImage();
    // Looks only from a third of the width to the right edge, so the left part of the control does
    // not count.
    auto inkInRows = [&](int top, int bottom) {
        for (int y = top; y < bottom; ++y) {
            for (int x = twoLines.width() / 3; x < twoLines.width(); ++x) {
                if (twoLines.pixelColor(x, y).lightness() < 100)
                    return true;
            }
        }
        return false;
    };
    // With the height split into quarters, ink in both the top and the bottom quarter shows that
    // the text takes two lines.
    const int quarter = twoLines.height() / 4;
    EXPECT_TRUE(inkInRows(0, quarter));
    EXPECT_TRUE(inkInRows(3 * quarter, twoLines.height()));
    // Statics without an id share 0xFFFF; the first is found.
    EXPECT_EQ(options.GetDlgItemText(-1), "R");
}

TEST_F(WindowServicesTest, DialogUnitsUseTheWindowsFont)
{
    // Each value is the units times the base unit over the divisor, rounded to nearest: 5 × 13 / 8
    // = 8.125 gives 8. The negative case shows -10.5 going to -11, mirroring 10.5.
    EXPECT_EQ(DialogUnitsToPixels(7, 6, 4), 11); // 10.5 rounds up
    EXPECT_EQ(DialogUnitsToPixels(-7, 6, 4), -11);
    EXPECT_EQ(DialogUnitsToPixels(5, 13, 8), 8);
    EXPECT_EQ(DialogUnitsToPixels(4, 13, 8), 7); // 6.5 rounds up

    struct Case {
        int width, height;
    };
    // Two portrait sizes, one landscape and one tall screen are tried. Each gets a new dialog, so
    // its scale and font follow the size set just before.
    for (Case screenSize : {Case{240, 320}, Case{480, 640}, Case{320, 240}, Case{360, 720}}) {
        screen().setSize(screenSize.width, screenSize.height);
        CPreviewDialog dialog(IDD_MAIN_PORTRAIT, context);
        ASSERT_TRUE(dialog.Create());
        double scale = dialog.dialogScale();
        QSize units = dialog.baseUnits();
        // The dialog's base units must match the ones measured from its own font.
        EXPECT_EQ(units, DialogBaseUnits(dialog.font()));
        // As large as fits the platform's 6 x 13 at this scale, and not much smaller.
        EXPECT_LE(units.width(), 6 * scale);
        EXPECT_LE(units.height(), 13 * scale);
        EXPECT_GE(units.height(), 10 * scale) << screenSize.width;
        // The corners are converted.
        QRect rect = dialog.MapDialogRect(QRect(7, 3, 146, 22));
        EXPECT_EQ(rect.left(), DialogUnitsToPixels(7, units.width(), 4));
        EXPECT_EQ(rect.left() + rect.width(), DialogUnitsToPixels(153, units.width(), 4));
        EXPECT_EQ(rect.top() + rect.height(), DialogUnitsToPixels(25, units.height(), 8));
    }
}

TEST_F(WindowServicesTest, ModalRunsEndWithOkOrCancel)
{
    struct Case {
        const char* what;
        // Runs inside the modal run on the shown dialog and is what ends it.
        std::function<void(CDialog&)> script;
        int result;
    };
    const Case cases[] = {
        {"the OK button", [](CDialog& d) { QTest::mouseClick(d.GetDlgItem(IDOK), Qt::LeftButton); },
         IDOK},
        {"the Enter key", [](CDialog& d) { QTest::keyClick(&d, Qt::Key_Return); }, IDOK},
        {"the Escape key", [](CDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); }, IDCANCEL},
        {"closing the window", [](CDialog& d) { d.close(); }, IDCANCEL},
        {"the cancel command", [](CDialog& d) { d.SendCommand(IDCANCEL); }, IDCANCEL},
    };
    for (const Case& c : cases) {
        CPreviewDialog about(IDD_ABOUT, context);
        // Queues the script for the next DoModal. A fresh dialog per case keeps any ended state
        // from carrying over.
        modal.expect(c.script);
        EXPECT_EQ(about.DoModal(), c.result) << c.what;
        EXPECT_TRUE(about.IsEnded()) << c.what;
        EXPECT_FALSE(about.isVisible()) << c.what;
    }
    // Every script ended its dialog itself, so no run was left unfinished.
    EXPECT_EQ(modal.unfinishedRuns(), 0);

    // A script that leaves its dialog open is noted, and the dialog ends as if closed.
    CPreviewDialog left(IDD_ABOUT, context);
    modal.expect([](CDialog&) {});
    // With nothing to end it, the run ends with IDCANCEL, as a close does, and is counted as
    // unfinished.
    EXPECT_EQ(left.DoModal(), IDCANCEL);
    EXPECT_EQ(modal.unfinishedRuns(), 1);
}

TEST_F(WindowServicesTest, HandlersReplaceTheDefaults)
{
    std::vector<std::string> log;
    ProbeDialog dialog(IDD_ABOUT, context, [&](MessageMap& map, ProbeDialog& self) {
        // The IDOK handler only logs, so OK no longer ends the dialog. The close handler ends the
        // run with IDOK, where a default close gives IDCANCEL.
        map.onCommand(IDOK, [&] { log.push_back("ok"); }).onMessage(Message::Close, [&, d = &self] {
            log.push_back("close");
            d->EndDialog(IDOK); // a window may end a close as it likes
        });
    });
    modal.expect([&](CDialog& d) {
        QTest::mouseClick(d.GetDlgItem(IDOK), Qt::LeftButton);
        EXPECT_FALSE(d.IsEnded()); // the handler took the command
        d.close();
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(log, (std::vector<std::string>{"ok", "close"}));

    // A missing template: no run at all.
    CPreviewDialog missing(4242, context);
    // Creation fails for an id with no template, so DoModal gives -1 without starting a run. The
    // run list therefore holds only the earlier IDD_ABOUT run.
    EXPECT_EQ(missing.DoModal(), -1);
    EXPECT_EQ(modal.runs(), (std::vector<int>{IDD_ABOUT}));
}

TEST_F(WindowServicesTest, NotificationsReachTheMap)
{
    std::vector<std::string> log;
    ProbeDialog editor(IDD_EDITOR_PORTRAIT, context, [&](MessageMap& map, ProbeDialog&) {
        // Each handler logs a fixed text, so the log order shows which events produced a
        // notification and when.
        map.onNotify(IDC_TIME_MODE, Notification::Clicked, [&] { log.push_back("mode label"); })
            .onNotify(IDC_TITLE, Notification::Change, [&] { log.push_back("title changed"); })
            .onNotify(IDC_SNOOZE, Notification::KillFocus, [&] { log.push_back("snooze left"); })
            .onNotify(IDC_PLAYLIST, Notification::SelChange,
                      [&] { log.push_back("playlist selection"); })
            .onHScroll([&](QWidget* control, int position) {
                // Logs the scrolled control's id, or 0 when it has none, and the position the
                // scroll carries.
                log.push_back("volume " + std::to_string(ControlId(control).value_or(0)) + " at " +
                              std::to_string(position));
            })
            .onLButtonDown([&](QPoint) { log.push_back("tap"); });
    });
    modal.expect([&](CDialog& d) {
        QTest::mouseClick(d.GetDlgItem(IDC_TIME_MODE), Qt::LeftButton);
        // Unlike the list and the slider below, setting this edit's text from code does raise
        // Change, as the expected log shows.
        d.GetDlgItemAs<QLineEdit>(IDC_TITLE)->setText("Work");
        auto* list = d.GetDlgItemAs<QListWidget>(IDC_PLAYLIST);
        list->addItems({"a.mp3", "b.mp3"});
        list->setCurrentRow(1); // the program's selection: no notification
        // A click on row 0, after the program selected row 1, is a user change and gives the
        // single SelChange.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->item(0)).center());
        auto* slider = d.GetDlgItemAs<QSlider>(IDC_VOLUME);
        slider->setValue(40); // the program's move: no notification
        // The page-step action counts as a user move; from 40 it leads to 50, the position the log
        // expects.
        slider->triggerAction(QAbstractSlider::SliderPageStepAdd);
        QFocusEvent focusOut(QEvent::FocusOut);
        // A focus-out event sent straight to the edit is enough to raise KillFocus.
        QApplication::sendEvent(d.GetDlgItem(IDC_SNOOZE), &focusOut);
        // A tap on a plain static reaches the dialog; a tap on its empty surface too.
        QTest::mouseClick(d.GetDlgItem(IDC_TITLE_LABEL), Qt::LeftButton);
        d.EndDialog(IDOK);
    });
    editor.DoModal();
    // The scroll message carries where the user's move leads, not the value before it.
    EXPECT_EQ(log, (std::vector<std::string>{"mode label", "title changed", "playlist selection",
                                             "volume " + std::to_string(IDC_VOLUME) + " at 50",
                                             "snooze left", "tap"}));
}

TEST_F(WindowServicesTest, KeysArePreTranslatedOnce)
{
    std::vector<int> keys;
    ProbeDialog dialog(IDD_EDITOR_PORTRAIT, context, [&](MessageMap& map, ProbeDialog&) {
        // The return value tells whether the key is used up: true stops it, and false lets it go
        // on.
        map.onKeyDown([&](int key) {
            keys.push_back(key);
            return key == Qt::Key_F1; // F1 is used up, the others go on
        });
    });
    modal.expect([&](CDialog& d) {
        // The dialog must be the active window for its controls to take keyboard focus.
        QApplication::setActiveWindow(&d);
        auto* edit = d.GetDlgItemAs<QLineEdit>(IDC_TITLE);
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_A);
        QTest::keyClick(edit, Qt::Key_F1);
        // A button passes F2 on to the dialog; the handler still sees it once.
        QWidget* button = d.GetDlgItem(IDC_ADD_SOUND);
        button->setFocus();
        QTest::keyClick(button, Qt::Key_F2);
        // Only 'a' is typed, because the handler let the A key go on to the edit.
        EXPECT_EQ(edit->text(), "a");
        d.EndDialog(IDOK);
    });
    dialog.DoModal();
    // Each key appears once, whether it started at the edit or was passed on by the button.
    EXPECT_EQ(keys, (std::vector<int>{Qt::Key_A, Qt::Key_F1, Qt::Key_F2}));
}

TEST_F(WindowServicesTest, TimersFireInOrderOfTheirDueTimes)
{
    CPreviewDialog dialog(IDD_MAIN_PORTRAIT, context);
    ASSERT_TRUE(dialog.Create());
    dialog.SetTimer(1, 1000);
    dialog.SetTimer(2, 300);
    // Timer 2 is due at 300, 600 and 900 and timer 1 at 1000. So the messages come in order of due
    // time, not in the order of the SetTimer calls.
    timers.advance(1000);
    EXPECT_EQ(dialog.timerMessages(), (std::vector<int>{2, 2, 2, 1}));

    // Starting a running timer again starts its period again.
    dialog.SetTimer(1, 1000);
    // At 999 ms after the restart, timer 1 is not yet due again, so its one earlier firing is
    // still the only one.
    timers.advance(999);
    EXPECT_EQ(std::count(dialog.timerMessages().begin(), dialog.timerMessages().end(), 1), 1);
    EXPECT_TRUE(dialog.KillTimer(1));
    EXPECT_FALSE(dialog.KillTimer(1)); // harmless
    EXPECT_FALSE(dialog.IsTimerRunning(1));
    EXPECT_TRUE(dialog.IsTimerRunning(2));
}

TEST_F(WindowServicesTest, TimersGoOnDuringNestedModalRunsAndStopWithTheirWindow)
{
    std::vector<std::string> log;
    ProbeDialog owner(IDD_MAIN_PORTRAIT, context, [&](MessageMap& map, ProbeDialog& self) {
        // Timer 2 is killed before the nested run starts, so it fires only once.
        map.onTimer([&, d = &self](int id) {
            log.push_back("owner " + std::to_string(id));
            if (id == 2) {
                d->KillTimer(2);
                CPreviewDialog nested(IDD_CONFIRM_CLOSE, context);
                nested.DoModal();
                log.push_back("nested ended");
            }
        });
    });
    // Inside the nested run two seconds pass: the owner's clock timer keeps firing.
    modal.expect([&](CDialog& d) {
        // Timer 1 starts at 0 and timer 2 at 100 with a 50 ms period, so timer 2 fires at 150 and
        // opens the nested dialog. The nested run's 2000 ms take the clock to 2150 and fire timer
        // 1 at 1000 and 2000. Afterwards the outer advance goes on to 3100 and fires timer 1 at
        // 3000.
        d.SetTimer(1, 1000);
        timers.advance(100);
        d.SetTimer(2, 50);
        timers.advance(3000);
        d.EndDialog(IDOK);
    });
    // Queued second, because the nested DoModal starts inside the first run.
    modal.expect([&](CDialog& d) {
        timers.advance(2000);
        d.EndDialog(IDCANCEL);
    });
    owner.DoModal();
    EXPECT_EQ(log, (std::vector<std::string>{"owner 2", "owner 1", "owner 1", "nested ended",
                                             "owner 1"}));
    // The owner's loop has ended: its timers stopped with it.
    EXPECT_EQ(timers.runningCount(), 0);
    // With no timers running, 5000 more ms add nothing to the log.
    timers.advance(5000);
    EXPECT_EQ(log.size(), 5u);
}

TEST_F(WindowServicesTest, PostedMessagesArriveThroughTheEventLoop)
{
    std::vector<std::pair<std::intptr_t, std::intptr_t>> received;
    ProbeDialog dialog(IDD_MAIN_PORTRAIT, context, [&](MessageMap& map, ProbeDialog&) {
        map.onUser([&](std::intptr_t w, std::intptr_t l) { received.emplace_back(w, l); });
    });
    ASSERT_TRUE(dialog.Create());
    // Posted messages wait for the event loop, which processEvents runs, and arrive in the order
    // they were posted.
    dialog.PostUserMessage(0, -1);
    dialog.PostUserMessage(0, 3456031);
    EXPECT_TRUE(received.empty()); // posted, not sent
    QCoreApplication::processEvents();
    EXPECT_EQ(received,
              (std::vector<std::pair<std::intptr_t, std::intptr_t>>{{0, -1}, {0, 3456031}}));
}

TEST_F(WindowServicesTest, UpDownDocksOnItsBuddyAndSteps)
{
    CPreviewDialog editor(IDD_EDITOR_PORTRAIT, context);
    ASSERT_TRUE(editor.Create());
    auto* upDown = editor.GetDlgItemAs<UpDownControl>(IDC_SNOOZE_SPIN);
    auto* buddy = editor.GetDlgItemAs<QLineEdit>(IDC_SNOOZE);
    // The template pairs the up-down with the snooze edit as its buddy.
    ASSERT_EQ(upDown->GetBuddy(), buddy);
    // Docked inside the edit's template rectangle, at its right end.
    QRect editRect = editor.MapDialogRect(QRect(51, 56, 37, 14));
    EXPECT_EQ(upDown->geometry().right(), editRect.right());
    EXPECT_EQ(buddy->geometry().right(), editRect.right() - upDown->width());
    EXPECT_EQ(upDown->geometry().top(), editRect.top());

    // From 31, one step up gives 32 inside the range. From 10, the bottom of the range, a step
    // down stays at 10.
    upDown->SetRange(10, 32767);
    buddy->setText("31");
    upDown->Step(+1);
    EXPECT_EQ(buddy->text(), "32");
    buddy->setText("10");
    upDown->Step(-1);
    EXPECT_EQ(buddy->text(), "10"); // held at the bottom of the range
    // A click one pixel below the top of the up-down steps up from the buddy's 10, so the position
    // becomes 11.
    QTest::mouseClick(upDown, Qt::LeftButton, {}, QPoint(upDown->width() / 2, 1));
    EXPECT_EQ(upDown->GetPos(), 11);
}

} // namespace
