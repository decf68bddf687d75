// Layout by screen shape: the shape, the relayout from a template, the size messages of a
// rotation, and the quiz window's size.

#include "ui/framework/Relayout.h"
#include "platform/linux/LinuxScreen.h"
#include "resources/ResourceIds.h"
#include "resources/format/WindowStyles.h"
#include "testing/TestSupport.h"
#include "testing/qt/GuiTestSupport.h"
#include "testing/qt/PreviewDialog.h"
#include "ui/editor/EditorTemplates.h"
#include "ui/framework/ControlFactory.h"
#include "ui/framework/Controls.h"
#include "ui/framework/ScreenShape.h"
#include "ui/main/MainWindowTemplates.h"
#include "ui/ringing/QuizLayout.h"
#include "ui/ringing/RingingTemplates.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include <QGuiApplication>
#include <QScreen>

#include <fstream>
#include <map>

using namespace quellor;
using namespace quellor::style;
using quellor::test::GuiTest;

namespace {

DialogTemplate Template(int id)
{
    return ParseDialogTemplate(BuiltInResources().find(ResourceType::Dialog, id)).value();
}

DialogItem Item(std::uint16_t id, ControlAtom atom, std::uint32_t style, NameOrOrdinal title,
                QRect rect)
{
    DialogItem item;
    item.id = id;
    item.style = WS_CHILD | WS_VISIBLE | style;
    item.windowClass = NameOrOrdinal::Ordinal(static_cast<std::uint16_t>(atom));
    item.title = std::move(title);
    item.x = static_cast<std::int16_t>(rect.x());
    item.y = static_cast<std::int16_t>(rect.y());
    item.cx = static_cast<std::int16_t>(rect.width());
    item.cy = static_cast<std::int16_t>(rect.height());
    return item;
}

std::map<int, QRect> Geometries(const CDialog& dialog)
{
    std::map<int, QRect> out;
    for (QWidget* control : dialog.controls())
        out[ControlId(control).value_or(-1)] = control->geometry();
    return out;
}

TEST(ScreenShapeTest, ShapesScalesAndTheQuizSize)
{
    EXPECT_EQ(GetScreenShape(240, 320), ScreenShape::Portrait);
    EXPECT_EQ(GetScreenShape(320, 240), ScreenShape::Landscape);
    EXPECT_EQ(GetScreenShape(240, 240), ScreenShape::Square);
    EXPECT_EQ(OrientationCode(ScreenShape::None), 10);
    EXPECT_EQ(kMainWindowTemplates.TemplateFor(ScreenShape::Landscape), IDD_MAIN_LANDSCAPE);
    EXPECT_EQ(kQuizTemplates.created, IDD_QUIZ_LANDSCAPE);

    struct Case {
        int width, height;
        QSize quiz;
    };
    const Case cases[] = {
        {240, 320, {188, 265}}, {480, 640, {376, 530}}, {320, 240, {276, 156}},
        {240, 240, {225, 195}}, {640, 480, {552, 312}},
    };
    for (const Case& c : cases) {
        double scale = DialogScale(c.width, c.height);
        EXPECT_EQ(QuizWindowSize(GetScreenShape(c.width, c.height), scale), c.quiz) << c.width;
    }
    // A phone's screen: the templates grow to its width; a desktop's: a fixed factor.
    EXPECT_DOUBLE_EQ(DialogScale(360, 720), 1.5);
    EXPECT_DOUBLE_EQ(DialogScale(720, 360), 1.5);
    EXPECT_FALSE(IsDesktopScreen(360, 720));
    EXPECT_TRUE(IsDesktopScreen(1920, 1080));
    EXPECT_DOUBLE_EQ(DialogScale(1920, 1080), DesktopDialogScale());
    EXPECT_GE(DesktopDialogScale(), 1.0);
}

TEST(ScreenServiceTest, SimulatedAndQtScreens)
{
    struct Case {
        const char* text;
        bool ok;
        int width, height;
    };
    for (const Case& c :
         {Case{"320x240", true, 320, 240}, Case{"480X640", true, 480, 640},
          Case{"240 x 240", true, 240, 240}, Case{"0x240", false, 0, 0}, Case{"320x", false, 0, 0},
          Case{"320x240x1", false, 0, 0}, Case{"wide", false, 0, 0}}) {
        int width = 0, height = 0;
        EXPECT_EQ(SimScreen::parse(c.text, width, height), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(std::pair(width, height), std::pair(c.width, c.height)) << c.text;
        }
    }

    // A folder's screen file, and every change told to the listeners.
    quellor::test::TempDir dir;
    std::ofstream(dir.file("screen")) << "320x240\n";
    SimScreen screen = SimScreen::inFolder(dir.path());
    EXPECT_EQ(std::pair(screen.width(), screen.height()), std::pair(320, 240));
    int heard = 0;
    int id = screen.addListener([&] { ++heard; });
    screen.setSize(240, 320);
    screen.setWorkArea({0, 26, 240, 294});
    EXPECT_EQ(heard, 2);
    EXPECT_EQ(screen.workArea(), (IScreen::Rect{0, 26, 240, 294}));
    screen.removeListener(id);
    screen.setSize(240, 240);
    EXPECT_EQ(heard, 2);

    // The desktop's screen is Qt's primary screen.
    quellor::test::EnsureApplication();
    LinuxScreen qtScreen;
    QRect primary = QGuiApplication::primaryScreen()->geometry();
    EXPECT_EQ(std::pair(qtScreen.width(), qtScreen.height()),
              std::pair(primary.width(), primary.height()));
    EXPECT_GT(qtScreen.workArea().width, 0);
}

class RelayoutTest : public GuiTest {};

// Relayout from portrait to landscape must move every control the landscape template names and put
// back the template's texts. Expected pixels go through ControlGeometry on the mapped rectangle,
// so the test follows any per-kind adjustment ControlGeometry makes rather than hard-coding pixel
// values.
TEST_F(RelayoutTest, MovesEveryControlAndPutsBackTheTemplatesTexts)
{
    // The window is created from the portrait template so that every control starts somewhere
    // other than where the landscape template puts it.
    CPreviewDialog main(IDD_MAIN_PORTRAIT, context);
    ASSERT_TRUE(main.Create());
    // Texts set before the relayout must be overwritten. Afterwards the button reads the
    // template's "&add", not "Add".
    main.SetDlgItemText(IDC_ADD, "Add");
    main.SetDlgItemText(IDC_NEXT_ALARM, "Next alarm: 1:30:00");
    EXPECT_TRUE(RelayoutFromTemplate(main, IDD_MAIN_LANDSCAPE));
    for (const DialogItem& item : Template(IDD_MAIN_LANDSCAPE).items) {
        QWidget* control = main.GetDlgItem(item.id);
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(
            control->geometry(),
            ControlGeometry(control, main.MapDialogRect(QRect(item.x, item.y, item.cx, item.cy))))
            << item.id;
    }
    // These are the template's own texts, the same as the TextsAndStyles expectations for the main
    // window.
    EXPECT_EQ(main.GetDlgItemText(IDC_ADD), "&add");
    EXPECT_EQ(main.GetDlgItemText(IDC_NEXT_ALARM), "Remaining time: 00:00:00");
    // The layout size becomes the landscape template's 210 x 118 dialog units, the same size the
    // resource table test gives for that template.
    EXPECT_EQ(main.layoutSize(), QSize(210, 118));
    // Updates must be enabled again once the relayout finishes, or the window would stop
    // repainting.
    EXPECT_TRUE(main.updatesEnabled());
}

// A template without one of the window's controls leaves that control where it was.
TEST_F(RelayoutTest, AControlTheTemplateLacksStaysWhereItWas)
{
    // IDOK is removed from a copy of the square editor template. The copy is put in an overlay
    // under the same id, so only this test's context sees the shortened template.
    DialogTemplate square = Template(IDD_EDITOR_SQUARE);
    std::erase_if(square.items, [](const DialogItem& item) { return item.id == IDOK; });
    ResourceOverlay resources;
    resources.put(ResourceType::Dialog, IDD_EDITOR_SQUARE, SerializeDialogTemplate(square));
    WindowContext lacking(app, timers, modal, resources);
    CPreviewDialog editor(IDD_EDITOR_PORTRAIT, lacking);
    ASSERT_TRUE(editor.Create());
    QRect ok = editor.GetDlgItem(IDOK)->geometry();
    // A window control the template lacks is not a failure: the call still reports success, unlike
    // a template item the window lacks (see ReportsMissingControlsAndItemsWithoutId).
    EXPECT_TRUE(RelayoutFromTemplate(editor, IDD_EDITOR_SQUARE));
    EXPECT_EQ(editor.GetDlgItem(IDOK)->geometry(), ok);
    // The cancel button still moves to the square rectangle 113, 101, 44, 14 listed in the editor
    // table.
    EXPECT_EQ(editor.GetDlgItem(IDCANCEL)->geometry(),
              editor.MapDialogRect(QRect(113, 101, 44, 14)));
}

// A template that cannot be fully read must leave geometry and texts untouched and report failure.
// No half-applied layout is allowed.
TEST_F(RelayoutTest, BrokenOrMissingTemplatesChangeNothing)
{
    // Each broken case is cut from the valid serialised landscape template, so only the named
    // defect separates it from a template that would work.
    std::vector<std::uint8_t> good = SerializeDialogTemplate(Template(IDD_MAIN_LANDSCAPE));
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
    };
    std::vector<Case> cases = {
        {"empty", {}},
        {"header only", {good.begin(), good.begin() + 18}},
        {"cut in the middle", {good.begin(), good.begin() + static_cast<long>(good.size() / 2)}},
        {"one byte short", {good.begin(), good.end() - 1}},
    };
    // Raising byte 8 by one makes the header claim one more item than the bytes hold, as the case
    // label says. The parser then runs off the end while reading items.
    std::vector<std::uint8_t> moreItems = good;
    moreItems[8] = static_cast<std::uint8_t>(moreItems[8] + 1);
    cases.push_back({"one item more than there is", moreItems});

    for (const Case& c : cases) {
        ResourceOverlay resources;
        resources.put(ResourceType::Dialog, IDD_MAIN_LANDSCAPE, c.bytes);
        WindowContext broken(app, timers, modal, resources);
        CPreviewDialog main(IDD_MAIN_PORTRAIT, broken);
        ASSERT_TRUE(main.Create());
        // A text is set before the attempt so the test can see that no template text replaced it.
        main.SetDlgItemText(IDC_ADD, "Add");
        // Geometries are captured per control id before the call and compared afterwards, so any
        // single moved control fails the case.
        auto before = Geometries(main);
        EXPECT_FALSE(RelayoutFromTemplate(main, IDD_MAIN_LANDSCAPE)) << c.what;
        EXPECT_EQ(Geometries(main), before) << c.what;
        EXPECT_EQ(main.GetDlgItemText(IDC_ADD), "Add") << c.what;
    }

    // With the normal context, an id that has no template at all, here 4242, also returns false
    // and moves nothing.
    CPreviewDialog main(IDD_MAIN_PORTRAIT, context);
    ASSERT_TRUE(main.Create());
    auto before = Geometries(main);
    EXPECT_FALSE(RelayoutFromTemplate(main, 4242));
    EXPECT_EQ(Geometries(main), before);
}

TEST_F(RelayoutTest, ReportsMissingControlsAndItemsWithoutId)
{
    // A template that names a control the window lacks: the others still move.
    DialogTemplate extra = Template(IDD_MAIN_LANDSCAPE);
    // Id 1999 exists in no main window, so this template names a control the window lacks.
    extra.items.push_back(
        Item(1999, ControlAtom::Static, 0, NameOrOrdinal::Name(u"x"), {0, 0, 5, 5}));
    // Two items without an id cannot be told apart.
    DialogTemplate unnamed = Template(IDD_MAIN_LANDSCAPE);
    // Both added items carry id 0xFFFF, the "no id" value. They differ only in title and y.
    unnamed.items.push_back(
        Item(0xFFFF, ControlAtom::Static, 0, NameOrOrdinal::Name(u"a"), {0, 0, 5, 5}));
    unnamed.items.push_back(
        Item(0xFFFF, ControlAtom::Static, 0, NameOrOrdinal::Name(u"b"), {0, 9, 5, 5}));
    // The window's own portrait template gains one id-less static. That gives the window exactly
    // one control for the id-less template items to land on.
    DialogTemplate window = Template(IDD_MAIN_PORTRAIT);
    window.items.push_back(
        Item(0xFFFF, ControlAtom::Static, 0, NameOrOrdinal::Name(u"a"), {1, 1, 5, 5}));

    ResourceOverlay resources;
    resources.put(ResourceType::Dialog, IDD_MAIN_PORTRAIT, SerializeDialogTemplate(window));
    resources.put(ResourceType::Dialog, 900, SerializeDialogTemplate(extra));
    resources.put(ResourceType::Dialog, 901, SerializeDialogTemplate(unnamed));
    WindowContext ours(app, timers, modal, resources);

    CPreviewDialog first(IDD_MAIN_PORTRAIT, ours);
    ASSERT_TRUE(first.Create());
    // The call reports failure for the unknown control 1999, yet IDC_ADD still moves to its
    // landscape rectangle 152, 7, 51, 14. The known controls are applied regardless.
    EXPECT_FALSE(RelayoutFromTemplate(first, 900));
    EXPECT_EQ(first.GetDlgItem(IDC_ADD)->geometry(), first.MapDialogRect(QRect(152, 7, 51, 14)));

    CPreviewDialog second(IDD_MAIN_PORTRAIT, ours);
    ASSERT_TRUE(second.Create());
    // The result is false here too, because two template items map to one window control.
    EXPECT_FALSE(RelayoutFromTemplate(second, 901));
    // Both items went to the one control without an id: it ends where the last put it.
    EXPECT_EQ(second.GetDlgItem(-1)->geometry(), second.MapDialogRect(QRect(0, 9, 5, 5)));
    EXPECT_EQ(second.GetDlgItemText(-1), "b");
}

// Relayout must restore the pictures named by ordinal titles and keep list state. It must not
// reset controls that lose their content when their template data is applied again.
TEST_F(RelayoutTest, PicturesAndSelectionsComeBack)
{
    // A minimal popup with an 8-point Tahoma font (kSetFont) holds an icon, a bitmap, a list box
    // and a drop-down combo.
    DialogTemplate dialog;
    dialog.style = WS_POPUP | WS_CAPTION | DialogTemplate::kSetFont;
    dialog.pointSize = 8;
    dialog.faceName = u"Tahoma";
    dialog.cx = 160;
    dialog.cy = 120;
    dialog.items = {
        Item(500, ControlAtom::Static, SS_ICON, NameOrOrdinal::Ordinal(IDI_PROGRAM),
             {4, 4, 21, 20}),
        Item(501, ControlAtom::Static, SS_BITMAP, NameOrOrdinal::Ordinal(IDB_LAMP_ACTIVE),
             {30, 4, 16, 16}),
        Item(502, ControlAtom::ListBox, LBS_NOTIFY | WS_VSCROLL, NameOrOrdinal::Name(u""),
             {4, 30, 100, 40}),
        Item(503, ControlAtom::ComboBox, CBS_DROPDOWNLIST, NameOrOrdinal::Name(u""),
             {4, 80, 100, 60}),
    };
    // The second template is the same dialog with every item shifted 40 dialog units right. Any
    // difference after the relayout therefore comes from the relayout itself, not from a different
    // layout.
    DialogTemplate moved = dialog;
    for (DialogItem& item : moved.items)
        item.x = static_cast<std::int16_t>(item.x + 40);
    ResourceOverlay resources;
    resources.put(ResourceType::Dialog, 900, SerializeDialogTemplate(dialog));
    resources.put(ResourceType::Dialog, 901, SerializeDialogTemplate(moved));
    WindowContext ours(app, timers, modal, resources);

    CPreviewDialog window(900, ours);
    ASSERT_TRUE(window.Create());
    // The window is shown so the list view has a real viewport, which the visibility checks below
    // need.
    window.show();
    auto* icon = window.GetDlgItemAs<QLabel>(500);
    auto* bitmap = window.GetDlgItemAs<QLabel>(501);
    EXPECT_FALSE(icon->pixmap().isNull());
    // Both pictures are cleared. Their pixmaps after the relayout can then only come from the
    // template's ordinals.
    icon->clear();
    bitmap->clear();
    auto* list = window.GetDlgItemAs<QListWidget>(502);
    // Sixty rows with row 45 selected, then scrolled to the top. The assertion proves row 45
    // starts outside the viewport.
    for (int i = 0; i < 60; ++i)
        list->addItem(QString("sound %1.mp3").arg(i));
    list->setCurrentRow(45);
    list->scrollToTop();
    ASSERT_FALSE(list->viewport()->rect().intersects(list->visualItemRect(list->item(45))));

    EXPECT_TRUE(RelayoutFromTemplate(window, 901));
    EXPECT_FALSE(icon->pixmap().isNull());
    EXPECT_FALSE(bitmap->pixmap().isNull());
    // The selection survives, and the list scrolls the current row back into view.
    EXPECT_EQ(list->currentRow(), 45);
    EXPECT_TRUE(list->viewport()->rect().contains(list->visualItemRect(list->item(45))));
    // The list's x is its template x of 4 plus the 40-unit shift, so 44.
    EXPECT_EQ(window.GetDlgItem(502)->x(), window.MapDialogRect(QRect(44, 30, 100, 40)).x());
}

// A rotation relayouts exactly once per shape change. Size messages and work-area changes that
// keep the shape relayout nothing.
TEST_F(RelayoutTest, RotationLaysOutOnceAndOtherSizeMessagesDoNothing)
{
    // Built from the shape template set, the window chooses its template from the screen shape
    // when it is shown. On a 240 x 320 screen that is portrait.
    CPreviewDialog main(kMainWindowTemplates, context);
    // The checks run inside the modal loop, where the window exists and listens to the screen.
    modal.expect([&](CDialog&) {
        EXPECT_EQ(main.layouts(), (std::vector<int>{IDD_MAIN_PORTRAIT}));
        EXPECT_EQ(main.size(), QSize(240, 320)); // full screen on a handheld
        // A new work area keeps the shape.
        screen().setWorkArea({0, 26, 240, 268});
        // A size message after a work-area change keeps the portrait layout list unchanged, while
        // the window's frame follows the new work area 0, 26, 240, 268.
        main.SendMessage(Message::Size);
        EXPECT_EQ(main.layouts(), (std::vector<int>{IDD_MAIN_PORTRAIT}));
        EXPECT_EQ(main.geometry(), QRect(0, 26, 240, 268));
        // Turning to 320 x 240 appends exactly one landscape layout, and the window takes the full
        // new size.
        screen().setSize(320, 240);
        EXPECT_EQ(main.layouts(), (std::vector<int>{IDD_MAIN_PORTRAIT, IDD_MAIN_LANDSCAPE}));
        EXPECT_EQ(main.size(), QSize(320, 240));
        // Repeating the same size adds nothing. The next two changes each add their own shape's
        // template, giving four entries in all.
        screen().setSize(320, 240); // the same again
        screen().setSize(240, 320);
        screen().setSize(240, 240);
        EXPECT_EQ(main.layouts(), (std::vector<int>{IDD_MAIN_PORTRAIT, IDD_MAIN_LANDSCAPE,
                                                    IDD_MAIN_PORTRAIT, IDD_MAIN_SQUARE}));
        EXPECT_TRUE(main.lastLayoutOk());
        main.EndDialog(IDOK);
    });
    main.DoModal();
    // An ended window hears of no more rotations.
    screen().setSize(320, 240);
    EXPECT_EQ(main.layouts().size(), 4u);
}

// On a 240 x 240 screen each of the four template sets must start, and stay, with its square
// member only.
TEST_F(RelayoutTest, EachWindowTakesItsSquareTemplate)
{
    screen().setSize(240, 240);
    for (const ShapeTemplates* templates :
         {&kMainWindowTemplates, &kRingingWindowTemplates, &kEditorTemplates, &kQuizTemplates}) {
        CPreviewDialog window(*templates, context);
        // Each window ends at once inside its modal loop. Its layout list then holds just the one
        // created at start.
        modal.expect([](CDialog& d) { d.EndDialog(IDOK); });
        window.DoModal();
        EXPECT_EQ(window.layouts(), (std::vector<int>{templates->square})) << templates->created;
    }
}

// On a desktop-sized screen the window is not stretched to the screen but takes its template's
// size, centred.
TEST_F(RelayoutTest, OnADesktopTheWindowTakesItsTemplatesSize)
{
    screen().setSize(1920, 1080);
    CPreviewDialog main(kMainWindowTemplates, context);
    modal.expect([&](CDialog&) {
        EXPECT_EQ(main.layouts(), (std::vector<int>{IDD_MAIN_LANDSCAPE}));
        // The expected size is the landscape template's 210 x 118 dialog units mapped to pixels.
        EXPECT_EQ(main.size(), main.MapDialogRect(QRect(0, 0, 210, 118)).size());
        QRect frame = main.geometry();
        // The centre may be off by one pixel from 960, 540, which allows for rounding when the
        // size is odd.
        EXPECT_NEAR(frame.center().x(), 960, 1);
        EXPECT_NEAR(frame.center().y(), 540, 1);
        // The monitor is turned: the window takes the portrait template and its size.
        screen().setSize(1080, 1920);
        EXPECT_EQ(main.layouts(), (std::vector<int>{IDD_MAIN_LANDSCAPE, IDD_MAIN_PORTRAIT}));
        EXPECT_EQ(main.size(), main.MapDialogRect(QRect(0, 0, 160, 169)).size());
        main.EndDialog(IDOK);
    });
    main.DoModal();
}

// The quiz popup is sized by QuizWindowSize and centred. After a turn it is sized and centred
// again, and relaid only if the shape changed.
TEST_F(RelayoutTest, PopupsCentreThemselvesAndTheQuizTakesItsSize)
{
    struct Case {
        int width, height;
        QSize quiz;
        int layout;
    };
    // The sizes match ShapesScalesAndTheQuizSize, and each case names the template the quiz must
    // start with.
    const Case cases[] = {
        {240, 320, {188, 265}, IDD_QUIZ_PORTRAIT},
        {480, 640, {376, 530}, IDD_QUIZ_PORTRAIT},
        {320, 240, {276, 156}, IDD_QUIZ_LANDSCAPE},
        {240, 240, {225, 195}, IDD_QUIZ_SQUARE},
    };
    // The tolerance is a Manhattan distance of at most 2 pixels, so an odd size on either axis can
    // still count as centred.
    auto centred = [&](const QWidget& window) {
        QPoint middle(screen().width() / 2, screen().height() / 2);
        return (window.geometry().center() - middle).manhattanLength() <= 2;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        screen().setSize(c.width, c.height);
        // The Quiz layout mode makes the preview use quiz sizing instead of full screen.
        CPreviewDialog quiz(kQuizTemplates, context, CPreviewDialog::Layout::Quiz);
        modal.expect([&](CDialog& d) {
            EXPECT_EQ(d.size(), c.quiz);
            EXPECT_TRUE(centred(d));
            EXPECT_EQ(quiz.layouts(), (std::vector<int>{c.layout}));
            // Turned: laid out and sized for the new shape, and centred again.
            screen().setSize(c.height, c.width);
            EXPECT_EQ(d.size(), QuizWindowSize(GetScreenShape(c.height, c.width),
                                               DialogScale(c.height, c.width)));
            EXPECT_TRUE(centred(d));
            // A square screen stays square when turned, so no second layout happens. The other
            // shapes add exactly one.
            EXPECT_EQ(quiz.layouts().size(), c.width == c.height ? 1u : 2u);
            d.EndDialog(IDOK);
        });
        quiz.DoModal();
    }

    // The close confirmation keeps its template's size in the middle of the screen.
    screen().setSize(240, 320);
    // The close confirmation is created from a single template, not a shape set. On a handheld
    // screen it keeps its 113 x 44 template size rather than filling the screen.
    CPreviewDialog confirm(IDD_CONFIRM_CLOSE, context);
    modal.expect([&](CDialog& d) {
        EXPECT_FALSE(d.IsFullScreen());
        EXPECT_EQ(d.size(), d.MapDialogRect(QRect(0, 0, 113, 44)).size());
        EXPECT_TRUE(centred(d));
        d.EndDialog(IDCANCEL);
    });
    confirm.DoModal();
}

} // namespace
