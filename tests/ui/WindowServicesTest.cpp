// The dialog base on Qt: controls made from templates, dialog units, modal runs, commands,
// notifications, timers, size messages and posted messages.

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
    void DeclareMessageMap(MessageMap& map) override
    {
        CDialog::DeclareMessageMap(map);
        if (m_declare)
            m_declare(map, *this);
    }

private:
    Declare m_declare;
};

class WindowServicesTest : public GuiTest {};

TEST_F(WindowServicesTest, MakesEachControlFromItsTemplateItem)
{
    struct Case {
        int templateId;
        int id;
        const char* widgetClass;
    };
    const Case cases[] = {
        {102, 1001, "QTreeWidget"},   {102, 1000, "QPushButton"},
        {102, 1021, "QLabel"},        {130, 1005, "QLineEdit"},
        {130, 1007, "QDateTimeEdit"}, {130, 1012, "quellor::UpDownControl"},
        {130, 1030, "QPushButton"},   {130, 1013, "quellor::ListBoxControl"},
        {130, 1029, "QSlider"},       {130, 1011, "quellor::CheckBoxControl"},
        {135, 1005, "QComboBox"},     {205, 1067, "QTreeWidget"},
    };
    for (const Case& c : cases) {
        CPreviewDialog dialog(c.templateId, context);
        ASSERT_TRUE(dialog.Create());
        QWidget* control = dialog.GetDlgItem(c.id);
        ASSERT_NE(control, nullptr) << c.templateId << "/" << c.id;
        EXPECT_STREQ(control->metaObject()->className(), c.widgetClass)
            << c.templateId << "/" << c.id;
    }
}

TEST_F(WindowServicesTest, ControlsFollowTheirStyles)
{
    CPreviewDialog main(102, context);
    ASSERT_TRUE(main.Create());
    EXPECT_FALSE(main.GetDlgItem(1002)->isEnabled()); // disabled at creation
    EXPECT_TRUE(main.GetDlgItem(1000)->isEnabled());
    auto* clock = main.GetDlgItemAs<QLabel>(1021);
    EXPECT_EQ(clock->alignment(), Qt::AlignHCenter | Qt::AlignVCenter);
    EXPECT_EQ(clock->frameShape(), QFrame::Box);
    EXPECT_EQ(main.GetDlgItemAs<QLabel>(1020)->alignment(), Qt::AlignLeft | Qt::AlignTop);
    auto* list = main.GetDlgItemAs<QTreeWidget>(1001);
    EXPECT_TRUE(list->isHeaderHidden());
    EXPECT_EQ(list->selectionMode(), QAbstractItemView::SingleSelection);
    EXPECT_EQ(main.GetDlgItemText(1000), "&add");

    CPreviewDialog editor(130, context);
    ASSERT_TRUE(editor.Create());
    // Digits only.
    auto* snooze = editor.GetDlgItemAs<QLineEdit>(1010);
    QTest::keyClicks(snooze, "1a2");
    EXPECT_EQ(snooze->text(), "12");
    EXPECT_TRUE(editor.GetDlgItemAs<QPushButton>(1030)->isCheckable()); // a week-day toggle
    EXPECT_TRUE(editor.GetDlgItemAs<QPushButton>(IDOK)->isDefault());

    CPreviewDialog options(135, context);
    ASSERT_TRUE(options.Create());
    // A sorted combo box keeps what the program adds in order; an unsorted one keeps the order.
    auto* languages = options.GetDlgItemAs<QComboBox>(1005);
    auto* colours = options.GetDlgItemAs<QComboBox>(1006);
    for (QString text : {"türk", "deutsch", "english"}) {
        languages->addItem(text);
        colours->addItem(text);
    }
    EXPECT_EQ(languages->itemText(0), "deutsch");
    EXPECT_EQ(languages->itemText(2), "türk");
    EXPECT_EQ(colours->itemText(0), "türk");
    EXPECT_FALSE(languages->isEditable());
    // Text on the left of the box: the text starts at the left edge, the box is at the right.
    options.SetDlgItemText(1030, "Ab");
    QImage shot = options.GetDlgItem(1030)->grab().toImage();
    auto inkBetween = [&](int left, int right) {
        for (int x = left; x < right; ++x) {
            for (int y = 0; y < shot.height(); ++y) {
                if (shot.pixelColor(x, y).lightness() < 100)
                    return true;
            }
        }
        return false;
    };
    EXPECT_TRUE(inkBetween(0, 12));
    EXPECT_FALSE(inkBetween(30, shot.width() - 30));
    EXPECT_TRUE(qobject_cast<QCheckBox*>(options.GetDlgItem(1030)));

    // A multi-line check box wraps its text in its height.
    CPreviewDialog landscape(131, context);
    ASSERT_TRUE(landscape.Create());
    QWidget* random = landscape.GetDlgItem(1016);
    landscape.SetDlgItemText(1016, "random order of the sounds");
    QImage twoLines = random->grab().toImage();
    auto inkInRows = [&](int top, int bottom) {
        for (int y = top; y < bottom; ++y) {
            for (int x = twoLines.width() / 3; x < twoLines.width(); ++x) {
                if (twoLines.pixelColor(x, y).lightness() < 100)
                    return true;
            }
        }
        return false;
    };
    const int quarter = twoLines.height() / 4;
    EXPECT_TRUE(inkInRows(0, quarter));
    EXPECT_TRUE(inkInRows(3 * quarter, twoLines.height()));
    // Statics without an id share 0xFFFF; the first is found.
    EXPECT_EQ(options.GetDlgItemText(-1), "R");
}

TEST_F(WindowServicesTest, DialogUnitsUseTheWindowsFont)
{
    EXPECT_EQ(DialogUnitsToPixels(7, 6, 4), 11); // 10.5 rounds up
    EXPECT_EQ(DialogUnitsToPixels(-7, 6, 4), -11);
    EXPECT_EQ(DialogUnitsToPixels(5, 13, 8), 8);
    EXPECT_EQ(DialogUnitsToPixels(4, 13, 8), 7); // 6.5 rounds up

    struct Case {
        int width, height;
    };
    for (Case screenSize : {Case{240, 320}, Case{480, 640}, Case{320, 240}, Case{360, 720}}) {
        screen().setSize(screenSize.width, screenSize.height);
        CPreviewDialog dialog(102, context);
        ASSERT_TRUE(dialog.Create());
        double scale = dialog.dialogScale();
        QSize units = dialog.baseUnits();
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
        CPreviewDialog about(149, context);
        modal.expect(c.script);
        EXPECT_EQ(about.DoModal(), c.result) << c.what;
        EXPECT_TRUE(about.IsEnded()) << c.what;
        EXPECT_FALSE(about.isVisible()) << c.what;
    }
    EXPECT_EQ(modal.unfinishedRuns(), 0);

    // A script that leaves its dialog open is noted, and the dialog ends as if closed.
    CPreviewDialog left(149, context);
    modal.expect([](CDialog&) {});
    EXPECT_EQ(left.DoModal(), IDCANCEL);
    EXPECT_EQ(modal.unfinishedRuns(), 1);
}

TEST_F(WindowServicesTest, HandlersReplaceTheDefaults)
{
    std::vector<std::string> log;
    ProbeDialog dialog(149, context, [&](MessageMap& map, ProbeDialog& self) {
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
    EXPECT_EQ(missing.DoModal(), -1);
    EXPECT_EQ(modal.runs(), (std::vector<int>{149}));
}

TEST_F(WindowServicesTest, NotificationsReachTheMap)
{
    std::vector<std::string> log;
    ProbeDialog editor(130, context, [&](MessageMap& map, ProbeDialog&) {
        map.onNotify(1021, Notification::Clicked, [&] { log.push_back("mode label"); })
            .onNotify(1005, Notification::Change, [&] { log.push_back("title changed"); })
            .onNotify(1010, Notification::KillFocus, [&] { log.push_back("snooze left"); })
            .onNotify(1013, Notification::SelChange, [&] { log.push_back("playlist selection"); })
            .onHScroll([&](QWidget* control, int position) {
                log.push_back("volume " + std::to_string(ControlId(control).value_or(0)) + " at " +
                              std::to_string(position));
            })
            .onLButtonDown([&](QPoint) { log.push_back("tap"); });
    });
    modal.expect([&](CDialog& d) {
        QTest::mouseClick(d.GetDlgItem(1021), Qt::LeftButton);
        d.GetDlgItemAs<QLineEdit>(1005)->setText("Work");
        auto* list = d.GetDlgItemAs<QListWidget>(1013);
        list->addItems({"a.mp3", "b.mp3"});
        list->setCurrentRow(1); // the program's selection: no notification
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->item(0)).center());
        auto* slider = d.GetDlgItemAs<QSlider>(1029);
        slider->setValue(40); // the program's move: no notification
        slider->triggerAction(QAbstractSlider::SliderPageStepAdd);
        QFocusEvent focusOut(QEvent::FocusOut);
        QApplication::sendEvent(d.GetDlgItem(1010), &focusOut);
        // A tap on a plain static reaches the dialog; a tap on its empty surface too.
        QTest::mouseClick(d.GetDlgItem(1025), Qt::LeftButton);
        d.EndDialog(IDOK);
    });
    editor.DoModal();
    // The scroll message carries where the user's move leads, not the value before it.
    EXPECT_EQ(log, (std::vector<std::string>{"mode label", "title changed", "playlist selection",
                                             "volume 1029 at 50", "snooze left", "tap"}));
}

TEST_F(WindowServicesTest, KeysArePreTranslatedOnce)
{
    std::vector<int> keys;
    ProbeDialog dialog(130, context, [&](MessageMap& map, ProbeDialog&) {
        map.onKeyDown([&](int key) {
            keys.push_back(key);
            return key == Qt::Key_F1; // F1 is used up, the others go on
        });
    });
    modal.expect([&](CDialog& d) {
        QApplication::setActiveWindow(&d);
        auto* edit = d.GetDlgItemAs<QLineEdit>(1005);
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_A);
        QTest::keyClick(edit, Qt::Key_F1);
        // A button passes F2 on to the dialog; the handler still sees it once.
        QWidget* button = d.GetDlgItem(1014);
        button->setFocus();
        QTest::keyClick(button, Qt::Key_F2);
        EXPECT_EQ(edit->text(), "a");
        d.EndDialog(IDOK);
    });
    dialog.DoModal();
    EXPECT_EQ(keys, (std::vector<int>{Qt::Key_A, Qt::Key_F1, Qt::Key_F2}));
}

TEST_F(WindowServicesTest, TimersFireInOrderOfTheirDueTimes)
{
    CPreviewDialog dialog(102, context);
    ASSERT_TRUE(dialog.Create());
    dialog.SetTimer(1, 1000);
    dialog.SetTimer(2, 300);
    timers.advance(1000);
    EXPECT_EQ(dialog.timerMessages(), (std::vector<int>{2, 2, 2, 1}));

    // Starting a running timer again starts its period again.
    dialog.SetTimer(1, 1000);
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
    ProbeDialog owner(102, context, [&](MessageMap& map, ProbeDialog& self) {
        map.onTimer([&, d = &self](int id) {
            log.push_back("owner " + std::to_string(id));
            if (id == 2) {
                d->KillTimer(2);
                CPreviewDialog nested(148, context);
                nested.DoModal();
                log.push_back("nested ended");
            }
        });
    });
    // Inside the nested run two seconds pass: the owner's clock timer keeps firing.
    modal.expect([&](CDialog& d) {
        d.SetTimer(1, 1000);
        timers.advance(100);
        d.SetTimer(2, 50);
        timers.advance(3000);
        d.EndDialog(IDOK);
    });
    modal.expect([&](CDialog& d) {
        timers.advance(2000);
        d.EndDialog(IDCANCEL);
    });
    owner.DoModal();
    EXPECT_EQ(log, (std::vector<std::string>{"owner 2", "owner 1", "owner 1", "nested ended",
                                             "owner 1"}));
    // The owner's loop has ended: its timers stopped with it.
    EXPECT_EQ(timers.runningCount(), 0);
    timers.advance(5000);
    EXPECT_EQ(log.size(), 5u);
}

TEST_F(WindowServicesTest, PostedMessagesArriveThroughTheEventLoop)
{
    std::vector<std::pair<std::intptr_t, std::intptr_t>> received;
    ProbeDialog dialog(102, context, [&](MessageMap& map, ProbeDialog&) {
        map.onUser([&](std::intptr_t w, std::intptr_t l) { received.emplace_back(w, l); });
    });
    ASSERT_TRUE(dialog.Create());
    dialog.PostUserMessage(0, -1);
    dialog.PostUserMessage(0, 3456031);
    EXPECT_TRUE(received.empty()); // posted, not sent
    QCoreApplication::processEvents();
    EXPECT_EQ(received,
              (std::vector<std::pair<std::intptr_t, std::intptr_t>>{{0, -1}, {0, 3456031}}));
}

TEST_F(WindowServicesTest, UpDownDocksOnItsBuddyAndSteps)
{
    CPreviewDialog editor(130, context);
    ASSERT_TRUE(editor.Create());
    auto* upDown = editor.GetDlgItemAs<UpDownControl>(1012);
    auto* buddy = editor.GetDlgItemAs<QLineEdit>(1010);
    ASSERT_EQ(upDown->GetBuddy(), buddy);
    // Docked inside the edit's template rectangle, at its right end.
    QRect editRect = editor.MapDialogRect(QRect(63, 56, 24, 14));
    EXPECT_EQ(upDown->geometry().right(), editRect.right());
    EXPECT_EQ(buddy->geometry().right(), editRect.right() - upDown->width());
    EXPECT_EQ(upDown->geometry().top(), editRect.top());

    upDown->SetRange(10, 32767);
    buddy->setText("31");
    upDown->Step(+1);
    EXPECT_EQ(buddy->text(), "32");
    buddy->setText("10");
    upDown->Step(-1);
    EXPECT_EQ(buddy->text(), "10"); // held at the bottom of the range
    QTest::mouseClick(upDown, Qt::LeftButton, {}, QPoint(upDown->width() / 2, 1));
    EXPECT_EQ(upDown->GetPos(), 11);
}

} // namespace
