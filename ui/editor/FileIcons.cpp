/*
 * Hands out picker icons lazily. The root, folder and plain file icons are built on first use and
 * then kept. Each file name is resolved through a cache by suffix, then a cache by MIME type, and
 * only then is the icon theme asked.
 */
#include "ui/editor/FileIcons.h"

#include <QFileIconProvider>

namespace quellor {

QIcon FileIcons::root()
{
    if (m_root.isNull())
        m_root = QFileIconProvider().icon(QAbstractFileIconProvider::Drive);
    return m_root;
}

QIcon FileIcons::folder()
{
    if (m_folder.isNull())
        m_folder = QFileIconProvider().icon(QAbstractFileIconProvider::Folder);
    return m_folder;
}

QIcon FileIcons::forFile(const std::string& name)
{
    // The suffix first: looking it up is cheaper than asking the MIME database for every name.
    const std::size_t dot = name.rfind('.');
    // A name with no dot gets the empty suffix, which is cached like any other; "Song.MP3" and
    // "song.mp3" share the key "mp3".
    const QString suffix =
        dot == std::string::npos ? QString() : QString::fromUtf8(name.substr(dot + 1)).toLower();
    auto known = m_bySuffix.constFind(suffix);
    if (known != m_bySuffix.constEnd())
        return *known;

    if (m_file.isNull())
        m_file = QFileIconProvider().icon(QAbstractFileIconProvider::File);
    const QMimeType type =
        m_mime.mimeTypeForFile(QStringLiteral("x.") + suffix, QMimeDatabase::MatchExtension);
    auto cached = m_byType.constFind(type.name());
    QIcon icon;
    if (cached != m_byType.constEnd()) {
        icon = *cached;
    } else {
        if (QIcon::hasThemeIcon(type.iconName()))
            icon = QIcon::fromTheme(type.iconName());
        else if (QIcon::hasThemeIcon(type.genericIconName()))
            icon = QIcon::fromTheme(type.genericIconName());
        else
            icon = m_file;
        m_byType.insert(type.name(), icon);
    }
    // Cached by suffix even on a type-cache hit, so the next name with this suffix stops at the
    // first lookup.
    m_bySuffix.insert(suffix, icon);
    return icon;
}

} // namespace quellor
