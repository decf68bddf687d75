// The sound file picker's folders and files: the tree that is read as it opens, the listing of
// a folder under a filter, sorting, and the check boxes that collect the chosen paths.

#include "ui/editor/FileOpenDialog.h"

#include "resources/ResourceIds.h"
#include "resources/StringIds.h"

#include "base/Unicode.h"
#include "editor/FileFilters.h"
#include "editor/FileOrder.h"
#include "ui/editor/FileListItem.h"
#include "ui/editor/SortArrowHeader.h"
#include "ui/framework/MessageBox.h"
#include "ui/framework/WaitCursor.h"

#include <QComboBox>
#include <QTreeWidget>

#include <algorithm>
#include <cstdlib>
#include <unordered_set>

namespace quellor {

namespace {

// Tree items: whether the folder has been looked into (-1 not yet, 1 it has subfolders, 0 it
// has none), and the folder's name as the file system has it.
constexpr int kStateRole = Qt::UserRole;
// The name is kept as the file system's bytes, so pathOf rebuilds paths from exactly those bytes.
// The shown text cannot be used for this, since it may hold replacement marks.
constexpr int kNameRole = Qt::UserRole + 1;

QString Shown(const std::string& bytes)
{
    // Names that are not UTF-8 are shown with a replacement mark where they cannot be read.
    return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

} // namespace

// --- Folder tree -----------------------------------------------------------------------------

QTreeWidgetItem* CFileOpenDialog::insertFolderItem(QTreeWidgetItem* parent, const std::string& name,
                                                   const QIcon& icon)
{
    // The state of -1 makes the first expansion read the folder. Once added, the item belongs to
    // its parent item or to the tree.
    auto* item = new QTreeWidgetItem();
    item->setText(0, Shown(name));
    item->setIcon(0, icon);
    item->setData(0, kStateRole, -1);
    item->setData(0, kNameRole, QByteArray::fromStdString(name));
    // A folder not looked into yet offers to open; looking shows whether it has anything.
    item->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    if (parent)
        parent->addChild(item);
    else
        m_tree->addTopLevelItem(item);
    return item;
}

// The loop stops before the top-level item, so the root adds no name and the root itself gives an
// empty list.
std::string CFileOpenDialog::pathOf(const QTreeWidgetItem* item) const
{
    std::vector<std::string> names;
    for (; item && item->parent(); item = item->parent())
        names.push_back(item->data(0, kNameRole).toByteArray().toStdString());
    std::reverse(names.begin(), names.end());
    return FolderPathOf(names);
}

void CFileOpenDialog::OnItemExpanded(QTreeWidgetItem* item)
{
    // Only a folder never read (-1) is listed. A folder read once is not read again, so subfolders
    // made later do not appear.
    if (!item || item->data(0, kStateRole).toInt() != -1)
        return;
    WaitCursor wait;
    const std::vector<std::string> names = ListSubfolders(pathOf(item));
    const QIcon icon = m_icons.folder();
    QList<QTreeWidgetItem*> children;
    children.reserve(static_cast<qsizetype>(names.size()));
    for (const std::string& name : names) {
        auto* child = new QTreeWidgetItem();
        child->setText(0, Shown(name));
        child->setIcon(0, icon);
        child->setData(0, kStateRole, -1);
        child->setData(0, kNameRole, QByteArray::fromStdString(name));
        child->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
        children.append(child);
    }
    item->addChildren(children);
    // An empty folder drops its expand indicator, so it no longer offers to open.
    item->setData(0, kStateRole, names.empty() ? 0 : 1);
    if (names.empty())
        item->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicator);
    m_tree->viewport()->update();
}

void CFileOpenDialog::showFolder(const std::string& folder)
{
    if (!m_tree || m_tree->topLevelItemCount() == 0)
        return;
    QTreeWidgetItem* item = m_tree->topLevelItem(0);
    // Each level is expanded before its children are searched. A name not among them ends the walk
    // at the deepest folder found.
    for (const std::string& name : FolderNamesOf(folder)) {
        item->setExpanded(true);
        QTreeWidgetItem* next = nullptr;
        for (int i = 0; i < item->childCount() && !next; ++i) {
            if (item->child(i)->data(0, kNameRole).toByteArray().toStdString() == name)
                next = item->child(i);
        }
        if (!next)
            break; // as far as it exists and shows
        item = next;
    }
    // Setting the item that is already current reports no change, so the folder is chosen
    // directly.
    if (m_tree->currentItem() == item)
        OnFolderChosen(item);
    else
        m_tree->setCurrentItem(item);
    m_tree->scrollToItem(item);
}

void CFileOpenDialog::OnFolderChosen(QTreeWidgetItem* item)
{
    if (!item)
        return;
    m_folder = pathOf(item);
    // In the folders-only view the folder is remembered but not listed.
    if (m_viewMode != FoldersOnly)
        listFolder();
}

void CFileOpenDialog::OnFilterChosen()
{
    // An empty combo box gives -1, and listFolder then uses no patterns.
    m_filterIndex = m_combo->currentIndex();
    listFolder();
}

// --- File list -------------------------------------------------------------------------------

QString CFileOpenDialog::dateText(const FileRecord& record)
{
    if (!record.lastWriteKnown)
        return {};
    LocalTime local;
    try {
        local = BreakDownLocal(record.lastWrite);
    } catch (const std::exception&) {
        return {};
    }
    // Files of one day come one after another more often than not.
    const std::int64_t key = local.year * 10000LL + local.month * 100 + local.day;
    if (key == m_lastDateKey)
        return m_lastDateText;
    OleDate date = OleDate::fromFields(local.year, local.month, local.day, local.hour, local.minute,
                                       local.second);
    if (!date.isValid())
        return {};
    m_dateFormatter.SetDate(date);
    // The cache changes only after a valid date, so a failed date leaves the previous entry in
    // place.
    m_lastDateKey = key;
    m_lastDateText = QString::fromStdString(m_dateFormatter.Format(m_dateFormat));
    return m_lastDateText;
}

void CFileOpenDialog::listFolder()
{
    if (!m_list)
        return;
    WaitCursor wait;
    // m_filling makes OnItemChanged ignore the check states set while the list is filled.
    m_filling = true;
    m_list->clear();
    m_files.clear();

    std::vector<FileRecord> found = ListFiles(m_folder);
    std::vector<std::string> patterns;
    if (m_filterIndex >= 0 && static_cast<std::size_t>(m_filterIndex) < m_filterPatterns.size())
        patterns = SplitPatterns(m_filterPatterns[static_cast<std::size_t>(m_filterIndex)]);
    const std::vector<std::size_t> listed = FilesMatching(found, patterns);
    // A file is shown checked when its folder plus name is in the selection. Checks therefore
    // survive a change of folder or filter.
    const std::unordered_set<std::string> chosen(m_selection.begin(), m_selection.end());

    m_list->setUpdatesEnabled(false);
    // The reserve keeps m_files from moving while the items that refer to it are built.
    m_files.reserve(listed.size());
    QList<QTreeWidgetItem*> items;
    items.reserve(static_cast<qsizetype>(listed.size()));
    for (std::size_t index : listed) {
        m_files.push_back(found[index]);
        const FileRecord& record = m_files.back();
        auto* item = new FileListItem(m_files, m_sortCode, m_files.size() - 1);
        item->setText(0, Shown(record.name));
        item->setIcon(0, m_icons.forFile(record.name));
        item->setText(1, QString::fromStdString(SizeText(record.size)));
        item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
        item->setText(2, dateText(record));
        // The row's index into m_files stays with the item however the list is sorted.
        item->setData(0, Qt::UserRole, QVariant::fromValue<qulonglong>(m_files.size() - 1));
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        const bool checked = chosen.count(m_folder + record.name) != 0;
        item->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
        // The noticed state starts equal to the shown box, so only a real toggle counts later.
        item->setNoticedChecked(checked);
        items.append(item);
    }
    m_list->addTopLevelItems(items);
    sortList();
    m_list->setUpdatesEnabled(true);
    m_filling = false;
}

void CFileOpenDialog::sortList()
{
    // The sign gives the direction and the size gives the column plus one. For example, -2 sorts
    // column 1 descending. A code of 0 or one beyond 3 leaves the rows in the order they were
    // added.
    if (m_sortCode == 0 || std::abs(m_sortCode) > 3)
        return;
    m_list->sortItems(std::abs(m_sortCode) - 1,
                      m_sortCode > 0 ? Qt::AscendingOrder : Qt::DescendingOrder);
}

int CFileOpenDialog::headerArrow(int column) const
{
    // For example, a code of 3 gives column 2 the up image and -3 gives it the down image.
    if (column + 1 == m_sortCode)
        return 1;
    if (column + 1 == -m_sortCode)
        return 2;
    return 0;
}

QColor CFileOpenDialog::columnBackground(int column) const
{
    return column + 1 == std::abs(m_sortCode) ? QColor(224, 224, 255) : QColor(Qt::white);
}

void CFileOpenDialog::OnHeaderClicked(int column)
{
    if (column < 0 || column > 2)
        return;
    m_sortCode = NextSortCode(m_sortCode, column);
    // All three sections are refreshed, so the column that was sorted before loses its arrow.
    for (int i = 0; i < 3; ++i)
        m_header->setImage(i, headerArrow(i));
    sortList();
    m_list->viewport()->update();
}

// --- Checks ----------------------------------------------------------------------------------

void CFileOpenDialog::OnItemChanged(QTreeWidgetItem* item, int column)
{
    // itemChanged also fires for text and icon changes. Changes made while filling, in other
    // columns or on other rows are ignored.
    if (m_filling || column != 0 || !item || item->type() != FileListItem::Type)
        return;
    auto* file = static_cast<FileListItem*>(item);
    const bool checked = item->checkState(0) == Qt::Checked;
    // A change that leaves the box as it was noticed is not a click on it, and an index beyond
    // m_files belongs to no listed file.
    if (checked == file->noticedChecked() || file->index() >= m_files.size())
        return; // another change than the check box's
    file->setNoticedChecked(checked);
    const std::string path = m_folder + m_files[file->index()].name;
    if (checked) {
        // The playlist is stored as text: a name that is not valid UTF-8 would be stored
        // damaged, and the sound would never be found again.
        if (!IsValidUtf8(path))
            return refuseCheck(item, IDS_NAME_NOT_TEXT, path);
        if (!IsExistingFile(path))
            return refuseCheck(item, IDS_FILE_GONE, path);
        // Appending keeps the paths in the order they were checked. Unchecking removes every copy
        // of the path.
        m_selection.push_back(path);
    } else {
        m_selection.erase(std::remove(m_selection.begin(), m_selection.end(), path),
                          m_selection.end());
    }
    // m_hasSelection is updated before the toolbar states are refreshed.
    m_hasSelection = !m_selection.empty();
    updateToolbarStates();
}

void CFileOpenDialog::refuseCheck(QTreeWidgetItem* item, int textId, const std::string& path)
{
    // m_filling hides this unchecking from OnItemChanged, and the noticed state is reset to match.
    m_filling = true;
    item->setCheckState(0, Qt::Unchecked);
    static_cast<FileListItem*>(item)->setNoticedChecked(false);
    m_filling = false;
    QString message = text(textId);
    // The message text's "%s" is replaced by the path as shown.
    message.replace(QStringLiteral("%s"), Shown(path));
    ShowMessageBox(context(), this, message, windowTitle(), MessageBoxType::Warning);
}

void CFileOpenDialog::OnItemDoubleClicked(QTreeWidgetItem* item)
{
    // Only file rows are toggled; other items are ignored.
    if (!item || item->type() != FileListItem::Type)
        return;
    item->setCheckState(0, item->checkState(0) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
}

} // namespace quellor
