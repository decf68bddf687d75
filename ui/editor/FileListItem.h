#pragma once

#include "editor/FolderListing.h"

#include <QTreeWidgetItem>

#include <vector>

namespace quellor {

// One row of the file picker's list: a file of the listed folder, found by its index in the
// picker's records. Rows order themselves by those records under the picker's sort code, so that
// Qt's own sort of the list sorts them (descending by Qt's reversed order).
class FileListItem : public QTreeWidgetItem {
public:
    static constexpr int Type = QTreeWidgetItem::UserType + 1;

    FileListItem(const std::vector<FileRecord>& files, const int& sortCode, std::size_t index);

    std::size_t index() const { return m_index; }
    // The check state the picker has taken notice of.
    bool noticedChecked() const { return m_checked; }
    void setNoticedChecked(bool checked) { m_checked = checked; }

    bool operator<(const QTreeWidgetItem& other) const override;

private:
    const std::vector<FileRecord>& m_files;
    const int& m_sortCode;
    std::size_t m_index;
    bool m_checked = false;
};

} // namespace quellor
