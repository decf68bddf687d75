// The compiled resources against the program's tables: every template with its controls' ids,
// kinds, rectangles, texts and styles, the pictures and the toolbar.

#include "resources/format/DialogTemplate.h"
#include "resources/format/ResourceFormats.h"
#include "resources/format/ResourceSet.h"
#include "resources/format/WindowStyles.h"
#include "testing/qt/GuiTestSupport.h"
#include "ui/framework/ResourceImages.h"

#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>

using namespace quellor;
using namespace quellor::style;

namespace {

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

struct Rect {
    int x, y, cx, cy;
};

// One control in the templates of one window: its rectangle in each of them (cx 0: absent).
struct Row {
    int id;
    Kind kind;
    Rect rects[3];
};

DialogTemplate Load(int id)
{
    auto dialog = ParseDialogTemplate(BuiltInResources().find(ResourceType::Dialog, id));
    if (!dialog)
        ADD_FAILURE() << "template " << id << " is missing or unreadable";
    return dialog.value_or(DialogTemplate{});
}

const DialogItem* Find(const DialogTemplate& dialog, int id)
{
    auto it = std::find_if(dialog.items.begin(), dialog.items.end(),
                           [id](const DialogItem& item) { return item.id == (id & 0xFFFF); });
    return it == dialog.items.end() ? nullptr : &*it;
}

std::string Text(const DialogItem& item)
{
    std::string out;
    for (char16_t c : item.title.name)
        out += static_cast<char>(c < 0x80 ? c : '?');
    return out;
}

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
    return false;
}

void CheckWindow(const int (&templates)[3], const Rect (&sizes)[3], const std::vector<Row>& rows)
{
    for (int t = 0; t < 3; ++t) {
        SCOPED_TRACE("template " + std::to_string(templates[t]));
        DialogTemplate dialog = Load(templates[t]);
        EXPECT_EQ(dialog.cx, sizes[t].cx);
        EXPECT_EQ(dialog.cy, sizes[t].cy);
        std::size_t present = 0;
        for (const Row& row : rows) {
            SCOPED_TRACE("control " + std::to_string(row.id));
            const DialogItem* item = Find(dialog, row.id);
            const Rect& want = row.rects[t];
            if (want.cx == 0) {
                EXPECT_EQ(item, nullptr);
                continue;
            }
            ++present;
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
    CheckWindow({129, 132, 208}, {{0, 0, 160, 196}, {0, 0, 212, 146}, {0, 0, 160, 145}},
                {
                    {1, Button, {{46, 163, 69, 14}, {70, 116, 73, 14}, {46, 114, 69, 14}}},
                    {1030, CheckBox, {{4, 184, 44, 10}, {4, 134, 44, 10}, {4, 133, 44, 10}}},
                    {1037, Trackbar, {{48, 182, 67, 12}, {61, 134, 92, 12}, {48, 131, 67, 12}}},
                    {1035, Button, {{139, 180, 17, 14}, {192, 130, 17, 14}, {139, 129, 17, 14}}},
                    {1019, Static, {{4, 26, 149, 37}, {7, 27, 197, 32}, {4, 26, 149, 29}}},
                    {1018, Static, {{4, 76, 149, 86}, {7, 78, 198, 34}, {4, 71, 149, 40}}},
                    {1012, Static, {{4, 165, 35, 8}, {7, 118, 55, 8}, {4, 115, 35, 8}}},
                    {1023, Static, {{4, 65, 149, 8}, {7, 63, 196, 8}, {4, 59, 149, 8}}},
                    {1021, Static, {{4, 3, 151, 22}, {4, 3, 204, 22}, {4, 4, 151, 22}}},
                });
}

TEST(ResourceTablesTest, EditorTemplates)
{
    CheckWindow({130, 131, 207}, {{0, 0, 158, 169}, {0, 0, 207, 116}, {0, 0, 158, 118}},
                {
                    {1005, Edit, {{63, 7, 85, 14}, {60, 4, 67, 14}, {59, 2, 97, 14}}},
                    {1006, Edit, {{63, 22, 85, 14}, {60, 21, 67, 14}, {59, 17, 97, 14}}},
                    {1007, DateTime, {{63, 38, 67, 15}, {60, 38, 67, 15}, {59, 32, 55, 15}}},
                    {1010, Edit, {{63, 56, 24, 14}, {60, 55, 27, 14}, {59, 59, 25, 14}}},
                    {1012, UpDown, {{53, 56, 11, 14}, {53, 55, 11, 14}, {44, 59, 11, 14}}},
                    {1045, Edit, {{108, 56, 22, 14}, {105, 55, 22, 14}, {134, 32, 22, 15}}},
                    {1046, UpDown, {{123, 56, 10, 14}, {94, 55, 10, 14}, {124, 33, 10, 14}}},
                    {1030, CheckBox, {{133, 38, 15, 10}, {131, 4, 15, 10}, {3, 48, 15, 10}}},
                    {1032, CheckBox, {{133, 52, 15, 10}, {131, 18, 15, 10}, {19, 48, 15, 10}}},
                    {1037, CheckBox, {{133, 66, 15, 10}, {131, 32, 15, 10}, {35, 48, 15, 10}}},
                    {1038, CheckBox, {{133, 80, 15, 10}, {131, 46, 15, 10}, {51, 48, 15, 10}}},
                    {1039, CheckBox, {{133, 94, 15, 10}, {131, 60, 15, 10}, {67, 48, 15, 10}}},
                    {1040, CheckBox, {{133, 108, 15, 10}, {131, 74, 15, 10}, {83, 48, 15, 10}}},
                    {1042, CheckBox, {{133, 122, 15, 10}, {131, 88, 15, 10}, {99, 48, 15, 10}}},
                    {1013, ListBox, {{7, 75, 80, 45}, {28, 72, 99, 27}, {24, 75, 83, 25}}},
                    {1014, Button, {{88, 75, 42, 14}, {151, 79, 53, 14}, {113, 75, 44, 12}}},
                    {1015, Button, {{88, 91, 42, 14}, {151, 100, 53, 14}, {113, 88, 44, 12}}},
                    {1017, Button, {{88, 108, 42, 11}, {7, 72, 18, 11}, {2, 75, 18, 11}}},
                    {1018, Button, {{88, 122, 42, 10}, {7, 88, 18, 11}, {2, 88, 18, 11}}},
                    {1016, CheckBox, {{7, 122, 81, 10}, {151, 56, 53, 17}, {89, 58, 67, 17}}},
                    {1019, CheckBox, {{7, 135, 60, 10}, {7, 103, 63, 10}, {2, 103, 63, 10}}},
                    {1029, Trackbar, {{68, 133, 27, 13}, {75, 101, 71, 13}, {66, 101, 40, 13}}},
                    {1011, CheckBox, {{99, 135, 49, 10}, {151, 42, 53, 10}, {115, 48, 41, 10}}},
                    {1, Button, {{7, 148, 50, 14}, {151, 4, 53, 14}, {0, 0, 0, 0}}},
                    {2, Button, {{88, 148, 60, 14}, {151, 23, 53, 14}, {113, 101, 44, 14}}},
                    {1026, Static, {{7, 26, 48, 8}, {7, 23, 53, 8}, {2, 20, 45, 8}}},
                    {1021, Static, {{7, 42, 54, 8}, {7, 41, 53, 8}, {2, 36, 57, 8}}},
                    {1023, Static, {{7, 59, 48, 8}, {7, 58, 48, 8}, {2, 62, 47, 8}}},
                    {1025, Static, {{7, 10, 48, 8}, {7, 7, 53, 8}, {2, 6, 25, 8}}},
                    {1024, Static, {{89, 59, 19, 8}, {88, 57, 19, 8}, {115, 35, 19, 8}}},
                });
}

TEST(ResourceTablesTest, QuizTemplates)
{
    CheckWindow({185, 186, 210}, {{0, 0, 124, 162}, {0, 0, 183, 95}, {0, 0, 150, 120}},
                {
                    {1053, Button, {{7, 28, 33, 28}, {7, 28, 33, 28}, {7, 28, 33, 28}}},
                    {1047, Button, {{46, 28, 33, 28}, {41, 28, 33, 28}, {41, 28, 33, 28}}},
                    {1056, Button, {{84, 28, 33, 28}, {75, 28, 33, 28}, {75, 28, 33, 28}}},
                    {1055, Button, {{7, 61, 33, 28}, {109, 28, 33, 28}, {109, 28, 33, 28}}},
                    {1052, Button, {{46, 61, 33, 28}, {143, 28, 33, 28}, {7, 57, 33, 28}}},
                    {1058, Button, {{84, 61, 33, 28}, {7, 60, 33, 28}, {41, 57, 33, 28}}},
                    {1054, Button, {{7, 94, 33, 28}, {41, 60, 33, 28}, {75, 57, 33, 28}}},
                    {1051, Button, {{46, 94, 33, 28}, {75, 60, 33, 28}, {109, 57, 33, 28}}},
                    {1057, Button, {{84, 94, 33, 28}, {109, 60, 33, 28}, {41, 86, 33, 28}}},
                    {1048, Button, {{46, 127, 33, 28}, {143, 60, 33, 28}, {75, 86, 33, 28}}},
                    {1049, Static, {{7, 7, 110, 17}, {7, 7, 169, 17}, {7, 7, 134, 17}}},
                });
}

TEST(ResourceTablesTest, MainWindowTemplates)
{
    CheckWindow({102, 103, 209}, {{0, 0, 160, 169}, {0, 0, 210, 118}, {0, 0, 158, 118}},
                {
                    {1021, Static, {{7, 3, 146, 22}, {7, 7, 139, 22}, {7, 3, 146, 22}}},
                    {1001, ListView, {{7, 28, 146, 85}, {7, 31, 139, 66}, {7, 27, 146, 48}}},
                    {1000, Button, {{7, 118, 47, 14}, {152, 7, 51, 14}, {7, 78, 47, 14}}},
                    {1002, Button, {{56, 118, 48, 14}, {152, 24, 51, 14}, {56, 78, 48, 14}}},
                    {1003, Button, {{106, 118, 47, 14}, {152, 43, 51, 14}, {106, 78, 47, 14}}},
                    {1004, Button, {{7, 136, 47, 14}, {152, 62, 51, 14}, {7, 93, 47, 14}}},
                    {1005, Button, {{56, 136, 48, 14}, {152, 80, 51, 14}, {56, 93, 48, 14}}},
                    {1008, Button, {{106, 136, 47, 14}, {152, 97, 51, 14}, {106, 93, 47, 14}}},
                    {1020, Static, {{7, 154, 146, 8}, {7, 103, 139, 8}, {7, 107, 146, 8}}},
                });
}

// Texts and styles that the windows rely on, the same in every template of a window.
TEST(ResourceTablesTest, TextsAndStyles)
{
    struct Expect {
        std::vector<int> templates;
        int id;
        std::string text;
        std::uint32_t setBits;   // all of these
        std::uint32_t clearBits; // none of these
        std::uint32_t typeMask;  // with the kind below
        std::uint32_t type;
    };
    const std::vector<Expect> expectations = {
        // Main window.
        {{102, 103, 209}, 1021, "", SS_CENTERIMAGE | WS_BORDER, 0, SS_TYPEMASK, SS_CENTER},
        {{102, 103, 209},
         1001,
         "",
         LVS_SINGLESEL | LVS_SORTASCENDING | LVS_NOCOLUMNHEADER | WS_BORDER,
         0,
         0,
         0},
        {{102, 103, 209}, 1000, "&add", 0, WS_DISABLED, BS_TYPEMASK, BS_PUSHBUTTON},
        {{102, 103, 209}, 1002, "&edit", WS_DISABLED, 0, BS_TYPEMASK, BS_PUSHBUTTON},
        {{102, 103, 209}, 1003, "&activate", WS_DISABLED, 0, BS_TYPEMASK, BS_PUSHBUTTON},
        {{102, 103, 209}, 1004, "&remove", WS_DISABLED, 0, BS_TYPEMASK, BS_PUSHBUTTON},
        {{102, 103, 209}, 1005, "&test", WS_DISABLED, 0, BS_TYPEMASK, BS_PUSHBUTTON},
        {{102, 103, 209}, 1008, "&Options", 0, WS_DISABLED, BS_TYPEMASK, BS_PUSHBUTTON},
        {{102, 103, 209}, 1020, "Remaining time: 00:00:00", 0, 0, SS_TYPEMASK, SS_LEFT},
        // Ringing window.
        {{129, 132, 208}, 1, "&end alarm", 0, 0, BS_TYPEMASK, BS_DEFPUSHBUTTON},
        {{129, 132, 208}, 1030, "vibration", 0, 0, BS_TYPEMASK, BS_AUTOCHECKBOX},
        {{129, 132, 208}, 1035, ">>", 0, 0, BS_TYPEMASK, BS_PUSHBUTTON},
        {{129, 132, 208}, 1019, "", SS_CENTERIMAGE, 0, SS_TYPEMASK, SS_CENTER},
        {{129, 132, 208}, 1018, "", SS_CENTERIMAGE, 0, SS_TYPEMASK, SS_CENTER},
        {{129, 132, 208}, 1012, "", 0, 0, SS_TYPEMASK, SS_CENTER},
        {{129, 132, 208}, 1023, "Tap to snooze...", 0, 0, SS_TYPEMASK, SS_CENTER},
        {{129, 132, 208}, 1021, "", SS_CENTERIMAGE | WS_BORDER, 0, SS_TYPEMASK, SS_CENTER},
        // Close confirmation.
        {{148}, 1, "&Yes", 0, 0, BS_TYPEMASK, BS_DEFPUSHBUTTON},
        {{148}, 2, "&No", 0, 0, BS_TYPEMASK, BS_PUSHBUTTON},
        {{148}, 1024, "Close the Alarm?", 0, 0, SS_TYPEMASK, SS_CENTER},
        {{148}, 1009, "5", 0, 0, SS_TYPEMASK, SS_CENTER},
        // Quiz.
        {{185, 186, 210}, 1049, "5+4", 0, 0, SS_TYPEMASK, SS_CENTER},
        {{185, 186, 210}, 1048, "0", 0, 0, BS_TYPEMASK, BS_PUSHBUTTON},
        {{185, 186, 210}, 1057, "9", 0, 0, BS_TYPEMASK, BS_PUSHBUTTON},
        // Editor.
        {{130, 131, 207}, 1010, "", ES_NUMBER, 0, 0, 0},
        {{130, 131, 207}, 1045, "", ES_NUMBER, 0, 0, 0},
        {{130, 131, 207}, 1007, "", DTS_TIMEFORMAT, 0, 0, 0},
        {{130, 131, 207}, 1013, "", WS_HSCROLL, LBS_SORT, 0, 0},
        {{130, 131, 207}, 1017, "^", 0, 0, BS_TYPEMASK, BS_PUSHBUTTON},
        {{130, 131, 207}, 1018, "v", 0, 0, BS_TYPEMASK, BS_PUSHBUTTON},
        {{130, 131, 207}, 1021, "Time:", SS_NOTIFY, 0, 0, 0},
        {{130, 131, 207}, 1024, "Quiz:", 0, 0, 0, 0},
        {{130, 131}, 1, "OK", 0, 0, BS_TYPEMASK, BS_DEFPUSHBUTTON},
        // Options.
        {{135}, 1027, "Language:", 0, 0, SS_TYPEMASK, SS_LEFT},
        {{135}, 1005, "", CBS_SORT | WS_VSCROLL, 0, 3, CBS_DROPDOWNLIST},
        {{135}, 1006, "", WS_VSCROLL, CBS_SORT, 3, CBS_DROPDOWNLIST},
        {{135}, 1044, "", CBS_SORT | WS_VSCROLL, 0, 3, CBS_DROPDOWNLIST},
        {{135}, 1034, "", ES_NUMBER | WS_BORDER | ES_AUTOHSCROLL, 0, 0, 0},
        {{135}, 1035, "", ES_NUMBER | WS_BORDER | ES_AUTOHSCROLL, 0, 0, 0},
        {{135}, 1036, "", ES_NUMBER | WS_BORDER | ES_AUTOHSCROLL, 0, 0, 0},
        {{135}, 1043, "Double Click Action:", 0, 0, 0, 0},
        {{135}, 1030, "Show full path in file list", BS_LEFTTEXT, 0, BS_TYPEMASK, BS_AUTOCHECKBOX},
        {{135}, 1031, "Play sound on alarm end:", BS_LEFTTEXT, 0, BS_TYPEMASK, BS_AUTOCHECKBOX},
        {{135}, 1, "&OK", 0, 0, BS_TYPEMASK, BS_DEFPUSHBUTTON},
        {{135}, 1010, " ?", BS_CENTER, 0, BS_TYPEMASK, BS_PUSHBUTTON},
        {{135}, 2, "&Cancel", 0, 0, BS_TYPEMASK, BS_PUSHBUTTON},
        // About box.
        {{149}, 1, "OK", 0, 0, BS_TYPEMASK, BS_DEFPUSHBUTTON},
        // File picker.
        {{205}, 1067, "", TVS_HASBUTTONS | TVS_LINESATROOT | TVS_SHOWSELALWAYS, 0, 0, 0},
        {{205}, 1071, "", 0, 0, 3, CBS_DROPDOWNLIST},
        {{205},
         1068,
         "",
         LVS_REPORT | LVS_SINGLESEL | LVS_SHAREIMAGELISTS,
         0,
         LVS_TYPEMASK,
         LVS_REPORT},
    };
    for (const Expect& e : expectations) {
        for (int templateId : e.templates) {
            SCOPED_TRACE("template " + std::to_string(templateId) + " control " +
                         std::to_string(e.id));
            DialogTemplate dialog = Load(templateId);
            const DialogItem* item = Find(dialog, e.id);
            ASSERT_NE(item, nullptr);
            EXPECT_FALSE(item->title.isOrdinal);
            EXPECT_EQ(Text(*item), e.text);
            EXPECT_EQ(item->style & e.setBits, e.setBits);
            EXPECT_EQ(item->style & e.clearBits, 0u);
            EXPECT_EQ(item->style & e.typeMask, e.type);
        }
    }
}

TEST(ResourceTablesTest, SmallDialogs)
{
    // The options dialog: 159 x 116 with its controls in the given rectangles, three statics
    // without id among them.
    DialogTemplate options = Load(135);
    EXPECT_EQ(QString::fromStdU16String(options.title), "Options");
    EXPECT_EQ(options.cx, 159);
    EXPECT_EQ(options.cy, 116);
    const std::map<int, Rect> optionRects = {
        {1027, {7, 7, 82, 8}},     {1005, {91, 5, 60, 71}},  {1028, {7, 24, 30, 8}},
        {1006, {36, 21, 46, 76}},  {1034, {90, 21, 16, 14}}, {1035, {113, 21, 16, 14}},
        {1036, {135, 21, 16, 14}}, {1043, {7, 40, 81, 8}},   {1044, {91, 38, 60, 58}},
        {1030, {6, 53, 145, 10}},  {1031, {6, 66, 145, 10}}, {1, {6, 98, 50, 14}},
        {1010, {68, 98, 20, 14}},  {2, {101, 98, 50, 14}},
    };
    for (const auto& [id, r] : optionRects) {
        const DialogItem* item = Find(options, id);
        ASSERT_NE(item, nullptr) << id;
        EXPECT_EQ((std::vector<int>{item->x, item->y, item->cx, item->cy}),
                  (std::vector<int>{r.x, r.y, r.cx, r.cy}))
            << id;
    }
    std::multiset<std::string> unnamed;
    for (const DialogItem& item : options.items) {
        if (item.id == 0xFFFF)
            unnamed.insert(Text(item));
    }
    EXPECT_EQ(unnamed, (std::multiset<std::string>{"R", "G", "B"}));
    EXPECT_EQ(options.items.size(), optionRects.size() + 3);

    // The close confirmation: a bordered popup of 113 x 44 without title bar, centred.
    DialogTemplate confirm = Load(148);
    EXPECT_EQ(confirm.cx, 113);
    EXPECT_EQ(confirm.cy, 44);
    EXPECT_NE(confirm.style & WS_BORDER, 0u);
    EXPECT_NE(confirm.style & DS_CENTER, 0u);
    EXPECT_NE(confirm.style & WS_CAPTION, WS_CAPTION);
    EXPECT_EQ(confirm.items.size(), 4u);

    // The quiz has no title bar either.
    for (int id : {185, 186, 210})
        EXPECT_NE(Load(id).style & WS_CAPTION, WS_CAPTION) << id;

    // The About box: "Info", OK and the program icon.
    DialogTemplate about = Load(149);
    EXPECT_EQ(QString::fromStdU16String(about.title), "Info");
    auto icon = std::find_if(about.items.begin(), about.items.end(), [](const DialogItem& item) {
        return item.isAtom(ControlAtom::Static) && (item.style & SS_TYPEMASK) == SS_ICON;
    });
    ASSERT_NE(icon, about.items.end());
    EXPECT_TRUE(icon->title.isOrdinal);
    EXPECT_EQ(icon->title.ordinal, 128);

    // Captions of the principal windows.
    for (int id : {102, 103, 209, 130, 131, 207})
        EXPECT_EQ(QString::fromStdU16String(Load(id).title), "Quellor") << id;
    EXPECT_EQ(QString::fromStdU16String(Load(205).title), "File Open");
}

TEST(ResourceTablesTest, EveryTemplateExistsAndNoOther)
{
    EXPECT_EQ(BuiltInResourceIds(ResourceType::Dialog),
              (std::vector<int>{102, 103, 129, 130, 131, 132, 135, 148, 149, 185, 186, 205, 207,
                                208, 209, 210}));
    // Every template sets the dialog font, and every control is a visible child.
    for (int id : BuiltInResourceIds(ResourceType::Dialog)) {
        DialogTemplate dialog = Load(id);
        EXPECT_TRUE(dialog.hasFont()) << id;
        for (const DialogItem& item : dialog.items)
            EXPECT_EQ(item.style & (WS_CHILD | WS_VISIBLE), WS_CHILD | WS_VISIBLE) << id;
    }
}

TEST(ResourceTablesTest, Pictures)
{
    quellor::test::EnsureApplication();
    const ResourceSet& resources = BuiltInResources();

    // The lamps: 16 x 16 on white, red and green in the middle.
    QImage red = LoadBitmapImage(resources, 154);
    QImage green = LoadBitmapImage(resources, 155);
    ASSERT_EQ(red.size(), QSize(16, 16));
    ASSERT_EQ(green.size(), QSize(16, 16));
    for (const QImage* lamp : {&red, &green}) {
        EXPECT_EQ(lamp->pixel(0, 0) | 0xFF000000, 0xFFFFFFFFu);
        EXPECT_EQ(lamp->pixel(15, 15) | 0xFF000000, 0xFFFFFFFFu);
    }
    QColor redMiddle = red.pixelColor(9, 9), greenMiddle = green.pixelColor(9, 9);
    EXPECT_GT(redMiddle.red(), 2 * redMiddle.green());
    EXPECT_GT(greenMiddle.green(), 2 * greenMiddle.red());

    // The header arrows: none, up, down on magenta; the up arrow is widest at its bottom.
    QImage arrows = LoadBitmapImage(resources, 200);
    ASSERT_EQ(arrows.size(), QSize(48, 16));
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
    EXPECT_LT(inked(1, 6), inked(1, 9));
    EXPECT_GT(inked(2, 6), inked(2, 9));

    // The toolbar: five buttons of 16 x 15 and a separator, in this order.
    auto toolbar = ParseToolbarResource(resources.find(ResourceType::Toolbar, 203));
    ASSERT_TRUE(toolbar);
    EXPECT_EQ(toolbar->buttonWidth, 16);
    EXPECT_EQ(toolbar->buttonHeight, 15);
    EXPECT_EQ(toolbar->commands, (std::vector<int>{32773, 32774, 0, 32775, 32776, 59410}));
    EXPECT_EQ(LoadBitmapImage(resources, 203).size(), QSize(16 * toolbar->imageCount(), 15));

    // The program icon at the sizes desktops ask for.
    for (int size : {16, 32, 48, 256}) {
        QPixmap icon = LoadIconPixmap(resources, 128, size);
        EXPECT_EQ(icon.size(), QSize(size, size));
    }
    EXPECT_FALSE(LoadIcon(resources, 128).isNull());
}

} // namespace
