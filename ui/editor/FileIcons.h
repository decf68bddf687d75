#pragma once

#include <QHash>
#include <QIcon>
#include <QMimeDatabase>
#include <QString>

#include <string>

namespace quellor {

// The small icons of the file picker: folders, the root, and files by their type. A file's type
// is found from its name alone (the file is not opened) and its icon from the desktop's icon
// theme, with the style's plain file icon where the theme has none. Icons are kept per type, so
// a folder of 10,000 files asks the theme once for each kind of file in it.
class FileIcons {
public:
    QIcon root();
    QIcon folder();
    QIcon forFile(const std::string& name);

    // How many types have been looked up so far.
    int typesLookedUp() const { return static_cast<int>(m_byType.size()); }

private:
    QMimeDatabase m_mime;
    QHash<QString, QIcon> m_bySuffix;
    QHash<QString, QIcon> m_byType;
    QIcon m_root, m_folder, m_file;
};

} // namespace quellor
