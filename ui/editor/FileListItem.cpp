/*
 * Orders picker rows by the file records they index, read through references, so a later change to
 * the records or the sort code shows at the next sort.
 */
#include "ui/editor/FileListItem.h"

#include "editor/FileOrder.h"

#include <cstdlib>

namespace quellor {

FileListItem::FileListItem(const std::vector<FileRecord>& files, const int& sortCode,
                           std::size_t index)
    : QTreeWidgetItem(Type), m_files(files), m_sortCode(sortCode), m_index(index)
{}

bool FileListItem::operator<(const QTreeWidgetItem& other) const
{
    if (other.type() != Type)
        return QTreeWidgetItem::operator<(other);
    const auto& that = static_cast<const FileListItem&>(other);
    // A row whose index is past the records' end compares as not less.
    if (m_index >= m_files.size() || that.m_index >= m_files.size())
        return false;
    return CompareFiles(m_files[m_index], m_files[that.m_index], std::abs(m_sortCode)) < 0;
}

} // namespace quellor
