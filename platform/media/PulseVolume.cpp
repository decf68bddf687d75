/*
 * Reads and sets the volume and the mute switch of the sound server's default sink through the
 * PulseAudio client library. Each public call opens its own PulseConnection, which runs a private
 * main loop by hand until the connection or an operation finishes; all waits of that call share
 * one 1.5-second deadline. The connection closes when the call returns. The volume is exchanged as
 * a 16-bit level. Recent reads are remembered, so writing back a word that was read restores each
 * channel's exact value rather than one flat level.
 */
#include "platform/media/PulseVolume.h"

#include <pulse/pulseaudio.h>

#include <algorithm>
#include <chrono>
#include <functional>

namespace quellor {

namespace {

constexpr auto kDeadline = std::chrono::milliseconds(1500);

// One short-lived connection to the sound server on a private main loop that is run by hand,
// each wait bounded by the deadline.
class PulseConnection {
public:
    // The deadline is taken at construction, so connecting and every later operation on this
    // object share the same 1.5 seconds.
    explicit PulseConnection(const std::string& server)
        : m_deadline(std::chrono::steady_clock::now() + kDeadline)
    {
        m_loop = pa_mainloop_new();
        if (!m_loop)
            return;
        m_context = pa_context_new(pa_mainloop_get_api(m_loop), "Quellor");
        if (!m_context)
            return;
        // An empty server name passes null, so the library picks its default server.
        // PA_CONTEXT_NOAUTOSPAWN keeps the library from starting a server that is not running.
        if (pa_context_connect(m_context, server.empty() ? nullptr : server.c_str(),
                               PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0)
            return;
        // The wait ends at READY or at any failed or terminated state. Only READY reached in time
        // sets m_ready, and every early return above leaves it false.
        bool ready = runUntil([this] {
            pa_context_state_t s = pa_context_get_state(m_context);
            return s == PA_CONTEXT_READY || !PA_CONTEXT_IS_GOOD(s);
        });
        m_ready = ready && pa_context_get_state(m_context) == PA_CONTEXT_READY;
    }
    ~PulseConnection()
    {
        // The context is disconnected and released before the loop is freed, because it was made
        // on that loop's API.
        if (m_context) {
            pa_context_disconnect(m_context);
            pa_context_unref(m_context);
        }
        if (m_loop)
            pa_mainloop_free(m_loop);
    }
    PulseConnection(const PulseConnection&) = delete;
    PulseConnection& operator=(const PulseConnection&) = delete;

    bool ready() const { return m_ready; }
    pa_context* context() const { return m_context; }

    // Runs the loop until `done` holds, the connection fails or the deadline passes.
    bool runUntil(const std::function<bool()>& done)
    {
        while (!done()) {
            auto left = std::chrono::duration_cast<std::chrono::microseconds>(
                m_deadline - std::chrono::steady_clock::now());
            // The wait also stops when the context has gone bad, for example when the server drops
            // the connection. The remaining time is in microseconds, the unit pa_mainloop_prepare
            // takes as its timeout.
            if (left.count() <= 0 || !PA_CONTEXT_IS_GOOD(pa_context_get_state(m_context)))
                return false;
            // Prepare, poll and dispatch together make one loop iteration. Splitting them lets
            // each iteration's poll be bounded by the time left.
            if (pa_mainloop_prepare(m_loop, static_cast<int>(left.count())) < 0 ||
                pa_mainloop_poll(m_loop) < 0 || pa_mainloop_dispatch(m_loop) < 0)
                return false;
        }
        return true;
    }

    // Runs an operation to its end; false when it did not finish in time.
    bool finish(pa_operation* op)
    {
        if (!op)
            return false;
        bool done = runUntil([op] { return pa_operation_get_state(op) != PA_OPERATION_RUNNING; });
        // Cancelling stops a late callback from writing into the caller's stack variables after
        // this returns.
        if (!done)
            pa_operation_cancel(op);
        pa_operation_unref(op);
        return done;
    }

private:
    std::chrono::steady_clock::time_point m_deadline;
    pa_mainloop* m_loop = nullptr;
    pa_context* m_context = nullptr;
    bool m_ready = false;
};

std::optional<std::string> defaultSink(PulseConnection& pulse)
{
    std::optional<std::string> name;
    pa_operation* op = pa_context_get_server_info(
        pulse.context(),
        [](pa_context*, const pa_server_info* info, void* data) {
            // An empty default sink name counts as no sink.
            if (info && info->default_sink_name && *info->default_sink_name)
                *static_cast<std::optional<std::string>*>(data) = info->default_sink_name;
        },
        &name);
    if (!pulse.finish(op))
        return std::nullopt;
    return name;
}

// The volume and the mute switch of one sink, from one query; a volume PulseAudio calls invalid
// counts as unknown.
struct SinkState {
    std::optional<pa_cvolume> volume;
    std::optional<bool> muted;
};

SinkState sinkState(PulseConnection& pulse, const std::string& sink)
{
    SinkState state;
    pa_operation* op = pa_context_get_sink_info_by_name(
        pulse.context(), sink.c_str(),
        [](pa_context*, const pa_sink_info* info, int eol, void* data) {
            // The callback runs once per row and once more with eol set at the end; only a real
            // row is taken.
            if (eol == 0 && info) {
                auto* state = static_cast<SinkState*>(data);
                state->volume = info->volume;
                state->muted = info->mute != 0;
            }
        },
        &state);
    if (!pulse.finish(op))
        return {};
    if (state.volume && !pa_cvolume_valid(&*state.volume))
        state.volume.reset();
    return state;
}

bool setSinkMuted(PulseConnection& pulse, const std::string& sink, bool muted)
{
    int success = 0;
    pa_operation* op = pa_context_set_sink_mute_by_name(
        pulse.context(), sink.c_str(), muted ? 1 : 0,
        [](pa_context*, int ok, void* data) { *static_cast<int*>(data) = ok; }, &success);
    return pulse.finish(op) && success;
}

bool setSinkVolume(PulseConnection& pulse, const std::string& sink, const pa_cvolume& volume)
{
    int success = 0;
    pa_operation* op = pa_context_set_sink_volume_by_name(
        pulse.context(), sink.c_str(), &volume,
        [](pa_context*, int ok, void* data) { *static_cast<int*>(data) = ok; }, &success);
    return pulse.finish(op) && success;
}

} // namespace

std::uint32_t PulseVolume::levelToPulse(std::uint16_t level)
{
    // Rounded up, so that pulseToLevel's rounding down lands on the same level.
    return static_cast<std::uint32_t>(
        (static_cast<std::uint64_t>(level) * PA_VOLUME_NORM + 0xFFFE) / 0xFFFF);
}

std::uint16_t PulseVolume::pulseToLevel(std::uint32_t volume)
{
    // Volumes above normal, that is amplified, clamp to the full level 0xFFFF.
    if (volume >= PA_VOLUME_NORM)
        return 0xFFFF;
    return static_cast<std::uint16_t>(static_cast<std::uint64_t>(volume) * 0xFFFF / PA_VOLUME_NORM);
}

std::optional<std::uint32_t> PulseVolume::waveOutVolume()
{
    PulseConnection pulse(m_server);
    if (!pulse.ready())
        return std::nullopt;
    std::optional<std::string> sink = defaultSink(pulse);
    if (!sink)
        return std::nullopt;
    std::optional<pa_cvolume> volume = sinkState(pulse, *sink).volume;
    if (!volume)
        return std::nullopt;
    Snapshot snapshot;
    snapshot.sink = *sink;
    // The raw per-channel values are kept, so a later write of this word can restore the exact
    // balance between channels.
    snapshot.channels.assign(volume->values, volume->values + volume->channels);
    // The word reports the loudest channel.
    snapshot.word = pulseToLevel(pa_cvolume_max(&*volume));
    // Once kRememberedReads reads are held, the oldest is dropped.
    if (m_reads.size() == kRememberedReads)
        m_reads.erase(m_reads.begin());
    m_reads.push_back(snapshot);
    return snapshot.word;
}

bool PulseVolume::setWaveOutVolume(std::uint32_t word)
{
    PulseConnection pulse(m_server);
    if (!pulse.ready())
        return false;
    std::optional<std::string> sink = defaultSink(pulse);
    if (!sink)
        return false;
    std::optional<pa_cvolume> volume = sinkState(pulse, *sink).volume;
    if (!volume)
        return false;
    // The latest read of this word on this sink, if any, knows the channels exactly.
    auto read = std::find_if(m_reads.rbegin(), m_reads.rend(), [&](const Snapshot& r) {
        // The sink and the channel count must match too, because the stored values are copied into
        // this sink's volume by position.
        return r.word == word && r.sink == *sink && r.channels.size() == volume->channels;
    });
    if (read != m_reads.rend()) {
        std::copy(read->channels.begin(), read->channels.end(), volume->values);
    } else {
        // Without a matching read, every channel gets the same level from the low 16 bits of the
        // word, so any balance between channels is lost.
        pa_cvolume_set(&*volume, volume->channels,
                       levelToPulse(static_cast<std::uint16_t>(word & 0xFFFF)));
    }
    return setSinkVolume(pulse, *sink, *volume);
}

std::optional<bool> PulseVolume::muted()
{
    PulseConnection pulse(m_server);
    if (!pulse.ready())
        return std::nullopt;
    std::optional<std::string> sink = defaultSink(pulse);
    if (!sink)
        return std::nullopt;
    // A failed or timed-out query gives an empty state, so nothing is returned.
    return sinkState(pulse, *sink).muted;
}

bool PulseVolume::setMuted(bool muted)
{
    PulseConnection pulse(m_server);
    if (!pulse.ready())
        return false;
    std::optional<std::string> sink = defaultSink(pulse);
    return sink && setSinkMuted(pulse, *sink, muted);
}

} // namespace quellor
