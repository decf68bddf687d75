#pragma once

namespace quellor {

// Makes Qt Multimedia use its GStreamer backend. Must run before the first multimedia object is
// made: Qt picks the backend once per process. The FFmpeg backend of Qt 6.4 crashes when no
// sound server runs, so it is never chosen, even when the environment asks for it.
void UseGStreamerBackend();

} // namespace quellor
