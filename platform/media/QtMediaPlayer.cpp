/*
 * Wraps a QMediaPlayer and a QAudioOutput, both children of this object, and turns Qt's duration,
 * status and error signals into the status of the current media item. setCurrentMedia keeps a
 * QtMedia of its own, copying any other item by its path, and the signal handlers write only to
 * that item. An item starts Pending. It becomes Playable once a positive duration or a loaded or
 * buffering status arrives. It becomes Unplayable on invalid media, on any error, or when it ends
 * without a length.
 */
#include "platform/media/QtMediaPlayer.h"

#include "platform/media/MultimediaBackend.h"
#include "platform/media/QtMedia.h"

#include <QAudio>
#include <QAudioOutput>
#include <QMediaPlayer>
#include <QUrl>

#include <algorithm>

namespace quellor {

QtMediaPlayer::QtMediaPlayer()
{
    UseGStreamerBackend();
    m_player = new QMediaPlayer(this);
    m_output = new QAudioOutput(this);
    m_player->setAudioOutput(m_output);

    // Only a positive length counts, converted to seconds (2500 ms gives 2.5). It promotes a
    // Pending item but never turns an Unplayable one back.
    connect(m_player, &QMediaPlayer::durationChanged, this, [this](qint64 ms) {
        if (m_current && ms > 0) {
            m_current->setDuration(static_cast<double>(ms) / 1000.0);
            if (m_current->status() == IMedia::Status::Pending)
                m_current->setStatus(IMedia::Status::Playable);
        }
    });
    connect(m_player, &QMediaPlayer::mediaStatusChanged, this,
            [this](QMediaPlayer::MediaStatus status) {
                // Reports that arrive while no item is current are dropped.
                if (!m_current)
                    return;
                switch (status) {
                case QMediaPlayer::InvalidMedia:
                    markUnplayable();
                    break;
                case QMediaPlayer::EndOfMedia:
                    // Over before a length was known: there was nothing to hear.
                    if (m_current->duration() <= 0.0)
                        markUnplayable();
                    break;
                // Qt could open the source, so a still Pending item is playable; an Unplayable one
                // stays so.
                case QMediaPlayer::LoadedMedia:
                case QMediaPlayer::BufferingMedia:
                case QMediaPlayer::BufferedMedia:
                    if (m_current->status() == IMedia::Status::Pending)
                        m_current->setStatus(IMedia::Status::Playable);
                    break;
                default:
                    break;
                }
            });
    connect(m_player, &QMediaPlayer::errorOccurred, this,
            [this](QMediaPlayer::Error error, const QString&) {
                // A NoError report is ignored; every real error marks the current item.
                if (error != QMediaPlayer::NoError)
                    markUnplayable();
            });
}

QtMediaPlayer::~QtMediaPlayer()
{
    // Playback stops before QObject deletes the player and output as children.
    m_player->stop();
}

bool QtMediaPlayer::isAvailable() const
{
    return m_player->isAvailable();
}

void QtMediaPlayer::markUnplayable()
{
    if (m_current)
        m_current->setStatus(IMedia::Status::Unplayable);
}

std::shared_ptr<IMedia> QtMediaPlayer::newMedia(const std::string& path)
{
    return std::make_shared<QtMedia>(path);
}

void QtMediaPlayer::setCurrentMedia(std::shared_ptr<IMedia> media)
{
    // An item made elsewhere is replaced by a new QtMedia with the same path. The caller's object
    // then never sees duration or status; currentMedia returns the copy.
    std::shared_ptr<QtMedia> ours = std::dynamic_pointer_cast<QtMedia>(media);
    if (!ours && media)
        ours = std::make_shared<QtMedia>(media->path());
    // The old item is no longer followed: reports about it must not land on the new one.
    m_current.reset();
    // Clearing the source while m_current is empty lets the status changes it causes go nowhere.
    m_player->setSource(QUrl());
    m_current = ours;
    if (m_current)
        m_player->setSource(QUrl::fromLocalFile(QString::fromStdString(m_current->path())));
}

std::shared_ptr<IMedia> QtMediaPlayer::currentMedia() const
{
    return m_current;
}

void QtMediaPlayer::play()
{
    m_player->play();
}

void QtMediaPlayer::stop()
{
    m_player->stop();
}

float QtMediaPlayer::gainForVolume(int volume)
{
    // Input is clamped first: -5 gives level 0 and 150 gives 1.0, so the gain stays within the
    // converter's range.
    float level = static_cast<float>(std::clamp(volume, 0, 100)) / 100.0f;
    return QAudio::convertVolume(level, QAudio::LogarithmicVolumeScale, QAudio::LinearVolumeScale);
}

void QtMediaPlayer::setVolume(int volume)
{
    m_output->setVolume(gainForVolume(volume));
}

} // namespace quellor
