// The sound file picker on a fixture folder tree: how it opens, the tree read as it opens, the
// filters, sorting with its arrows and shading, the check boxes that collect paths across
// folders, filters and views, the splitter, and files that cannot be chosen.

#include "core/Localization.h"
#include "editor/FileFilters.h"
#include "resources/ResourceIds.h"
#include "resources/StringIds.h"
#include "tests/ui/EditorTestSupport.h"
#include "ui/editor/SortArrowHeader.h"

#include <QComboBox>
#include <QMouseEvent>
#include <QTest>
#include <QTreeWidget>

#include <filesystem>

using namespace quellor;
using quellor::test::EditorTest;
using quellor::test::FileRow;
using quellor::test::ListedNames;
using quellor::test::SetChecked;

namespace {

// The picker's folder tree, found by its control id.
QTreeWidget* Tree(CDialog& d)
{
    return d.GetDlgItemAs<QTreeWidget>(IDC_FOLDER_TREE);
}

// The picker's file list, found by its control id; its first column holds the names that FileRow
// and ListedNames search.
QTreeWidget* Files(CDialog& d)
{
    return d.GetDlgItemAs<QTreeWidget>(IDC_FILE_LIST);
}

// The tree item of a folder below the tree's root, opening the folders on the way.
QTreeWidgetItem* TreeItem(CDialog& d, const std::string& folder)
{
    // The walk starts at the tree's first top-level item, the root that shows "/", and goes down
    // one level for each name FolderNamesOf gives for the path.
    QTreeWidgetItem* item = Tree(d)->topLevelItem(0);
    for (const std::string& name : FolderNamesOf(folder)) {
        // An item gets its children only when it is opened (see
        // FoldersAreLookedIntoOnlyWhenOpened), so each level is expanded before its children are
        // searched; without this, every path below the root would come back null.
        item->setExpanded(true);
        QTreeWidgetItem* next = nullptr;
        // If two children share a name, the last one wins.
        for (int i = 0; i < item->childCount(); ++i) {
            if (item->child(i)->text(0).toStdString() == name)
                next = item->child(i);
        }
        // A name missing at any level ends the walk with null rather than stopping at the deepest
        // folder found.
        if (!next)
            return nullptr;
        item = next;
    }
    return item;
}

void Choose(CDialog& d, const std::string& folder)
{
    // ASSERT_NE in a void helper returns from Choose only, so the calling test goes on after the
    // failure is recorded.
    QTreeWidgetItem* item = TreeItem(d, folder);
    ASSERT_NE(item, nullptr) << folder;
    // Making the item current is the user's pick in the tree; the tests then expect folder() to
    // change and, in the split and files views, the list to refill.
    Tree(d)->setCurrentItem(item);
}

void ChooseFilter(CDialog& d, int index)
{
    // The index is set, and then the selection-change notification is sent, the same one the
    // dialog gets when a user picks from the box.
    d.GetDlgItemAs<QComboBox>(IDC_FILTER)->setCurrentIndex(index);
    d.SendNotification(IDC_FILTER, Notification::SelChange);
}

// Tests of the picker on the sound folders fixture, opening in its Music folder.
class FileOpenTest : public EditorTest {
protected:
    // Runs the picker with the editor's filters; the script plays the user.
    int Pick(const std::function<void(CFileOpenDialog&)>& script)
    {
        CFileOpenDialog picker(context);
        picker.m_filter = std::string(kSoundFileFilters);
        // The script is queued before DoModal, which runs it once the picker is modal; the script
        // must end the dialog itself.
        modal.expect([&](CDialog& d) { script(static_cast<CFileOpenDialog&>(d)); });
        int result = picker.DoModal();
        // Copied only after DoModal returns, so the tests see what the picker kept at closing;
        // after Cancel it is expected to be empty.
        chosen = picker.m_selection;
        return result;
    }

    // The chosen paths, in the order they were first checked, which ChecksCollectPathsInOrder...
    // relies on.
    std::vector<std::string> chosen;
};

TEST_F(FileOpenTest, OpensInTheMusicFolderSortedByNameWithOkDisabled)
{
    Pick([&](CFileOpenDialog& d) {
        EXPECT_EQ(d.windowTitle(), "File Open");
        // The stored title comes from the string table at language offset 0, while the window
        // caption is checked as a fixed text.
        EXPECT_EQ(d.m_title.toStdString(), LoadLocalizedString(IDS_FILE_OPEN, 0));
        QTreeWidgetItem* root = Tree(d)->topLevelItem(0);
        EXPECT_EQ(root->text(0), "/");
        EXPECT_TRUE(root->isExpanded());
        // folder() ends in "/", the same as SoundFolders::folder.
        EXPECT_EQ(d.folder(), sounds.folder("Music"));
        EXPECT_EQ(Tree(d)->currentItem(), TreeItem(d, sounds.folder("Music")));
        // The first filter's sounds, mixed-case suffixes too; no text file, nothing hidden.
        EXPECT_EQ(ListedNames(d), (QStringList{"birds.wav", "Chime.Mid", "wake.MP3"}));
        EXPECT_EQ(d.filterIndex(), 0);
        EXPECT_EQ(d.GetDlgItemAs<QComboBox>(IDC_FILTER)->count(), 6);
        // Going by the steps in HeaderClicksSort..., a sort code is the column plus one, negative
        // when descending: 1 is name ascending, -2 size descending and 3 date.
        EXPECT_EQ(d.sortCode(), 1);
        EXPECT_EQ(d.headerArrow(0), 1);
        EXPECT_EQ(d.headerArrow(1), 0);
        // The sorted column is shaded this pale blue, and the others stay white.
        EXPECT_EQ(d.columnBackground(0), QColor(224, 224, 255));
        EXPECT_EQ(d.columnBackground(2), QColor(Qt::white));
        // OK stays disabled until a file is checked.
        EXPECT_FALSE(d.isCommandEnabled(ID_PICKER_OK));
        EXPECT_TRUE(d.isCommandEnabled(ID_PICKER_CANCEL));
        EXPECT_TRUE(d.isCommandChecked(ID_VIEW_SPLIT));
        EXPECT_FALSE(d.isCommandChecked(ID_VIEW_FILES));
        // Size and date columns, the date in the device's short date picture (M/d/yyyy).
        QTreeWidgetItem* chime = FileRow(d, "Chime.Mid");
        // 5000000 bytes is about 4.77 × 1024² and is expected as "4M"; 2048 is 2 × 1024 and is
        // expected as "2K"; 10 is shown as a bare byte count.
        EXPECT_EQ(chime->text(1), "4M");
        EXPECT_EQ(FileRow(d, "birds.wav")->text(1), "2K");
        EXPECT_EQ(FileRow(d, "wake.MP3")->text(1), "10");
        // The fixture's files are written on the real clock, not the simulated 10 March, so the
        // expected date is built from today's real date.
        const QDate today = QDate::currentDate();
        EXPECT_EQ(chime->text(2),
                  QStringLiteral("%1/%2/%3").arg(today.month()).arg(today.day()).arg(today.year()));
        EXPECT_EQ(Files(d)->headerItem()->text(2), "Date");
        d.SendCommand(ID_PICKER_CANCEL);
    });
    EXPECT_TRUE(chosen.empty());
}

TEST_F(FileOpenTest, AMissingMusicFolderOpensAsFarAsItExists)
{
    // NoSuchFolder is never created under the fixture root, so the Music folder the shell names
    // does not exist.
    device.fileShell().setMusicFolder(sounds.folder("NoSuchFolder"));
    Pick([&](CFileOpenDialog& d) {
        // The picker falls back to the deepest existing folder, here the fixture root; the
        // expected path goes through FolderNamesOf and FolderPathOf so that it has the same form
        // as folder().
        EXPECT_EQ(d.folder(), FolderPathOf(FolderNamesOf(sounds.root())));
        d.SendCommand(ID_PICKER_CANCEL);
    });
}

TEST_F(FileOpenTest, ChecksCollectPathsInOrderAcrossFoldersFiltersAndViews)
{
    int result = Pick([&](CFileOpenDialog& d) {
        // One checked file is enough to enable OK.
        SetChecked(d, "wake.MP3", true);
        EXPECT_TRUE(d.isCommandEnabled(ID_PICKER_OK));
        Choose(d, sounds.folder("Other"));
        EXPECT_EQ(ListedNames(d), (QStringList{"far.wav"}));
        SetChecked(d, "far.wav", true);
        // Checks are kept across a change of folder, then a change of view, then a change of
        // filter; far.wav stays checked through all three.
        d.SendCommand(ID_VIEW_FILES);
        ChooseFilter(d, 5); // all files
        EXPECT_EQ(ListedNames(d), (QStringList{"far.wav"}));
        EXPECT_EQ(FileRow(d, "far.wav")->checkState(0), Qt::Checked);
        d.SendCommand(ID_VIEW_SPLIT);
        Choose(d, sounds.folder("Music"));
        // The all-files filter chosen in the files view still holds, so notes.txt is now listed.
        EXPECT_EQ(ListedNames(d), (QStringList{"birds.wav", "Chime.Mid", "notes.txt", "wake.MP3"}));
        // Coming back checks what was chosen here, without choosing it again.
        EXPECT_EQ(FileRow(d, "wake.MP3")->checkState(0), Qt::Checked);
        SetChecked(d, "notes.txt", true);
        // Checking and then unchecking leaves notes.txt out of the result entirely.
        SetChecked(d, "notes.txt", false); // and back: as before
        SetChecked(d, "birds.wav", true);
        d.SendCommand(ID_PICKER_OK);
    });
    EXPECT_EQ(result, IDOK);
    // The order is the order of first checking (Music, then Other, then Music again), not the
    // folder or list order.
    EXPECT_EQ(chosen,
              (std::vector<std::string>{sounds.file("Music/wake.MP3"), sounds.file("Other/far.wav"),
                                        sounds.file("Music/birds.wav")}));
}

TEST_F(FileOpenTest, UncheckingTheLastFileDisablesOkAgain)
{
    Pick([&](CFileOpenDialog& d) {
        SetChecked(d, "birds.wav", true);
        SetChecked(d, "birds.wav", false);
        EXPECT_FALSE(d.isCommandEnabled(ID_PICKER_OK));
        // A double click toggles the check box.
        Files(d)->itemDoubleClicked(FileRow(d, "wake.MP3"), 0);
        EXPECT_TRUE(d.isCommandEnabled(ID_PICKER_OK));
        Files(d)->itemDoubleClicked(FileRow(d, "wake.MP3"), 0);
        EXPECT_FALSE(d.isCommandEnabled(ID_PICKER_OK));
        d.SendCommand(ID_PICKER_CANCEL);
    });
    EXPECT_TRUE(chosen.empty());
}

TEST_F(FileOpenTest, HeaderClicksSortAndMoveTheArrowAndTheShade)
{
    struct Step {
        int column;
        int code;
        QStringList names;
    };
    // A first click on a new column sorts it ascending, and a second click on the same column
    // reverses it. By size ascending the order is wake (10 bytes), birds (2048), then Chime
    // (5000000).
    const Step steps[] = {
        {1, 2, {"wake.MP3", "birds.wav", "Chime.Mid"}},
        {1, -2, {"Chime.Mid", "birds.wav", "wake.MP3"}},
        {0, 1, {"birds.wav", "Chime.Mid", "wake.MP3"}},
        {0, -1, {"wake.MP3", "Chime.Mid", "birds.wav"}},
        {2, 3, {}}, // all written at once: the order of equal times is the sort's
    };
    Pick([&](CFileOpenDialog& d) {
        // The header is cast without a check; image() reports the arrow it draws on each section.
        auto* header = static_cast<SortArrowHeader*>(Files(d)->header());
        for (const Step& s : steps) {
            header->sectionClicked(s.column);
            EXPECT_EQ(d.sortCode(), s.code);
            if (!s.names.isEmpty()) {
                EXPECT_EQ(ListedNames(d), s.names) << s.code;
            }
            for (int column = 0; column < 3; ++column) {
                const int arrow = column == s.column ? (s.code > 0 ? 1 : 2) : 0;
                EXPECT_EQ(header->image(column), arrow) << s.code << " " << column;
                // Exactly the column just sorted is shaded.
                EXPECT_EQ(d.columnBackground(column) == QColor(224, 224, 255), column == s.column);
            }
        }
        d.SendCommand(ID_PICKER_CANCEL);
    });
}

TEST_F(FileOpenTest, FoldersAreLookedIntoOnlyWhenOpened)
{
    Pick([&](CFileOpenDialog& d) {
        QTreeWidgetItem* music = TreeItem(d, sounds.folder("Music"));
        ASSERT_NE(music, nullptr);
        // Music is found through the tree, but it was not opened on the way because TreeItem opens
        // only the levels above it.
        EXPECT_FALSE(music->isExpanded());
        EXPECT_EQ(music->childCount(), 0);
        // An unread folder shows the expand indicator, since whether it has subfolders is not yet
        // known.
        EXPECT_EQ(music->childIndicatorPolicy(), QTreeWidgetItem::ShowIndicator);
        music->setExpanded(true);
        QStringList children;
        for (int i = 0; i < music->childCount(); ++i)
            children << music->child(i)->text(0);
        children.sort();
        EXPECT_EQ(children, (QStringList{"Empty", "Ringtones"})); // not .secret
        QTreeWidgetItem* empty = TreeItem(d, sounds.folder("Music/Empty"));
        EXPECT_EQ(empty->childIndicatorPolicy(), QTreeWidgetItem::ShowIndicator);
        empty->setExpanded(true);
        // Once an opened folder has proved empty, its indicator goes away.
        EXPECT_EQ(empty->childIndicatorPolicy(), QTreeWidgetItem::DontShowIndicator);
        // Opening again does not look again: a folder made meanwhile stays unseen.
        std::filesystem::create_directory(sounds.file("Music/Empty/New"));
        empty->setExpanded(false);
        empty->setExpanded(true);
        EXPECT_EQ(empty->childCount(), 0);
        d.SendCommand(ID_PICKER_CANCEL);
    });
}

TEST_F(FileOpenTest, TheFoldersOnlyViewChoosesWithoutListing)
{
    Pick([&](CFileOpenDialog& d) {
        d.SendCommand(ID_VIEW_FOLDERS);
        EXPECT_TRUE(d.isCommandChecked(ID_VIEW_FOLDERS));
        // In the folders-only view the list and filter box are hidden, and the tree is stretched
        // down to where the list ends.
        EXPECT_FALSE(Files(d)->isVisible());
        EXPECT_FALSE(d.GetDlgItem(IDC_FILTER)->isVisible());
        EXPECT_EQ(Tree(d)->geometry().bottom(), Files(d)->geometry().bottom());
        Choose(d, sounds.folder("Other"));
        EXPECT_EQ(d.folder(), sounds.folder("Other"));
        // Choosing Other changes folder() but leaves the hidden list holding Music's files until
        // the split view comes back.
        EXPECT_EQ(ListedNames(d), (QStringList{"birds.wav", "Chime.Mid", "wake.MP3"}));
        d.SendCommand(ID_VIEW_SPLIT);
        EXPECT_EQ(ListedNames(d), (QStringList{"far.wav"}));
        EXPECT_TRUE(Files(d)->isVisible());
        d.SendCommand(ID_VIEW_FILES);
        EXPECT_FALSE(Tree(d)->isVisible());
        EXPECT_TRUE(d.isCommandChecked(ID_VIEW_FILES));
        EXPECT_FALSE(d.isCommandChecked(ID_VIEW_SPLIT));
        // In the files-only view the filter box moves up to the top that the tree had.
        EXPECT_EQ(d.GetDlgItem(IDC_FILTER)->geometry().top(), Tree(d)->geometry().top());
        d.SendCommand(ID_PICKER_CANCEL);
    });
}

TEST_F(FileOpenTest, TheDividerFollowsTheDragButKeepsBothPanes)
{
    Pick([&](CFileOpenDialog& d) {
        // splitterY is the divider's top in dialog coordinates.
        const int start = d.splitterY();
        auto drag = [&](int from, int to) {
            QMouseEvent press(QEvent::MouseButtonPress, QPointF(50, from), QPointF(50, from),
                              Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(&d, &press);
            QMouseEvent move(QEvent::MouseMove, QPointF(50, to), QPointF(50, to), Qt::NoButton,
                             Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(&d, &move);
            QMouseEvent release(QEvent::MouseButtonRelease, QPointF(50, to), QPointF(50, to),
                                Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(&d, &release);
        };
        // The press lands 2 pixels into the divider. Moving the mouse 40 pixels moves the divider
        // to start + 40, with the grab offset kept, and the tree ends right above it.
        drag(start + 2, start + 42);
        EXPECT_EQ(d.splitterY(), start + 40);
        EXPECT_EQ(Tree(d)->geometry().bottom() + 1, start + 40);
        EXPECT_GT(Files(d)->geometry().top(), start + 40);
        // The drags far past either edge are clamped, so each pane keeps more than 10 pixels and
        // the list stays inside the window.
        drag(d.splitterY() + 2, 5000); // far below the window
        EXPECT_GT(Files(d)->geometry().height(), 10);
        EXPECT_LT(Files(d)->geometry().bottom(), d.height());
        drag(d.splitterY() + 2, -5000);
        EXPECT_GT(Tree(d)->geometry().height(), 10);
        d.SendCommand(ID_PICKER_CANCEL);
    });
}

TEST_F(FileOpenTest, FilesThatCannotBeStoredOrAreGoneAreRefused)
{
    // The byte 0xFF cannot start a UTF-8 sequence, so this name is not valid text.
    sounds.Write("Music/bad\xff.mp3", 1);
    sounds.Write("Music/going.mp3", 1);
    Pick([&](CFileOpenDialog& d) {
        Choose(d, sounds.folder("Other"));
        Choose(d, sounds.folder("Music"));
        QTreeWidgetItem* bad = nullptr;
        for (int i = 0; i < Files(d)->topLevelItemCount(); ++i) {
            if (Files(d)->topLevelItem(i)->text(0).startsWith("bad"))
                bad = Files(d)->topLevelItem(i);
        }
        ASSERT_NE(bad, nullptr) << "a name that is not UTF-8 is shown";
        // The bad byte is shown as U+FFFD, the replacement character.
        EXPECT_EQ(bad->text(0), QString("bad") + QChar(0xFFFD) + ".mp3");
        bad->setCheckState(0, Qt::Checked);
        // The check is undone at once and a message is shown, so this path never reaches the
        // selection.
        EXPECT_EQ(bad->checkState(0), Qt::Unchecked);
        ASSERT_EQ(modal.messageBoxes().size(), 1u);
        EXPECT_TRUE(modal.messageBoxes()[0].contains("not valid text"));

        // The file is removed after it was listed, so the row is still there but the file is gone.
        std::filesystem::remove(sounds.file("Music/going.mp3"));
        SetChecked(d, "going.mp3", true);
        EXPECT_EQ(FileRow(d, "going.mp3")->checkState(0), Qt::Unchecked);
        ASSERT_EQ(modal.messageBoxes().size(), 2u);
        EXPECT_TRUE(modal.messageBoxes()[1].contains("no longer there"));
        EXPECT_FALSE(d.isCommandEnabled(ID_PICKER_OK));
        // OK is sent while it is disabled; the test expects no paths to come out of this.
        d.SendCommand(ID_PICKER_OK);
    });
    EXPECT_TRUE(chosen.empty());
}

TEST_F(FileOpenTest, ABigFolderAsksForOneIconPerType)
{
    std::filesystem::create_directory(sounds.file("Many"));
    for (int i = 0; i < 2000; ++i)
        sounds.Write("Many/" + std::to_string(i) + (i % 2 ? ".mp3" : ".WAV"), 0);
    Pick([&](CFileOpenDialog& d) {
        Choose(d, sounds.folder("Many"));
        EXPECT_EQ(Files(d)->topLevelItemCount(), 2000);
        EXPECT_LE(d.icons().typesLookedUp(), 4); // the two sounds, with the fixture's before
        d.SendCommand(ID_PICKER_CANCEL);
    });
}

TEST_F(FileOpenTest, AFolderThatCannotBeReadListsNothing)
{
    Pick([&](CFileOpenDialog& d) {
        // Music is shown first, so Other is chosen while another folder is current.
        d.showFolder(sounds.folder("Music"));
        std::filesystem::remove_all(sounds.file("Other"));
        // Choosing a folder that can no longer be read switches to it and lists nothing, without a
        // message box.
        Choose(d, sounds.folder("Other")); // in the tree still, gone from the disk
        EXPECT_EQ(d.folder(), sounds.folder("Other"));
        EXPECT_TRUE(ListedNames(d).isEmpty());
        TreeItem(d, sounds.folder("Other"))->setExpanded(true);
        EXPECT_EQ(TreeItem(d, sounds.folder("Other"))->childCount(), 0);
        d.SendCommand(ID_PICKER_CANCEL);
    });
}

TEST_F(FileOpenTest, WithoutItsToolbarThePickerShowsEmptyControlsAndCanBeClosed)
{
    // The overlay hides the picker's toolbar resource, and a context built on it is used in place
    // of the fixture's, sharing the same app, timers and modal runner.
    ResourceOverlay resources;
    resources.hide(ResourceType::Toolbar, IDR_PICKER_TOOLBAR);
    WindowContext broken(app, timers, modal, resources);
    CFileOpenDialog picker(broken);
    picker.m_filter = std::string(kSoundFileFilters);
    modal.expect([&](CDialog& d) {
        EXPECT_EQ(Tree(d)->topLevelItemCount(), 0);
        EXPECT_EQ(Files(d)->topLevelItemCount(), 0);
        // With the tree and list left empty, Escape still ends the dialog with IDCANCEL and no
        // selection.
        QTest::keyClick(&d, Qt::Key_Escape);
    });
    EXPECT_EQ(picker.DoModal(), IDCANCEL);
    EXPECT_TRUE(picker.m_selection.empty());
}

} // namespace
