#include "platform/media/QtSoundPlayer.h"

#include "platform/media/MultimediaBackend.h"

#include <QCoreApplication>
#include <QFile>
#include <QSoundEffect>
#include <QUrl>

namespace quellor {

QtSoundPlayer::QtSoundPlayer() = default;
QtSoundPlayer::~QtSoundPlayer() = default;

bool QtSoundPlayer::playSound(int resourceId)
{
    // Sound effects need the event loop of an application object.
    if (!QCoreApplication::instance())
        return false;
    const QString resource = QStringLiteral(":/sounds/%1.wav").arg(resourceId);
    if (!QFile::exists(resource))
        return false;
    std::unique_ptr<QSoundEffect>& effect = m_effects[resourceId];
    if (!effect) {
        UseGStreamerBackend();
        effect = std::make_unique<QSoundEffect>();
        effect->setSource(QUrl(QStringLiteral("qrc") + resource));
    }
    // Only one built-in sound plays at a time, as with the platform's own sound call.
    for (auto& [id, other] : m_effects)
        if (id != resourceId && other)
            other->stop();
    effect->play();
    return true;
}

} // namespace quellor
