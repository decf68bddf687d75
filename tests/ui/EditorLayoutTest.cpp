// The editor and the picker in every language and screen shape: every text fits its control
// (on one line, or wrapped where the control wraps and has the height), the snooze field shows
// five digits beside its arrows, the times fit the time control, the square layout has its OK
// button, and the picker's columns show their texts and fill the list.

#include "core/Localization.h"
#include "resources/ResourceIds.h"
#include "tests/ui/EditorTestSupport.h"
#include "ui/framework/Controls.h"

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTreeWidget>

using namespace quellor;
using quellor::test::EditorTest;

namespace {

struct Shape {
    int width, height;
};
constexpr Shape kShapes[] = {{240, 320}, {320, 240}, {240, 240}, {480, 640}, {1280, 800}};

// Why the control's text does not fit, or nothing when it does.
std::string Overflow(QWidget* control)
{
    const QString text = GetWindowText(control);
    if (text.isEmpty() || !control->isVisible())
        return {};
    const QFontMetrics metrics(control->font());
    const QRect area = control->rect();
    int textWidth = area.width();
    bool wraps = false;
    if (auto* label = qobject_cast<QLabel*>(control)) {
        wraps = label->wordWrap();
        textWidth -= 2 * label->margin() + 2 * label->frameWidth();
    } else if (auto* box = qobject_cast<QCheckBox*>(control)) {
        QStyleOptionButton option;
        option.initFrom(box);
        textWidth -= box->style()->pixelMetric(QStyle::PM_IndicatorWidth, &option, box) +
                     box->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, &option, box);
        wraps = box->sizePolicy().hasHeightForWidth() || area.height() >= 2 * metrics.height();
    } else if (auto* button = qobject_cast<QPushButton*>(control)) {
        // The style draws a button's text across the button inside its frame.
        textWidth -= 2 * button->style()->pixelMetric(QStyle::PM_DefaultFrameWidth) + 2;
    } else {
        return {};
    }
    const QRect needed = metrics.boundingRect(QRect(0, 0, std::max(textWidth, 1), 10000),
                                              wraps ? Qt::TextWordWrap : 0, text);
    if (needed.width() > textWidth)
        return "needs " + std::to_string(needed.width()) + " of " + std::to_string(textWidth) +
               " pixels";
    if (needed.height() > area.height() + 1)
        return "needs " + std::to_string(needed.height()) + " pixels of height, has " +
               std::to_string(area.height());
    return {};
}

// Whether an edit shows `text` whole beside the up-down docked onto it.
bool ShowsWhole(QLineEdit* edit, const QString& text)
{
    const int frame = edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, edit);
    const QMargins margins = edit->textMargins();
    const int room = edit->width() - 2 * frame - 4 /* the edit's own margin */ - margins.left() -
                     margins.right();
    return QFontMetrics(edit->font()).horizontalAdvance(text) <= room;
}

TEST_F(EditorTest, EveryTextFitsInEveryLanguageAndShape)
{
    for (const LanguageChoice& language : kLanguageChoices) {
        for (const Shape& shape : kShapes) {
            app.SetLanguageOffset(language.offset);
            screen().setSize(shape.width, shape.height);
            CAlarm& alarm = NewAlarm();
            alarm.SetPlaylist({"/x/a.mp3"});
            for (int mode = 0; mode < 2; ++mode) {
                Edit(alarm, [&](CEditAlarm& d) {
                    SCOPED_TRACE(std::string(language.name) + " " + std::to_string(shape.width) +
                                 "x" + std::to_string(shape.height) + (mode ? " remaining" : ""));
                    if (mode)
                        d.SendCommand(IDC_TIME_MODE);
                    // A time that needs the most room in the locale's picture.
                    d.GetDlgItemAs<QDateTimeEdit>(IDC_TIME)->setTime(QTime(22, 58, 58));
                    for (QWidget* control : d.controls()) {
                        const std::string why = Overflow(control);
                        EXPECT_EQ(why, "") << "control " << ControlId(control).value_or(-1) << " \""
                                           << GetWindowText(control).toStdString() << "\"";
                    }
                    // Snoozes run up to 32767 seconds; the quiz starts at a ring of two digits.
                    EXPECT_TRUE(ShowsWhole(d.GetDlgItemAs<QLineEdit>(IDC_SNOOZE), "32767"));
                    EXPECT_TRUE(ShowsWhole(d.GetDlgItemAs<QLineEdit>(IDC_QUIZ), "99"));
                    auto* time = d.GetDlgItemAs<QDateTimeEdit>(IDC_TIME);
                    EXPECT_GE(time->width(), time->sizeHint().width()) << "the time is cut";
                    QWidget* ok = d.GetDlgItem(IDOK);
                    EXPECT_TRUE(ok->isVisible());
                    EXPECT_TRUE(d.rect().contains(ok->geometry())) << "OK is out of reach";
                    d.SendCommand(IDCANCEL);
                });
            }
        }
    }
}

TEST_F(EditorTest, ThePickersColumnsShowTheirTextsWholeInEveryLanguageAndShape)
{
    for (const LanguageChoice& language : kLanguageChoices) {
        for (const Shape& shape : kShapes) {
            app.SetLanguageOffset(language.offset);
            screen().setSize(shape.width, shape.height);
            CFileOpenDialog picker(context);
            modal.expect([&](CDialog& d) {
                SCOPED_TRACE(std::string(language.name) + " " + std::to_string(shape.width) + "x" +
                             std::to_string(shape.height));
                auto* list = d.GetDlgItemAs<QTreeWidget>(IDC_FILE_LIST);
                ASSERT_GT(list->topLevelItemCount(), 0);
                const QFontMetrics metrics(list->font());
                int total = 0;
                for (int column = 0; column < 3; ++column) {
                    const int width = list->header()->sectionSize(column);
                    total += width;
                    EXPECT_GE(width, metrics.horizontalAdvance(list->headerItem()->text(column)))
                        << column;
                    if (column == 0)
                        continue;
                    for (int row = 0; row < list->topLevelItemCount(); ++row)
                        EXPECT_GT(width,
                                  metrics.horizontalAdvance(list->topLevelItem(row)->text(column)))
                            << column;
                }
                // The columns fill the list: no wasted room, nothing to scroll sideways.
                EXPECT_LE(total, list->viewport()->width());
                EXPECT_GE(total, list->viewport()->width() - 2);
                // The list shows more than a couple of rows.
                EXPECT_GE(list->viewport()->height(),
                          4 * list->visualItemRect(list->topLevelItem(0)).height());
                d.EndDialog(IDCANCEL);
            });
            picker.m_filter = "All|*.*";
            picker.DoModal();
        }
    }
}

} // namespace
