#include "platform/linux/MediaModule.h"

#include <QtGlobal>

#include <cstdlib>
#include <dlfcn.h>
#include <filesystem>
#include <system_error>

namespace quellor {

namespace {

class SilentVolume final : public IDeviceVolume {
public:
    std::optional<std::uint32_t> waveOutVolume() override { return std::nullopt; }
    bool setWaveOutVolume(std::uint32_t) override { return false; }
    std::optional<bool> muted() override { return std::nullopt; }
    bool setMuted(bool) override { return false; }
};

class SilentSounds final : public ISoundPlayer {
public:
    bool playSound(int) override { return false; }
};

// What is left when the module is missing or broken: no player, no sounds, no volume.
class SilentMedia final : public IMediaServices {
public:
    IDeviceVolume& volume() override { return m_volume; }
    ISoundPlayer& sounds() override { return m_sounds; }
    std::unique_ptr<IMediaPlayer> createMediaPlayer() override { return nullptr; }

private:
    SilentVolume m_volume;
    SilentSounds m_sounds;
};

std::string ExecutableFolder()
{
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : self.parent_path().string();
}

} // namespace

std::vector<std::string> MediaModuleCandidates(const std::string& executableFolder)
{
    std::vector<std::string> candidates;
    if (const char* chosen = std::getenv("QUELLOR_MEDIA_MODULE"); chosen && *chosen)
        candidates.emplace_back(chosen);
    if (!executableFolder.empty()) {
        candidates.push_back(executableFolder + "/quellor-media.so");
        candidates.push_back(executableFolder + "/" QUELLOR_INSTALLED_MEDIA_MODULE);
    }
    return candidates;
}

std::unique_ptr<IMediaServices> LoadMediaServices(std::string* problem)
{
    if (problem)
        problem->clear();
    std::string why = "no place to look for it";
    for (const std::string& path : MediaModuleCandidates(ExecutableFolder())) {
        std::error_code error;
        if (!std::filesystem::exists(path, error)) {
            why = path + " does not exist";
            continue;
        }
        // The module stays loaded for the life of the process: the objects it made, Qt's
        // multimedia backend and its resources are used until the end. Its functions are bound
        // as they are first called, which takes a third off the time to load it; the module
        // was linked with every symbol defined, so none is left to fail later.
        void* module = ::dlopen(path.c_str(), RTLD_LAZY | RTLD_LOCAL);
        if (!module) {
            const char* message = ::dlerror();
            why = message ? message : path + " could not be loaded";
            break;
        }
        auto entry = reinterpret_cast<MediaServicesEntry>(::dlsym(module, kMediaServicesEntry));
        if (!entry) {
            why = path + " has no " + kMediaServicesEntry;
            break;
        }
        if (IMediaServices* services = entry(QUELLOR_MEDIA_BUILD))
            return std::unique_ptr<IMediaServices>(services);
        why = path + " belongs to another build of Quellor (was Quellor upgraded while it ran?)";
        break;
    }
    qWarning("quellor: the sound module could not be loaded (%s); alarms will ring without sound",
             why.c_str());
    if (problem)
        *problem = why;
    return std::make_unique<SilentMedia>();
}

} // namespace quellor
