// The alarm list: the shortening rule, and the rows as they are drawn.

#include "resources/ResourceIds.h"
#include "resources/StringIds.h"
#include "testing/qt/GuiTestSupport.h"
#include "ui/main/AlarmListCtrl.h"
#include "ui/main/AlarmRowDelegate.h"
#include "ui/main/MainDialog.h"
#include "ui/main/ShortenedText.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPainter>
#include <QTest>
#include <QTreeWidget>

using namespace quellor;

namespace {

TEST(ShortenedTextTest, FitsOrEndsInDots)
{
    // Font metrics need a QApplication, so one exists before any font is measured. A fixed
    // 13-pixel font keeps every width stable across the cases.
    test::EnsureApplication();
    QFont font;
    font.setPixelSize(13);
    const QFontMetrics metrics(font);
    const QString text = QStringLiteral("07:30:00 - Work -  [Mo] [Tu]");
    // The whole text's width and the width of the dots alone are the two thresholds the cases are
    // built around.
    const int whole = metrics.horizontalAdvance(text);
    const int dots = metrics.horizontalAdvance(QStringLiteral("..."));
    struct Case {
        const char* what;
        QString text;
        int width;
        QString shown;
    };
    // The longest start that, with "...", is narrower than the room.
    auto longestStart = [&](int width) {
        // Counts down from the full length, so the first candidate strictly narrower than the room
        // is the longest. When even no characters plus the dots fit, the dots alone are the
        // answer.
        for (qsizetype n = text.size(); n >= 0; --n) {
            QString candidate = text.left(n) + "...";
            if (metrics.horizontalAdvance(candidate) < width)
                return candidate;
        }
        return QStringLiteral("...");
    };
    // The first case pins that a text exactly as wide as the room stays whole, while a shortened
    // one must be strictly narrower. Width 0 and a width below the dots both give the dots alone,
    // and an empty text stays empty even with no room.
    const Case cases[] = {
        {"fits exactly", text, whole, text},
        {"one pixel too narrow", text, whole - 1, longestStart(whole - 1)},
        {"half as wide", text, whole / 2, longestStart(whole / 2)},
        {"narrower than the dots", text, dots - 1, "..."},
        {"no room at all", text, 0, "..."},
        {"empty", QString(), 0, QString()},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ShortenedText(c.text, c.width, metrics), c.shown) << c.what;
        // Only a real shortening is held to the width: the dots alone may be wider than a tiny
        // room.
        if (c.shown != c.text && c.shown != "...") {
            EXPECT_LT(metrics.horizontalAdvance(c.shown), c.width) << c.what;
        }
    }
    EXPECT_TRUE(ShortenedText(text, whole - 1, metrics).endsWith("..."));
    // A character beyond the basic plane is never cut in half.
    const QString clef = QString(40, 'a') + QString::fromUcs4(U"\U0001D11E") + "bbbb";
    // The character after the forty letters takes two UTF-16 units. Stepping the width by 3 pixels
    // walks the cut up to it and past it, and the unit just before the dots must never be the
    // first half of that pair.
    for (int width = 0; width < metrics.horizontalAdvance(clef); width += 3) {
        const QString shown = ShortenedText(clef, width, metrics);
        EXPECT_FALSE(shown.size() > 3 && shown[shown.size() - 4].isHighSurrogate()) << width;
    }
    // Ten thousand characters are shortened quickly and correctly.
    const QString huge(10000, 'x');
    const QString shown = ShortenedText(huge, 200, metrics);
    // The result fits in 200 pixels, and the same start with one more 'x' before the dots does
    // not, so the cut is the longest one possible.
    EXPECT_LT(metrics.horizontalAdvance(shown), 200);
    EXPECT_GE(metrics.horizontalAdvance(shown.left(shown.size() - 3) + "x..."), 200);
}

// Each test builds its own main dialog over three stored alarms and runs its checks inside the
// dialog's modal loop.
class AlarmListTest : public test::GuiTest {
protected:
    // The list as the main window shows it, with three alarms; the second is current.
    void WithThreeRows(const std::function<void(CMainDialog&, QTreeWidget&)>& script)
    {
        // The clock is set before the alarms are made, so each one is created at 06:00 and set for
        // 7, 8 or 9 o'clock that same day, with titles "Alarm 7" to "Alarm 9".
        device.simClock().set(MakeTimePoint(2026, 12, 16, 6, 0, 0));
        for (int hour : {7, 8, 9}) {
            CAlarm alarm(device.clock().now());
            alarm.setTimeOnDate({2026, 12, 16}, hour * 3600);
            alarm.SetTitle("Alarm " + std::to_string(hour));
            app.storage().SaveAlarm(alarm);
        }
        CMainDialog window(context);
        // The script is queued before DoModal and runs once the modal loop is up. The window is
        // made active first so that focus changes in the script take effect, and EndDialog lets
        // DoModal return.
        modal.expect([&](CDialog&) {
            QApplication::setActiveWindow(&window);
            window.list().SetCurrentItem(1);
            script(window, *window.list().view());
            window.EndDialog(IDOK);
        });
        window.DoModal();
    }

    // Compares red, green and blue within 8 levels each and ignores alpha, which leaves room for
    // the tint a focus rectangle adds.
    static bool Near(QColor a, QColor b)
    {
        return std::abs(a.red() - b.red()) <= 8 && std::abs(a.green() - b.green()) <= 8 &&
               std::abs(a.blue() - b.blue()) <= 8;
    }

    static QRect RowRect(QTreeWidget& view, int row)
    {
        return view.visualItemRect(view.topLevelItem(row));
    }
};

TEST_F(AlarmListTest, TheCurrentRowIsHighlightedWithOrWithoutFocus)
{
    WithThreeRows([&](CMainDialog& window, QTreeWidget& view) {
        const QColor highlight = view.palette().color(QPalette::Highlight);
        const QColor base = view.palette().color(QPalette::Base);
        // Each sample grabs a fresh image of the viewport, so it reflects the focus change just
        // made. The point is 4 pixels inside the column's right edge, at the row's vertical
        // middle.
        auto colourAt = [&](int row) {
            QImage shot = view.viewport()->grab().toImage();
            QRect rect = RowRect(view, row);
            // In the label, between the end of its text and the focus rectangle.
            return shot.pixelColor(window.list().GetColumnWidth() - 4, rect.center().y());
        };
        // Row 1 stays current throughout. The check runs once with the list focused and once with
        // focus on the Add button, and the highlight must show both times.
        for (bool listFocused : {true, false}) {
            if (listFocused)
                view.setFocus();
            else
                window.GetDlgItem(IDC_ADD)->setFocus();
            EXPECT_EQ(view.hasFocus(), listFocused);
            // The focus rectangle tints what it frames a little.
            EXPECT_TRUE(Near(colourAt(0), base)) << listFocused;
            EXPECT_TRUE(Near(colourAt(1), highlight)) << listFocused;
            EXPECT_TRUE(Near(colourAt(2), base)) << listFocused;
        }
    });
}

TEST_F(AlarmListTest, TheFocusRectangleComesAndGoesWithTheFocus)
{
    WithThreeRows([&](CMainDialog& window, QTreeWidget& view) {
        // Grabs only row 1, the current row, so the images differ only by what focus changes
        // there.
        auto row = [&] { return view.viewport()->grab(RowRect(view, 1)).toImage(); };
        window.GetDlgItem(IDC_ADD)->setFocus();
        const QImage without = row();
        view.setFocus();
        ASSERT_TRUE(view.hasFocus());
        const QImage with = row();
        EXPECT_NE(with, without) << "a focus rectangle is drawn";
        window.GetDlgItem(IDC_ADD)->setFocus();
        // A pixel-for-pixel match with the first grab shows the rectangle leaves no trace once
        // focus leaves.
        EXPECT_EQ(row(), without) << "and goes with the focus";
    });
}

TEST_F(AlarmListTest, AColumnNarrowerThanTheDotsShowsTheDots)
{
    WithThreeRows([&](CMainDialog& window, QTreeWidget& view) {
        AlarmRowDelegate& delegate = *window.list().delegate();
        const QFontMetrics metrics(view.font());
        // The room the delegate keeps beside the text, so each cell below gives the text exactly
        // textRoom pixels.
        const int lampRoom = delegate.WidthBesideText(metrics);
        const QString text = window.list().GetItemText(0);
        struct Case {
            const char* what;
            int textRoom;
            QString shown;
        };
        const int whole = metrics.horizontalAdvance(text);
        const Case cases[] = {
            {"whole", whole, text},
            {"one pixel short", whole - 1, ShortenedText(text, whole - 1, metrics)},
            {"narrower than the dots", metrics.horizontalAdvance("...") - 1, "..."},
        };
        for (const Case& c : cases) {
            // The row as the list draws it, in a column just wide enough for `textRoom`.
            const QRect cell(0, 0, lampRoom + c.textRoom, RowRect(view, 0).height());
            QImage drawn(cell.size(), QImage::Format_ARGB32);
            {
                QPainter painter(&drawn);
                QStyleOptionViewItem option;
                option.initFrom(&view);
                option.rect = cell;
                option.font = view.font();
                // The delegate paints row 0 as the list would, but into a cell whose width the
                // case chooses.
                delegate.paint(&painter, option, view.model()->index(0, 0));
            }
            // The same row with the expected text drawn by hand.
            QImage expected(cell.size(), QImage::Format_ARGB32);
            {
                QPainter painter(&expected);
                painter.setFont(view.font());
                painter.fillRect(cell, view.palette().brush(QPalette::Base));
                // The icon area is copied from the delegate's own drawing, so the icon's pixels
                // match by construction and the comparison tests everything around it. The text is
                // drawn without clipping, so the dots may run past a cell narrower than
                // themselves.
                const auto g = delegate.RowGeometry(cell, metrics);
                painter.drawPixmap(g.icon, QPixmap::fromImage(drawn.copy(g.icon)));
                painter.setPen(view.palette().color(QPalette::Text));
                painter.drawText(g.text,
                                 Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine |
                                     Qt::TextDontClip,
                                 c.shown);
            }
            EXPECT_EQ(drawn, expected) << c.what;
        }
    });
}

TEST_F(AlarmListTest, TheListHasOneColumnNoHeaderAndNoEditing)
{
    WithThreeRows([&](CMainDialog& window, QTreeWidget& view) {
        EXPECT_TRUE(view.isHeaderHidden());
        EXPECT_EQ(view.columnCount(), 1);
        EXPECT_EQ(view.editTriggers(), QAbstractItemView::NoEditTriggers);
        EXPECT_EQ(view.selectionMode(), QAbstractItemView::SingleSelection);
        // A tap makes a row current.
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, RowRect(view, 2).center());
        // The rows are in time order, so row 2 is the 9 o'clock alarm.
        EXPECT_EQ(window.list().GetCurrentItem(), 2);
        EXPECT_EQ(window.list().GetAlarm(2)->GetTitle(), "Alarm 9");
        // Indexes past the last row or below zero give null, and deleting a row that does not
        // exist returns false.
        EXPECT_EQ(window.list().GetAlarm(3), nullptr);
        EXPECT_EQ(window.list().GetAlarm(-1), nullptr);
        EXPECT_FALSE(window.list().DeleteItem(3));
    });
}

} // namespace
