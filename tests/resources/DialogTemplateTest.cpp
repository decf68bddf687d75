// The binary forms of the resources: written and read back, and refused whole when broken.

#include "resources/format/DialogTemplate.h"
#include "resources/ResourceIds.h"
#include "resources/format/ResourceFormats.h"
#include "resources/format/ResourceSet.h"

#include <gtest/gtest.h>

#include <functional>

using namespace quellor;

namespace {

DialogTemplate Sample()
{
    DialogTemplate dialog;
    dialog.style = 0x80C00040; // popup, caption, font
    dialog.cx = 160;
    dialog.cy = 169;
    dialog.title = u"Quellor";
    dialog.pointSize = 8;
    dialog.faceName = u"Tahoma";
    DialogItem button;
    button.style = 0x50010001;
    button.x = 7;
    button.y = -3; // coordinates are signed
    button.cx = 47;
    button.cy = 14;
    button.id = 1;
    button.windowClass = NameOrOrdinal::Ordinal(0x80);
    button.title = NameOrOrdinal::Name(u"&add"); // odd length: the next item needs padding
    DialogItem icon;
    icon.style = 0x50000003;
    icon.id = 0xFFFF;
    icon.windowClass = NameOrOrdinal::Ordinal(0x82);
    icon.title = NameOrOrdinal::Ordinal(128);
    icon.creationData = {1, 2, 3, 4};
    DialogItem list;
    list.id = 1001;
    list.windowClass = NameOrOrdinal::Name(u"SysListView32");
    list.title = NameOrOrdinal::Name(u"");
    dialog.items = {button, icon, list};
    return dialog;
}

TEST(DialogTemplateTest, WritesAndReadsBack)
{
    DialogTemplate dialog = Sample();
    std::vector<std::uint8_t> bytes = SerializeDialogTemplate(dialog);
    auto parsed = ParseDialogTemplate(bytes);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(*parsed, dialog);

    // Without the font bit there is no font in the header.
    dialog.style &= ~DialogTemplate::kSetFont;
    dialog.pointSize = 0;
    dialog.faceName.clear();
    auto plain = ParseDialogTemplate(SerializeDialogTemplate(dialog));
    ASSERT_TRUE(plain);
    EXPECT_EQ(*plain, dialog);
}

TEST(DialogTemplateTest, ItemsStartOnFourByteBoundaries)
{
    std::vector<std::uint8_t> bytes = SerializeDialogTemplate(Sample());
    // Header: 18 bytes, menu 2, class 2, "Quellor" 16, point size 2, "Tahoma" 14 = 54; the
    // first item starts at 56.
    ASSERT_GE(bytes.size(), 60u);
    EXPECT_EQ(bytes[54], 0);
    EXPECT_EQ(bytes[55], 0);
    EXPECT_EQ(bytes[56] | bytes[57] << 8 | bytes[58] << 16 | bytes[59] << 24, 0x50010001);
}

// Every way of cutting a template short, and a few ways of lying about its contents, is refused:
// no crash, no read past the end (the sanitizers watch), no partial template.
TEST(DialogTemplateTest, RefusesBrokenTemplates)
{
    std::vector<std::uint8_t> bytes = SerializeDialogTemplate(Sample());
    for (std::size_t length = 0; length < bytes.size(); ++length) {
        std::vector<std::uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<long>(length));
        EXPECT_FALSE(ParseDialogTemplate(cut)) << "cut to " << length << " bytes";
    }

    struct Case {
        const char* what;
        std::function<void(std::vector<std::uint8_t>&)> breakIt;
    };
    const Case cases[] = {
        {"more items than the bytes hold", [](auto& b) { b[8] = 4; }},
        {"the most items a count can promise", [](auto& b) { b[8] = b[9] = 0xFF; }},
        // The last item's creation-data size: 1 cannot count its own size word, 10 runs off.
        {"creation data of one byte", [](auto& b) { b[b.size() - 2] = 1; }},
        {"creation data past the end", [](auto& b) { b[b.size() - 2] = 10; }},
    };
    for (const Case& c : cases) {
        std::vector<std::uint8_t> broken = bytes;
        c.breakIt(broken);
        EXPECT_FALSE(ParseDialogTemplate(broken)) << c.what;
    }
}

TEST(DialogTemplateTest, ToolbarAndIconForms)
{
    ToolbarResource toolbar{16, 15, {32773, 0, 59410}};
    auto bytes = SerializeToolbarResource(toolbar);
    EXPECT_EQ(ParseToolbarResource(bytes), toolbar);
    EXPECT_EQ(toolbar.imageCount(), 2);
    bytes.pop_back();
    EXPECT_FALSE(ParseToolbarResource(bytes));

    std::vector<std::vector<std::uint8_t>> images = {{1, 2, 3}, {}, {9}};
    auto group = SerializeIconGroup(images);
    auto parsed = ParseIconGroup(group);
    ASSERT_TRUE(parsed);
    ASSERT_EQ(parsed->size(), 3u);
    EXPECT_EQ(std::vector<std::uint8_t>((*parsed)[0].begin(), (*parsed)[0].end()), images[0]);
    EXPECT_TRUE((*parsed)[1].empty());
    for (std::size_t length = 0; length < group.size(); ++length)
        EXPECT_FALSE(ParseIconGroup(std::span(group).first(length))) << length;
}

TEST(DialogTemplateTest, OverlayPutsAndHidesResources)
{
    ResourceOverlay overlay;
    EXPECT_TRUE(overlay.contains(ResourceType::Dialog, IDD_ABOUT));
    overlay.hide(ResourceType::Dialog, IDD_ABOUT);
    EXPECT_FALSE(overlay.contains(ResourceType::Dialog, IDD_ABOUT));
    overlay.put(ResourceType::Dialog, 999, {});
    // An empty resource is there, only broken.
    EXPECT_TRUE(overlay.contains(ResourceType::Dialog, 999));
    EXPECT_TRUE(overlay.find(ResourceType::Dialog, 999).empty());
    EXPECT_FALSE(ParseDialogTemplate(overlay.find(ResourceType::Dialog, 999)));
}

} // namespace
