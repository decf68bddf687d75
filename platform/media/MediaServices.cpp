#include "platform/media/MediaServices.h"

#include "platform/media/MultimediaBackend.h"
#include "platform/media/QtMediaPlayer.h"

#include <QCoreApplication>

namespace quellor {

MediaServices::MediaServices()
{
    UseGStreamerBackend();
}

std::unique_ptr<IMediaPlayer> MediaServices::createMediaPlayer()
{
    // Qt's players need the event loop of an application object.
    if (!QCoreApplication::instance())
        return nullptr;
    auto player = std::make_unique<QtMediaPlayer>();
    if (!player->isAvailable())
        return nullptr;
    return player;
}

} // namespace quellor
