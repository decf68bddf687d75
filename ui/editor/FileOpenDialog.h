#pragma once

#include "core/DateFormatter.h"
#include "editor/FolderListing.h"
#include "ui/editor/FileIcons.h"
#include "ui/theme/ThemedControls.h"
#include "ui/theme/TitledDialog.h"

#include <QImage>
#include <QPointer>
#include <QRect>

#include <map>
#include <memory>
#include <string>
#include <vector>

class QAction;
class QToolBar;
class QTreeWidgetItem;

namespace quellor {

class SortArrowHeader;

// The sound file picker: the folders as a tree that is read as it is opened, a filter of file
// types and, below, the files of the current folder that match it, with name, size and date
// columns. Every file has a check box; the user checks files in any number of folders, under any
// filter and in any view, and OK hands back their full paths in the order they were checked.
// A toolbar at the bottom switches between the tree and the list split by a divider that can be
// dragged, the tree alone and the list alone, and carries OK and Cancel.
//
// Paths are the file system's bytes with "/" between folders. The tree starts at "/" and opens
// down to the user's music folder, which is listed first.
class CFileOpenDialog : public CTitledDialog {
    Q_OBJECT
public:
    enum ViewMode { SplitView = 0, FoldersOnly = 1, FilesOnly = 2 };

    explicit CFileOpenDialog(WindowContext& context, QWidget* parent = nullptr);
    ~CFileOpenDialog() override;

    // Set by the caller before the run: pairs of description and pattern list (FileFilters.h).
    std::string m_filter = "*";
    // After the run: the full paths of the checked files, in the order they were checked.
    std::vector<std::string> m_selection;

    // Opens the tree down to a folder (as far as it exists and is not hidden) and chooses it.
    void showFolder(const std::string& folder);

    const std::string& folder() const { return m_folder; }
    int sortCode() const { return m_sortCode; }
    int viewMode() const { return m_viewMode; }
    int filterIndex() const { return m_filterIndex; }
    int splitterY() const { return m_splitterY; }
    const std::vector<FileRecord>& files() const { return m_files; }
    const FileIcons& icons() const { return m_icons; }
    // A toolbar command's state; false for a command the toolbar does not have.
    bool isCommandEnabled(int command) const;
    bool isCommandChecked(int command) const;
    // The image of the header arrows shown in a column: 0 none, 1 up, 2 down.
    int headerArrow(int column) const;
    // The sorted column's background colour, and white for the others.
    QColor columnBackground(int column) const;

protected:
    void DeclareMessageMap(MessageMap& map) override;
    void DoDataExchange() override;
    bool OnInitDialog() override;
    void PaintContents(QPainter& painter) override;

private:
    // Window: FileOpenDialog.cpp.
    bool createToolbar();
    void OnSize();
    QRect clientArea() const;
    void layoutSplit(const QRect& client);
    void applyView();
    void setColumnWidths();
    void updateToolbarStates();
    void OnViewSplit();
    void OnViewFolders();
    void OnViewFiles();
    void switchView(int view);
    void OnLButtonDown(QPoint point);
    void OnMouseMove(QPoint point);
    void OnLButtonUp(QPoint point);
    void moveSplitter(int y);
    void OnOkCommand();
    void OnCancelCommand();
    int scaled(int pixels) const;

    // Folders and files: FileOpenFiles.cpp.
    QTreeWidgetItem* insertFolderItem(QTreeWidgetItem* parent, const std::string& name,
                                      const QIcon& icon);
    void OnItemExpanded(QTreeWidgetItem* item);
    void OnFolderChosen(QTreeWidgetItem* item);
    void OnFilterChosen();
    void listFolder();
    void sortList();
    void OnHeaderClicked(int column);
    void OnItemChanged(QTreeWidgetItem* item, int column);
    void OnItemDoubleClicked(QTreeWidgetItem* item);
    void refuseCheck(QTreeWidgetItem* item, int textId, const std::string& path);
    std::string pathOf(const QTreeWidgetItem* item) const;
    QString dateText(const FileRecord& record);
    QString text(int id) const;

    std::vector<std::string> m_filterPatterns;
    std::vector<std::string> m_filterNames;
    int m_filterIndex = 0;
    std::string m_folder = "/";
    std::string m_dateFormat;
    bool m_hasSelection = false;
    std::vector<FileRecord> m_files;
    int m_sortCode = 1;
    bool m_filling = false;
    int m_viewMode = SplitView;
    int m_splitterY = 100;
    bool m_dragging = false;
    int m_dragOffset = 0;
    QRect m_treeRect, m_comboRect, m_listRect;

    CMyTreeCtrl m_tree;
    CMyComboBox m_combo;
    CMyListCtrl m_list;
    QPointer<QToolBar> m_toolbar;
    std::map<int, QAction*> m_actions;
    SortArrowHeader* m_header = nullptr;
    FileIcons m_icons;
    CDateFormatter m_dateFormatter;
    // The last date written, to spare formatting the many files of one day.
    std::int64_t m_lastDateKey = -1;
    QString m_lastDateText;
};

} // namespace quellor
