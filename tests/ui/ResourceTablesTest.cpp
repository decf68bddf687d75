// The compiled resources against the program's tables: every template with its controls' ids,
// kinds, rectangles, texts and styles, the pictures and the toolbar.

#include "resources/ResourceIds.h"
#include "resources/format/DialogTemplate.h"
#include "resources/format/ResourceFormats.h"
#include "resources/format/ResourceSet.h"
#include "resources/format/WindowStyles.h"
#include "testing/qt/GuiTestSupport.h"
#include "ui/framework/ResourceImages.h"
#include "ui/framework/WindowMessages.h"

#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>

using namespace quellor;
using namespace quellor::style;

namespace {

// The test's own control kinds. HasKind maps each to a class atom plus style bits, or to a class
// name for common controls.
enum Kind {
    Button,
    CheckBox,
    Static,
    Edit,
    ListBox,
    ComboBox,
    Trackbar,
    UpDown,
    DateTime,
    ListView,
    TreeView
};

// A rectangle in dialog units, in template order: left, top, width, height.
struct Rect {
    int x, y, cx, cy;
};

// One control in the templates of one window: its rectangle in each of them (cx 0: absent).
struct Row {
    int id;
    Kind kind;
    // Indexed in the order of the templates argument to CheckWindow: portrait, landscape, square
    // in every table below.
    Rect rects[3];
};

// A missing or unreadable template records a failure but returns an empty template. The calling
// test goes on, and its later checks fail on the absent items instead of stopping.
DialogTemplate Load(int id)
{
    auto dialog = ParseDialogTemplate(BuiltInResources().find(ResourceType::Dialog, id));
    if (!dialog)
        ADD_FAILURE() << "template " << id << " is missing or unreadable";
    return dialog.value_or(DialogTemplate{});
}

// Ids are masked to 16 bits because template item ids are 16-bit. An int such as -1 then matches
// an item id of 0xFFFF. The returned pointer points into dialog.items and lives only as long as
// that template.
const DialogItem* Find(const DialogTemplate& dialog, int id)
{
    auto it = std::find_if(dialog.items.begin(), dialog.items.end(),
                           [id](const DialogItem& item) { return item.id == (id & 0xFFFF); });
    return it == dialog.items.end() ? nullptr : &*it;
}

// Non-ASCII characters become '?', so every expected text in these tables is compared as plain
// ASCII.
std::string Text(const DialogItem& item)
{
    std::string out;
    for (char16_t c : item.title.name)
        out += static_cast<char>(c < 0x80 ? c : '?');
    return out;
}

// A button kind counts both plain and default push buttons, and a check box kind counts both plain
// and auto check boxes. Common controls have no atom, so they are matched by class name.
bool HasKind(const DialogItem& item, Kind kind)
{
    const std::uint32_t buttonType = item.style & BS_TYPEMASK;
    switch (kind) {
    case Button:
        return item.isAtom(ControlAtom::Button) &&
               (buttonType == BS_PUSHBUTTON || buttonType == BS_DEFPUSHBUTTON);
    case CheckBox:
        return item.isAtom(ControlAtom::Button) &&
               (buttonType == BS_CHECKBOX || buttonType == BS_AUTOCHECKBOX);
    case Static:
        return item.isAtom(ControlAtom::Static);
    case Edit:
        return item.isAtom(ControlAtom::Edit);
    case ListBox:
        return item.isAtom(ControlAtom::ListBox);
    case ComboBox:
        return item.isAtom(ControlAtom::ComboBox);
    case Trackbar:
        return item.windowClass.name == kTrackbarClass;
    case UpDown:
        return item.windowClass.name == kUpDownClass;
    case DateTime:
        return item.windowClass.name == kDateTimeClass;
    case ListView:
        return item.windowClass.name == kListViewClass;
    case TreeView:
        return item.windowClass.name == kTreeViewClass;
    }
    // This is reached only for a value outside the enumerators.
    return false;
}

// For each of a window's three templates, this checks the template size, and for each row its
// presence, kind, rectangle and child style. It then checks that the template holds no item beyond
// the present rows.
void CheckWindow(const int (&templates)[3], const Rect (&sizes)[3], const std::vector<Row>& rows)
{
    // SCOPED_TRACE marks each failure with the template and control it came from.
    for (int t = 0; t < 3; ++t) {
        SCOPED_TRACE("template " + std::to_string(templates[t]));
        DialogTemplate dialog = Load(templates[t]);
        // Only cx and cy of the sizes are compared. The x and y given in the tables are not read.
        EXPECT_EQ(dialog.cx, sizes[t].cx);
        EXPECT_EQ(dialog.cy, sizes[t].cy);
        std::size_t present = 0;
        for (const Row& row : rows) {
            SCOPED_TRACE("control " + std::to_string(row.id));
            const DialogItem* item = Find(dialog, row.id);
            const Rect& want = row.rects[t];
            // A zero width in the table means the control must be absent from this template.
            if (want.cx == 0) {
                EXPECT_EQ(item, nullptr);
                continue;
            }
            ++present;
            // An ASSERT here returns from CheckWindow, so the remaining rows and templates are
            // skipped for this window.
            ASSERT_NE(item, nullptr);
            EXPECT_TRUE(HasKind(*item, row.kind));
            EXPECT_EQ((std::vector<int>{item->x, item->y, item->cx, item->cy}),
                      (std::vector<int>{want.x, want.y, want.cx, want.cy}));
            EXPECT_NE(item->style & WS_CHILD, 0u);
        }
        // Nothing beyond the table.
        EXPECT_EQ(dialog.items.size(), present);
    }
}

TEST(ResourceTablesTest, RingingWindowTemplates)
{
    // The three ringing layouts each place all nine controls. In landscape the title and message
    // statics widen to about 197 units but grow shorter.
    CheckWindow(
        {IDD_RINGING_PORTRAIT, IDD_RINGING_LANDSCAPE, IDD_RINGING_SQUARE},
        {{0, 0, 160, 196}, {0, 0, 212, 146}, {0, 0, 160, 145}},
        {
            {IDOK, Button, {{46, 163, 69, 14}, {70, 116, 73, 14}, {46, 114, 69, 14}}},
            {IDC_RING_VIBRATION, CheckBox, {{4, 184, 44, 10}, {4, 134, 44, 10}, {4, 133, 44, 10}}},
            {IDC_RING_VOLUME, Trackbar, {{48, 182, 67, 12}, {61, 134, 92, 12}, {48, 131, 67, 12}}},
            {IDC_NEXT_SOUND, Button, {{139, 180, 17, 14}, {192, 130, 17, 14}, {139, 129, 17, 14}}},
            {IDC_ALARM_TITLE, Static, {{4, 26, 149, 37}, {7, 27, 197, 32}, {4, 26, 149, 29}}},
            {IDC_ALARM_MESSAGE, Static, {{4, 76, 149, 86}, {7, 78, 198, 34}, {4, 71, 149, 40}}},
            {IDC_SNOOZE_COUNTDOWN, Static, {{4, 165, 35, 8}, {7, 118, 55, 8}, {4, 115, 35, 8}}},
            {IDC_SNOOZE_HINT, Static, {{4, 65, 149, 8}, {7, 63, 196, 8}, {4, 59, 149, 8}}},
            {IDC_CLOCK, Static, {{4, 3, 151, 22}, {4, 3, 204, 22}, {4, 4, 151, 22}}},
        });
}

// The number fields, the time and snooze labels, and the square layout's week days, vibration
// box and OK button are placed so that every text and five snooze digits fit (see
// EditorLayoutTest).
TEST(ResourceTablesTest, EditorTemplates)
{
    // In portrait the week-day boxes form a column at x 133, 14 units apart from y 38 to 122. In
    // square they form a row at y 48, 14 units apart from x 2 to 86. Landscape keeps a column at x
    // 131.
    CheckWindow(
        {IDD_EDITOR_PORTRAIT, IDD_EDITOR_LANDSCAPE, IDD_EDITOR_SQUARE},
        {{0, 0, 158, 169}, {0, 0, 207, 116}, {0, 0, 158, 118}},
        {
            {IDC_TITLE, Edit, {{63, 7, 85, 14}, {60, 4, 67, 14}, {59, 2, 64, 14}}},
            {IDC_MESSAGE, Edit, {{63, 22, 85, 14}, {60, 21, 67, 14}, {59, 17, 97, 14}}},
            {IDC_TIME, DateTime, {{63, 38, 67, 15}, {60, 38, 67, 15}, {59, 32, 56, 15}}},
            {IDC_SNOOZE, Edit, {{51, 56, 37, 14}, {51, 55, 37, 14}, {46, 59, 42, 14}}},
            {IDC_SNOOZE_SPIN, UpDown, {{77, 56, 11, 14}, {77, 55, 11, 14}, {77, 59, 11, 14}}},
            {IDC_QUIZ, Edit, {{107, 56, 25, 14}, {107, 55, 23, 14}, {133, 32, 24, 15}}},
            {IDC_QUIZ_SPIN, UpDown, {{122, 56, 10, 14}, {120, 55, 10, 14}, {147, 33, 10, 14}}},
            {IDC_MONDAY, CheckBox, {{133, 38, 15, 10}, {131, 4, 15, 10}, {2, 48, 14, 10}}},
            {IDC_TUESDAY, CheckBox, {{133, 52, 15, 10}, {131, 18, 15, 10}, {16, 48, 14, 10}}},
            {IDC_WEDNESDAY, CheckBox, {{133, 66, 15, 10}, {131, 32, 15, 10}, {30, 48, 14, 10}}},
            {IDC_THURSDAY, CheckBox, {{133, 80, 15, 10}, {131, 46, 15, 10}, {44, 48, 14, 10}}},
            {IDC_FRIDAY, CheckBox, {{133, 94, 15, 10}, {131, 60, 15, 10}, {58, 48, 14, 10}}},
            {IDC_SATURDAY, CheckBox, {{133, 108, 15, 10}, {131, 74, 15, 10}, {72, 48, 14, 10}}},
            {IDC_SUNDAY, CheckBox, {{133, 122, 15, 10}, {131, 88, 15, 10}, {86, 48, 14, 10}}},
            {IDC_PLAYLIST, ListBox, {{7, 75, 80, 45}, {28, 72, 99, 27}, {24, 75, 83, 25}}},
            {IDC_ADD_SOUND, Button, {{88, 75, 42, 14}, {151, 79, 53, 14}, {113, 75, 44, 12}}},
            {IDC_REMOVE_SOUND, Button, {{88, 91, 42, 14}, {151, 100, 53, 14}, {113, 88, 44, 12}}},
            {IDC_MOVE_UP, Button, {{88, 108, 42, 11}, {7, 72, 18, 11}, {2, 75, 18, 11}}},
            {IDC_MOVE_DOWN, Button, {{88, 122, 42, 10}, {7, 88, 18, 11}, {2, 88, 18, 11}}},
            {IDC_RANDOM, CheckBox, {{7, 122, 81, 10}, {151, 56, 53, 17}, {89, 58, 67, 17}}},
            {IDC_FORCE_VOLUME, CheckBox, {{7, 135, 60, 10}, {7, 103, 63, 10}, {2, 103, 63, 10}}},
            {IDC_VOLUME, Trackbar, {{68, 133, 27, 13}, {75, 101, 71, 13}, {66, 101, 40, 13}}},
            {IDC_VIBRATE, CheckBox, {{99, 135, 49, 10}, {151, 42, 53, 10}, {102, 48, 54, 10}}},
            {IDOK, Button, {{7, 148, 50, 14}, {151, 4, 53, 14}, {125, 2, 31, 14}}},
            {IDCANCEL, Button, {{88, 148, 60, 14}, {151, 23, 53, 14}, {113, 101, 44, 14}}},
            {IDC_MESSAGE_LABEL, Static, {{7, 26, 48, 8}, {7, 23, 53, 8}, {2, 20, 45, 8}}},
            {IDC_TIME_MODE, Static, {{7, 37, 54, 17}, {7, 37, 53, 17}, {2, 31, 56, 17}}},
            {IDC_SNOOZE_LABEL, Static, {{7, 54, 43, 18}, {7, 53, 43, 18}, {2, 58, 43, 17}}},
            {IDC_TITLE_LABEL, Static, {{7, 10, 48, 8}, {7, 7, 53, 8}, {2, 6, 25, 8}}},
            {IDC_QUIZ_LABEL, Static, {{89, 59, 18, 8}, {89, 58, 18, 8}, {116, 35, 17, 8}}},
        });
}

TEST(ResourceTablesTest, QuizTemplates)
{
    // The digit buttons are all 33 x 28. Portrait uses three rows of three with 0 centred below,
    // landscape two rows of five, and square rows of four, four and two.
    CheckWindow({IDD_QUIZ_PORTRAIT, IDD_QUIZ_LANDSCAPE, IDD_QUIZ_SQUARE},
                {{0, 0, 124, 162}, {0, 0, 183, 95}, {0, 0, 150, 120}},
                {
                    {IDC_DIGIT_1, Button, {{7, 28, 33, 28}, {7, 28, 33, 28}, {7, 28, 33, 28}}},
                    {IDC_DIGIT_2, Button, {{46, 28, 33, 28}, {41, 28, 33, 28}, {41, 28, 33, 28}}},
                    {IDC_DIGIT_3, Button, {{84, 28, 33, 28}, {75, 28, 33, 28}, {75, 28, 33, 28}}},
                    {IDC_DIGIT_4, Button, {{7, 61, 33, 28}, {109, 28, 33, 28}, {109, 28, 33, 28}}},
                    {IDC_DIGIT_5, Button, {{46, 61, 33, 28}, {143, 28, 33, 28}, {7, 57, 33, 28}}},
                    {IDC_DIGIT_6, Button, {{84, 61, 33, 28}, {7, 60, 33, 28}, {41, 57, 33, 28}}},
                    {IDC_DIGIT_7, Button, {{7, 94, 33, 28}, {41, 60, 33, 28}, {75, 57, 33, 28}}},
                    {IDC_DIGIT_8, Button, {{46, 94, 33, 28}, {75, 60, 33, 28}, {109, 57, 33, 28}}},
                    {IDC_DIGIT_9, Button, {{84, 94, 33, 28}, {109, 60, 33, 28}, {41, 86, 33, 28}}},
                    {IDC_DIGIT_0, Button, {{46, 127, 33, 28}, {143, 60, 33, 28}, {75, 86, 33, 28}}},
                    {IDC_PROBLEM, Static, {{7, 7, 110, 17}, {7, 7, 169, 17}, {7, 7, 134, 17}}},
                });
}

TEST(ResourceTablesTest, MainWindowTemplates)
{
    // Portrait and square share the two-rows-of-three button grid, differing in y. Landscape puts
    // the six buttons in one column at x 152, beside a narrower list.
    CheckWindow(
        {IDD_MAIN_PORTRAIT, IDD_MAIN_LANDSCAPE, IDD_MAIN_SQUARE},
        {{0, 0, 160, 169}, {0, 0, 210, 118}, {0, 0, 158, 118}},
        {
            {IDC_CLOCK, Static, {{7, 3, 146, 22}, {7, 7, 139, 22}, {7, 3, 146, 22}}},
            {IDC_ALARM_LIST, ListView, {{7, 28, 146, 85}, {7, 31, 139, 66}, {7, 27, 146, 48}}},
            {IDC_ADD, Button, {{7, 118, 47, 14}, {152, 7, 51, 14}, {7, 78, 47, 14}}},
            {IDC_EDIT, Button, {{56, 118, 48, 14}, {152, 24, 51, 14}, {56, 78, 48, 14}}},
            {IDC_ACTIVATE, Button, {{106, 118, 47, 14}, {152, 43, 51, 14}, {106, 78, 47, 14}}},
            {IDC_REMOVE, Button, {{7, 136, 47, 14}, {152, 62, 51, 14}, {7, 93, 47, 14}}},
            {IDC_TEST, Button, {{56, 136, 48, 14}, {152, 80, 51, 14}, {56, 93, 48, 14}}},
            {IDC_OPTIONS, Button, {{106, 136, 47, 14}, {152, 97, 51, 14}, {106, 93, 47, 14}}},
            {IDC_NEXT_ALARM, Static, {{7, 154, 146, 8}, {7, 103, 139, 8}, {7, 107, 146, 8}}},
        });
}

// Texts and styles that the windows rely on, the same in every template of a window.
TEST(ResourceTablesTest, TextsAndStyles)
{
    // Each expectation applies to every listed template. A zero mask compares 0 with 0, which
    // turns off the type check for that row.
    struct Expect {
        std::vector<int> templates;
        int id;
        std::string text;
        std::uint32_t setBits;   // all of these
        std::uint32_t clearBits; // none of these
        std::uint32_t typeMask;  // with the kind below
        std::uint32_t type;
    };
    const std::vector<int> kMain = {IDD_MAIN_PORTRAIT, IDD_MAIN_LANDSCAPE, IDD_MAIN_SQUARE};
    const std::vector<int> kRinging = {IDD_RINGING_PORTRAIT, IDD_RINGING_LANDSCAPE,
                                       IDD_RINGING_SQUARE};
    const std::vector<int> kQuiz = {IDD_QUIZ_PORTRAIT, IDD_QUIZ_LANDSCAPE, IDD_QUIZ_SQUARE};
    const std::vector<int> kEditor = {IDD_EDITOR_PORTRAIT, IDD_EDITOR_LANDSCAPE, IDD_EDITOR_SQUARE};
    const std::vector<int> kConfirm = {IDD_CONFIRM_CLOSE}, kOptions = {IDD_OPTIONS},
                           kAbout = {IDD_ABOUT}, kFilePicker = {IDD_FILE_OPEN};
    const std::vector<Expect> expectations = {
        // Main window.
        {kMain, IDC_CLOCK, "", SS_CENTERIMAGE | WS_BORDER, 0, SS_TYPEMASK, SS_CENTER},
        {kMain, IDC_ALARM_LIST, "",
         LVS_SINGLESEL | LVS_SORTASCENDING | LVS_NOCOLUMNHEADER | WS_BORDER, 0, 0, 0},
        {kMain, IDC_ADD, "&add", 0, WS_DISABLED, BS_TYPEMASK, BS_PUSHBUTTON},
        {kMain, IDC_EDIT, "&edit", WS_DISABLED, 0, BS_TYPEMASK, BS_PUSHBUTTON},
        {kMain, IDC_ACTIVATE, "&activate", WS_DISABLED, 0, BS_TYPEMASK, BS_PUSHBUTTON},
        {kMain, IDC_REMOVE, "&remove", WS_DISABLED, 0, BS_TYPEMASK, BS_PUSHBUTTON},
        {kMain, IDC_TEST, "&test", WS_DISABLED, 0, BS_TYPEMASK, BS_PUSHBUTTON},
        {kMain, IDC_OPTIONS, "&Options", 0, WS_DISABLED, BS_TYPEMASK, BS_PUSHBUTTON},
        {kMain, IDC_NEXT_ALARM, "Remaining time: 00:00:00", 0, 0, SS_TYPEMASK, SS_LEFT},
        // Ringing window.
        {kRinging, IDOK, "&end alarm", 0, 0, BS_TYPEMASK, BS_DEFPUSHBUTTON},
        {kRinging, IDC_RING_VIBRATION, "vibration", 0, 0, BS_TYPEMASK, BS_AUTOCHECKBOX},
        {kRinging, IDC_NEXT_SOUND, ">>", 0, 0, BS_TYPEMASK, BS_PUSHBUTTON},
        {kRinging, IDC_ALARM_TITLE, "", SS_CENTERIMAGE, 0, SS_TYPEMASK, SS_CENTER},
        {kRinging, IDC_ALARM_MESSAGE, "", SS_CENTERIMAGE, 0, SS_TYPEMASK, SS_CENTER},
        {kRinging, IDC_SNOOZE_COUNTDOWN, "", 0, 0, SS_TYPEMASK, SS_CENTER},
        {kRinging, IDC_SNOOZE_HINT, "Tap to snooze...", 0, 0, SS_TYPEMASK, SS_CENTER},
        {kRinging, IDC_CLOCK, "", SS_CENTERIMAGE | WS_BORDER, 0, SS_TYPEMASK, SS_CENTER},
        // Close confirmation.
        {kConfirm, IDOK, "&Yes", 0, 0, BS_TYPEMASK, BS_DEFPUSHBUTTON},
        {kConfirm, IDCANCEL, "&No", 0, 0, BS_TYPEMASK, BS_PUSHBUTTON},
        {kConfirm, IDC_CLOSE_QUESTION, "Close the Alarm?", 0, 0, SS_TYPEMASK, SS_CENTER},
        {kConfirm, IDC_CLOSE_COUNTDOWN, "5", 0, 0, SS_TYPEMASK, SS_CENTER},
        // Quiz.
        {kQuiz, IDC_PROBLEM, "5+4", 0, 0, SS_TYPEMASK, SS_CENTER},
        {kQuiz, IDC_DIGIT_0, "0", 0, 0, BS_TYPEMASK, BS_PUSHBUTTON},
        {kQuiz, IDC_DIGIT_9, "9", 0, 0, BS_TYPEMASK, BS_PUSHBUTTON},
        // Editor.
        {kEditor, IDC_SNOOZE, "", ES_NUMBER, 0, 0, 0},
        {kEditor, IDC_QUIZ, "", ES_NUMBER, 0, 0, 0},
        {kEditor, IDC_TIME, "", DTS_TIMEFORMAT, 0, 0, 0},
        {kEditor, IDC_PLAYLIST, "", WS_HSCROLL, LBS_SORT, 0, 0},
        {kEditor, IDC_MOVE_UP, "^", 0, 0, BS_TYPEMASK, BS_PUSHBUTTON},
        {kEditor, IDC_MOVE_DOWN, "v", 0, 0, BS_TYPEMASK, BS_PUSHBUTTON},
        {kEditor, IDC_TIME_MODE, "Time:", SS_NOTIFY, 0, 0, 0},
        {kEditor, IDC_QUIZ_LABEL, "Quiz:", 0, 0, 0, 0},
        {kEditor, IDOK, "OK", 0, 0, BS_TYPEMASK, BS_DEFPUSHBUTTON},
        // Options.
        {kOptions, IDC_LANGUAGE_LABEL, "Language:", 0, 0, SS_TYPEMASK, SS_LEFT},
        {kOptions, IDC_LANGUAGE, "", CBS_SORT | WS_VSCROLL, 0, 3, CBS_DROPDOWNLIST},
        {kOptions, IDC_COLOR, "", WS_VSCROLL, CBS_SORT, 3, CBS_DROPDOWNLIST},
        {kOptions, IDC_DOUBLE_CLICK, "", CBS_SORT | WS_VSCROLL, 0, 3, CBS_DROPDOWNLIST},
        {kOptions, IDC_RED, "", ES_NUMBER | WS_BORDER | ES_AUTOHSCROLL, 0, 0, 0},
        {kOptions, IDC_GREEN, "", ES_NUMBER | WS_BORDER | ES_AUTOHSCROLL, 0, 0, 0},
        {kOptions, IDC_BLUE, "", ES_NUMBER | WS_BORDER | ES_AUTOHSCROLL, 0, 0, 0},
        {kOptions, IDC_DOUBLE_CLICK_LABEL, "Double Click Action:", 0, 0, 0, 0},
        {kOptions, IDC_FULL_PATH, "Show full path in file list", BS_LEFTTEXT, 0, BS_TYPEMASK,
         BS_AUTOCHECKBOX},
        {kOptions, IDC_END_SOUND, "Play sound on alarm end:", BS_LEFTTEXT, 0, BS_TYPEMASK,
         BS_AUTOCHECKBOX},
        {kOptions, IDOK, "&OK", 0, 0, BS_TYPEMASK, BS_DEFPUSHBUTTON},
        {kOptions, IDC_ABOUT, " ?", BS_CENTER, 0, BS_TYPEMASK, BS_PUSHBUTTON},
        {kOptions, IDCANCEL, "&Cancel", 0, 0, BS_TYPEMASK, BS_PUSHBUTTON},
        // About box.
        {kAbout, IDOK, "OK", 0, 0, BS_TYPEMASK, BS_DEFPUSHBUTTON},
        // File picker.
        {kFilePicker, IDC_FOLDER_TREE, "", TVS_HASBUTTONS | TVS_LINESATROOT | TVS_SHOWSELALWAYS, 0,
         0, 0},
        {kFilePicker, IDC_FILTER, "", 0, 0, 3, CBS_DROPDOWNLIST},
        {kFilePicker, IDC_FILE_LIST, "", LVS_REPORT | LVS_SINGLESEL | LVS_SHAREIMAGELISTS, 0,
         LVS_TYPEMASK, LVS_REPORT},
    };
    for (const Expect& e : expectations) {
        for (int templateId : e.templates) {
            SCOPED_TRACE("template " + std::to_string(templateId) + " control " +
                         std::to_string(e.id));
            DialogTemplate dialog = Load(templateId);
            const DialogItem* item = Find(dialog, e.id);
            ASSERT_NE(item, nullptr);
            // Every checked control must have a text title, not a resource ordinal. Text would
            // read an ordinal title as empty.
            EXPECT_FALSE(item->title.isOrdinal);
            EXPECT_EQ(Text(*item), e.text);
            EXPECT_EQ(item->style & e.setBits, e.setBits);
            EXPECT_EQ(item->style & e.clearBits, 0u);
            EXPECT_EQ(item->style & e.typeMask, e.type);
        }
    }
}

// The options dialog must have exactly the fourteen listed controls plus three id-less statics
// titled R, G and B, and nothing else.
TEST(ResourceTablesTest, SmallDialogs)
{
    // The options dialog: 159 x 116 with its controls in the given rectangles, three statics
    // without id among them.
    DialogTemplate options = Load(IDD_OPTIONS);
    EXPECT_EQ(QString::fromStdU16String(options.title), "Options");
    EXPECT_EQ(options.cx, 159);
    EXPECT_EQ(options.cy, 116);
    const std::map<int, Rect> optionRects = {
        {IDC_LANGUAGE_LABEL, {7, 7, 82, 8}},  {IDC_LANGUAGE, {91, 5, 60, 71}},
        {IDC_COLOR_LABEL, {7, 24, 30, 8}},    {IDC_COLOR, {36, 21, 46, 76}},
        {IDC_RED, {90, 21, 16, 14}},          {IDC_GREEN, {113, 21, 16, 14}},
        {IDC_BLUE, {135, 21, 16, 14}},        {IDC_DOUBLE_CLICK_LABEL, {7, 40, 81, 8}},
        {IDC_DOUBLE_CLICK, {91, 38, 60, 58}}, {IDC_FULL_PATH, {6, 53, 145, 10}},
        {IDC_END_SOUND, {6, 66, 145, 10}},    {IDOK, {6, 98, 50, 14}},
        {IDC_ABOUT, {68, 98, 20, 14}},        {IDCANCEL, {101, 98, 50, 14}},
    };
    for (const auto& [id, r] : optionRects) {
        const DialogItem* item = Find(options, id);
        ASSERT_NE(item, nullptr) << id;
        EXPECT_EQ((std::vector<int>{item->x, item->y, item->cx, item->cy}),
                  (std::vector<int>{r.x, r.y, r.cx, r.cy}))
            << id;
    }
    // Id-less items cannot be found by id, so they are collected by text. A multiset also catches
    // a duplicated or missing letter.
    std::multiset<std::string> unnamed;
    for (const DialogItem& item : options.items) {
        if (item.id == 0xFFFF)
            unnamed.insert(Text(item));
    }
    EXPECT_EQ(unnamed, (std::multiset<std::string>{"R", "G", "B"}));
    EXPECT_EQ(options.items.size(), optionRects.size() + 3);

    // The close confirmation: a bordered popup of 113 x 44 without title bar, centred.
    DialogTemplate confirm = Load(IDD_CONFIRM_CLOSE);
    EXPECT_EQ(confirm.cx, 113);
    EXPECT_EQ(confirm.cy, 44);
    EXPECT_NE(confirm.style & WS_BORDER, 0u);
    EXPECT_NE(confirm.style & DS_CENTER, 0u);
    // WS_CAPTION is the two bits WS_BORDER and WS_DLGFRAME together. With WS_BORDER required, the
    // test checks that both bits are not set at once, rather than checking for zero.
    EXPECT_NE(confirm.style & WS_CAPTION, WS_CAPTION);
    EXPECT_EQ(confirm.items.size(), 4u);

    // The quiz has no title bar either.
    for (int id : {IDD_QUIZ_PORTRAIT, IDD_QUIZ_LANDSCAPE, IDD_QUIZ_SQUARE})
        EXPECT_NE(Load(id).style & WS_CAPTION, WS_CAPTION) << id;

    // The About box: "Info", OK and the program icon.
    DialogTemplate about = Load(IDD_ABOUT);
    EXPECT_EQ(QString::fromStdU16String(about.title), "Info");
    // The About box's icon is found by kind and SS_ICON type, not by id. Its title must be the
    // program icon's ordinal.
    auto icon = std::find_if(about.items.begin(), about.items.end(), [](const DialogItem& item) {
        return item.isAtom(ControlAtom::Static) && (item.style & SS_TYPEMASK) == SS_ICON;
    });
    ASSERT_NE(icon, about.items.end());
    EXPECT_TRUE(icon->title.isOrdinal);
    EXPECT_EQ(icon->title.ordinal, IDI_PROGRAM);

    // Captions of the principal windows.
    for (int id : {IDD_MAIN_PORTRAIT, IDD_MAIN_LANDSCAPE, IDD_MAIN_SQUARE, IDD_EDITOR_PORTRAIT,
                   IDD_EDITOR_LANDSCAPE, IDD_EDITOR_SQUARE})
        EXPECT_EQ(QString::fromStdU16String(Load(id).title), "Quellor") << id;
    EXPECT_EQ(QString::fromStdU16String(Load(IDD_FILE_OPEN).title), "File Open");
}

TEST(ResourceTablesTest, EveryTemplateExistsAndNoOther)
{
    // The list is compared in order, so both a missing template and a change in the order the
    // resource set returns fail this test.
    EXPECT_EQ(BuiltInResourceIds(ResourceType::Dialog),
              (std::vector<int>{IDD_MAIN_PORTRAIT, IDD_MAIN_LANDSCAPE, IDD_RINGING_PORTRAIT,
                                IDD_EDITOR_PORTRAIT, IDD_EDITOR_LANDSCAPE, IDD_RINGING_LANDSCAPE,
                                IDD_OPTIONS, IDD_CONFIRM_CLOSE, IDD_ABOUT, IDD_QUIZ_PORTRAIT,
                                IDD_QUIZ_LANDSCAPE, IDD_FILE_OPEN, IDD_EDITOR_SQUARE,
                                IDD_RINGING_SQUARE, IDD_MAIN_SQUARE, IDD_QUIZ_SQUARE}));
    // Every template sets the dialog font, and every control is a visible child.
    for (int id : BuiltInResourceIds(ResourceType::Dialog)) {
        // Every template must set a font. Every item must be both a child and visible, which is
        // the same rule that Item in the relayout test applies to its synthetic items.
        DialogTemplate dialog = Load(id);
        EXPECT_TRUE(dialog.hasFont()) << id;
        for (const DialogItem& item : dialog.items)
            EXPECT_EQ(item.style & (WS_CHILD | WS_VISIBLE), WS_CHILD | WS_VISIBLE) << id;
    }
}

TEST(ResourceTablesTest, Pictures)
{
    // Pixmaps need a Qt application to exist before they are created.
    quellor::test::EnsureApplication();
    const ResourceSet& resources = BuiltInResources();

    // The lamps: 16 x 16 on white, red and green in the middle.
    QImage red = LoadBitmapImage(resources, IDB_LAMP_INACTIVE);
    QImage green = LoadBitmapImage(resources, IDB_LAMP_ACTIVE);
    ASSERT_EQ(red.size(), QSize(16, 16));
    ASSERT_EQ(green.size(), QSize(16, 16));
    for (const QImage* lamp : {&red, &green}) {
        // OR-ing in 0xFF000000 ignores alpha, so only the white RGB of the corners is compared.
        EXPECT_EQ(lamp->pixel(0, 0) | 0xFF000000, 0xFFFFFFFFu);
        EXPECT_EQ(lamp->pixel(15, 15) | 0xFF000000, 0xFFFFFFFFu);
    }
    QColor redMiddle = red.pixelColor(9, 9), greenMiddle = green.pixelColor(9, 9);
    // The lamp colour is checked by dominance at pixel 9, 9: one channel must be more than twice
    // the other, which allows for anti-aliasing and palette differences.
    EXPECT_GT(redMiddle.red(), 2 * redMiddle.green());
    EXPECT_GT(greenMiddle.green(), 2 * greenMiddle.red());

    // The header arrows: none, up, down on magenta; the up arrow is widest at its bottom.
    QImage arrows = LoadBitmapImage(resources, IDB_HEADER_ARROWS);
    // The strip holds three 16 x 16 images side by side: none, up, down.
    ASSERT_EQ(arrows.size(), QSize(48, 16));
    // Counts the pixels in one row of one image that are not the magenta background.
    auto inked = [&](int image, int row) {
        int count = 0;
        for (int x = 0; x < 16; ++x)
            count += (arrows.pixel(image * 16 + x, row) & 0xFFFFFF) != 0xFF00FF ? 1 : 0;
        return count;
    };
    int firstEmpty = 0;
    for (int row = 0; row < 16; ++row)
        firstEmpty += inked(0, row);
    EXPECT_EQ(firstEmpty, 0);
    // The up arrow has fewer inked pixels at row 6 than at row 9, so it widens downwards. The down
    // arrow is the reverse.
    EXPECT_LT(inked(1, 6), inked(1, 9));
    EXPECT_GT(inked(2, 6), inked(2, 9));

    // The toolbar: five buttons of 16 x 15 and a separator, in this order.
    auto toolbar = ParseToolbarResource(resources.find(ResourceType::Toolbar, IDR_PICKER_TOOLBAR));
    ASSERT_TRUE(toolbar);
    EXPECT_EQ(toolbar->buttonWidth, 16);
    EXPECT_EQ(toolbar->buttonHeight, 15);
    // The 0 between cancel and the view commands is the separator.
    EXPECT_EQ(toolbar->commands, (std::vector<int>{ID_PICKER_OK, ID_PICKER_CANCEL, 0, ID_VIEW_SPLIT,
                                                   ID_VIEW_FOLDERS, ID_VIEW_FILES}));
    // The toolbar bitmap is one 16 x 15 strip, as wide as imageCount images.
    EXPECT_EQ(LoadBitmapImage(resources, IDR_PICKER_TOOLBAR).size(),
              QSize(16 * toolbar->imageCount(), 15));

    // The program icon at the sizes desktops ask for.
    for (int size : {16, 32, 48, 256}) {
        QPixmap icon = LoadIconPixmap(resources, IDI_PROGRAM, size);
        EXPECT_EQ(icon.size(), QSize(size, size));
    }
    EXPECT_FALSE(LoadIcon(resources, IDI_PROGRAM).isNull());
}

} // namespace
