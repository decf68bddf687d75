// Colours, themed controls, the titled dialog base and the About box.

#include "resources/ResourceIds.h"
#include "testing/qt/GuiTestSupport.h"
#include "testing/qt/PreviewDialog.h"
#include "ui/main/AboutDialog.h"
#include "ui/theme/Colours.h"
#include "ui/theme/ThemedControls.h"
#include "ui/theme/TitledDialog.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QPainter>
#include <QTest>

using namespace quellor;
using quellor::test::GuiTest;

namespace {

// TextColorFor picks whichever of kDarkText and kLightText contrasts more with a packed
// background; the grey 114 and grey 115 pair marks where the choice flips from light to dark on a
// neutral grey.
TEST(ColoursTest, TextColourHasTheHigherContrast)
{
    struct Case {
        const char* name;
        int red, green, blue;
        std::uint32_t text;
    };
    // Every preset but Black reads better in dark text; the default blue was white text at a
    // contrast of about 2:1 under the old mean-above-190 rule.
    const Case cases[] = {
        {"Blue", 140, 170, 230, kDarkText},      {"Red", 250, 60, 60, kDarkText},
        {"Green", 50, 200, 50, kDarkText},       {"Pink", 250, 100, 190, kDarkText},
        {"Orange", 250, 180, 10, kDarkText},     {"Black", 0, 0, 0, kLightText},
        {"White", 255, 255, 255, kDarkText},     {"Grey", 170, 170, 170, kDarkText},
        {"dark blue", 0, 0, 128, kLightText},    {"dark red", 128, 0, 0, kLightText},
        {"grey 114", 114, 114, 114, kLightText}, {"grey 115", 115, 115, 115, kDarkText},
    };
    for (const Case& c : cases) {
        // ValueFromColor packs red into the low byte and blue into the high byte, so (140, 170,
        // 230) gives 140 + 170·256 + 230·65536 = 15116940, as checked below.
        std::uint32_t value = ValueFromColor(QColor(c.red, c.green, c.blue));
        EXPECT_EQ(TextColorFor(value), c.text) << c.name;
        // Whichever is chosen, it is the better of the two.
        std::uint32_t other = c.text == kDarkText ? kLightText : kDarkText;
        // This must hold both ways, so a case whose expected colour is wrong also fails here and
        // not only on the equality above.
        EXPECT_GE(ContrastRatio(c.text, value), ContrastRatio(other, value)) << c.name;
    }
    // The ratio runs from 1 for two equal colours up to 21 for black on white, and the order of
    // its arguments does not matter for these two cases.
    EXPECT_NEAR(ContrastRatio(0, 0xFFFFFF), 21.0, 1e-9);
    EXPECT_NEAR(ContrastRatio(0x808080, 0x808080), 1.0, 1e-9);
    EXPECT_GT(ContrastRatio(kDarkText, kDefaultBgColor), 7.0) << "the default reads well";
    EXPECT_EQ(ValueFromColor(QColor(140, 170, 230)), 15116940u);
    EXPECT_EQ(ColorFromValue(kDarkText), QColor(20, 20, 5));
    EXPECT_EQ(ColorFromValue(kLightText), QColor(230, 230, 250));
}

// OnCtlColorRule answers by the kind of window: statics and buttons get the brush, dark text on
// white and a transparent background; the dialog gets only the brush; edits, list boxes and scroll
// bars get nullptr and nothing set, so they keep their defaults.
TEST(ColoursTest, RuleByKindOfWindow)
{
    QBrush brush(Qt::white);
    const std::uint32_t white = 0xFFFFFF;
    for (CtlColorKind kind : {CtlColorKind::Static, CtlColorKind::Button}) {
        CtlColor request(nullptr, kind);
        EXPECT_EQ(OnCtlColorRule(request, brush, white), &brush);
        EXPECT_EQ(request.textColor(), ColorFromValue(kDarkText));
        EXPECT_TRUE(request.transparent());
    }
    CtlColor dialog(nullptr, CtlColorKind::Dialog);
    EXPECT_EQ(OnCtlColorRule(dialog, brush, white), &brush);
    // textColor() tests false here, so a dialog request leaves its text colour unset.
    EXPECT_FALSE(dialog.textColor());
    for (CtlColorKind kind : {CtlColorKind::Edit, CtlColorKind::ListBox, CtlColorKind::ScrollBar}) {
        CtlColor request(nullptr, kind);
        EXPECT_EQ(OnCtlColorRule(request, brush, white), nullptr);
        EXPECT_FALSE(request.textColor());
        EXPECT_FALSE(request.transparent());
    }
}

class ThemeTest : public GuiTest {};

// The test runs a light and a dark background, so each one must flip the text colour between dark
// and light.
TEST_F(ThemeTest, DialogsPaintTheirSurfaceAndTextsInTheSettingsColours)
{
    struct Case {
        std::uint32_t background;
        QColor text;
    };
    for (Case c :
         {Case{0xFFFFFF, ColorFromValue(kDarkText)}, Case{0, ColorFromValue(kLightText)}}) {
        app.SetBgColor(c.background);
        CPreviewDialog options(IDD_OPTIONS, context);
        ASSERT_TRUE(options.Create());
        // The palette is read only after UpdateColors, which applies the app's current background
        // to the created dialog.
        options.UpdateColors();
        EXPECT_EQ(options.palette().color(QPalette::Window), ColorFromValue(c.background));
        // Statics and check boxes: the text colour on the dialog's colour.
        for (int id : {IDC_LANGUAGE_LABEL, IDC_DOUBLE_CLICK_LABEL, IDC_FULL_PATH, IDC_END_SOUND}) {
            QWidget* control = options.GetDlgItem(id);
            EXPECT_EQ(control->palette().color(QPalette::WindowText), c.text) << id;
            // With no fill of their own, statics and check boxes show the dialog's colour behind
            // their text.
            EXPECT_FALSE(control->autoFillBackground()) << id;
        }
        // Edits, combo boxes and push buttons keep the platform's colours.
        QPalette platform = QApplication::palette();
        // IDC_RED is an edit, IDC_LANGUAGE a combo box and IDOK a push button; their palettes must
        // equal the application palette.
        for (int id : {IDC_RED, IDC_LANGUAGE, IDOK}) {
            QWidget* control = options.GetDlgItem(id);
            EXPECT_EQ(control->palette().color(QPalette::Base), platform.color(QPalette::Base))
                << id;
            EXPECT_EQ(control->palette().color(QPalette::Text), platform.color(QPalette::Text))
                << id;
            EXPECT_EQ(control->palette().color(QPalette::ButtonText),
                      platform.color(QPalette::ButtonText))
                << id;
        }
    }
}

// A dialog takes its colour when it opens: changing the setting while it is up and repainting
// leaves it white, and only the next dialog created turns black.
TEST_F(ThemeTest, AnOpenDialogKeepsItsColour)
{
    app.SetBgColor(0xFFFFFF);
    CAboutDialog about(context);
    modal.expect([&](CDialog& d) {
        app.SetBgColor(0); // the options dialog changed it meanwhile
        d.Invalidate();
        EXPECT_EQ(d.palette().color(QPalette::Window), QColor(Qt::white));
        QImage shot = d.grab().toImage();
        // The pixel is taken 3 px in from the bottom-right corner so it lands on the dialog's
        // surface, where no control is drawn.
        EXPECT_EQ(shot.pixelColor(shot.width() - 3, shot.height() - 3), QColor(Qt::white));
        d.EndDialog(IDOK);
    });
    about.DoModal();
    CAboutDialog next(context);
    ASSERT_TRUE(next.Create());
    next.UpdateColors();
    EXPECT_EQ(next.palette().color(QPalette::Window), QColor(Qt::black));
}

TEST_F(ThemeTest, ThemedControlsKeepTheirBehaviourWithoutContextMenus)
{
    CPreviewDialog options(IDD_OPTIONS, context);
    ASSERT_TRUE(options.Create());
    CMyEdit red;
    CMyComboBox colours;
    CMyButton fullPath;
    ASSERT_TRUE(red.Attach(options, IDC_RED));
    ASSERT_TRUE(colours.Attach(options, IDC_COLOR));
    ASSERT_TRUE(fullPath.Attach(options, IDC_FULL_PATH));
    // Attach returns false when the id names a control of another type or, as with 4242, no
    // control at all.
    EXPECT_FALSE(CMyEdit().Attach(options, IDC_LANGUAGE_LABEL)); // a static is no edit
    EXPECT_FALSE(CMyButton().Attach(options, 4242));

    for (QWidget* control : {static_cast<QWidget*>(red.get()), static_cast<QWidget*>(colours.get()),
                             static_cast<QWidget*>(fullPath.get())}) {
        EXPECT_EQ(control->contextMenuPolicy(), Qt::PreventContextMenu);
        // Child widgets, such as the parts inside a combo box, must block menus too, or a hold on
        // them could still raise one.
        for (QWidget* part : control->findChildren<QWidget*>())
            EXPECT_EQ(part->contextMenuPolicy(), Qt::PreventContextMenu);
    }
    // A tap and hold asks for no menu: the request stays with the control and is dropped.
    QContextMenuEvent hold(QContextMenuEvent::Mouse, QPoint(2, 2), red->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(red.get(), &hold);
    // With no popup active, the hold event was dropped instead of opening a menu.
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    // The dialog's surface handles taps itself (an empty handler) and raises no menu either.
    EXPECT_EQ(options.contextMenuPolicy(), Qt::PreventContextMenu);

    // A tap still does what the control does.
    options.show();
    QTest::mouseClick(fullPath.get(), Qt::LeftButton);
    EXPECT_TRUE(fullPath->isChecked());
    QTest::keyClicks(red.get(), "250");
    EXPECT_EQ(red->text(), "250");
}

// The dialog counts its PaintContents calls, so the tests can check that the strip painting still
// hands over to the contents each time.
class CountingTitledDialog : public CTitledDialog {
public:
    using CTitledDialog::CTitledDialog;
    int contentsPainted = 0;

protected:
    void PaintContents(QPainter&) override { ++contentsPainted; }
};

// The count covers rows top up to but not including bottom, across the image's full width.
int CountPixels(const QImage& image, int top, int bottom, const std::function<bool(QColor)>& match)
{
    int count = 0;
    for (int y = top; y < bottom; ++y) {
        for (int x = 0; x < image.width(); ++x)
            count += match(image.pixelColor(x, y)) ? 1 : 0;
    }
    return count;
}

TEST_F(ThemeTest, TitledDialogPaintsItsStrip)
{
    // "Title" pixels are strongly blue with little red or green; the black line and the background
    // both fail this test.
    auto isTitle = [](QColor c) { return c.blue() > 100 && c.red() < 60 && c.green() < 60; };
    auto isBlack = [](QColor c) { return c == QColor(Qt::black); };

    CountingTitledDialog dialog(IDD_FILE_OPEN, context);
    ASSERT_TRUE(dialog.Create());
    for (QWidget* control : dialog.controls())
        control->hide(); // only the strip
    dialog.resize(240, 200);
    dialog.m_title = "File Open";
    QImage shot = dialog.grab().toImage();
    EXPECT_EQ(dialog.contentsPainted, 1);
    // Row 22 lies just below the 22-px strip (m_height below), so it holds the separating line,
    // one black pixel per column.
    EXPECT_EQ(CountPixels(shot, 22, 23, isBlack), 240); // the line across the whole width
    EXPECT_GT(CountPixels(shot, 0, 22, isTitle), 20);   // the title
    EXPECT_EQ(CountPixels(shot, 23, 200, isTitle), 0);

    // A title too long for the strip stays on one line.
    dialog.m_title = QString("File Open ").repeated(10);
    shot = dialog.grab().toImage();
    EXPECT_EQ(CountPixels(shot, 23, 200, isTitle), 0);
    // A long title cut off on one line still fills much of the strip, hence more than 100 title
    // pixels and none below row 23.
    EXPECT_GT(CountPixels(shot, 0, 22, [&](QColor c) { return isTitle(c); }), 100);

    // After a resize the line spans the new width.
    dialog.resize(320, 200);
    shot = dialog.grab().toImage();
    EXPECT_EQ(CountPixels(shot, 22, 23, isBlack), 320);

    // Without a title: no text, no line, and the contents are still painted.
    dialog.m_title.clear();
    int before = dialog.contentsPainted;
    shot = dialog.grab().toImage();
    EXPECT_EQ(CountPixels(shot, 0, 200, isBlack), 0);
    EXPECT_EQ(CountPixels(shot, 0, 200, isTitle), 0);
    EXPECT_EQ(dialog.contentsPainted, before + 1);

    EXPECT_EQ(dialog.m_titleStrip.m_height, 22);
    EXPECT_EQ(dialog.m_titleStrip.m_font.pixelSize(), 11);
    EXPECT_TRUE(dialog.m_titleStrip.m_font.bold());
}

// 15116940 is the packed Blue preset (140, 170, 230), so the About box's surface must come back as
// that colour.
TEST_F(ThemeTest, AboutBoxShowsTheIconAndEndsWithOk)
{
    app.SetBgColor(15116940);
    CAboutDialog about(context);
    modal.expect([&](CDialog& d) {
        EXPECT_EQ(d.windowTitle(), "Info");
        // The icon label is looked up by id -1.
        auto* icon = d.GetDlgItemAs<QLabel>(-1);
        ASSERT_NE(icon, nullptr);
        EXPECT_FALSE(icon->pixmap().isNull());
        EXPECT_EQ(d.palette().color(QPalette::Window), QColor(140, 170, 230));
        // A tap on the surface does nothing.
        QTest::mouseClick(&d, Qt::LeftButton, {}, QPoint(d.width() - 2, d.height() - 2));
        // A click on a bare part of the surface must leave the dialog open; only OK ends it, and
        // DoModal then returns IDOK.
        EXPECT_FALSE(d.IsEnded());
        QTest::mouseClick(d.GetDlgItem(IDOK), Qt::LeftButton);
    });
    EXPECT_EQ(about.DoModal(), IDOK);
}

} // namespace
