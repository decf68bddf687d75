/*
 * Sets QT_MEDIA_BACKEND to gstreamer when it is unset or names ffmpeg; any other choice stays.
 */
#include "platform/media/MultimediaBackend.h"

#include <QByteArray>
#include <QtGlobal>

namespace quellor {

void UseGStreamerBackend()
{
    QByteArray chosen = qgetenv("QT_MEDIA_BACKEND");
    if (chosen.isEmpty() || chosen == "ffmpeg")
        qputenv("QT_MEDIA_BACKEND", "gstreamer");
}

} // namespace quellor
