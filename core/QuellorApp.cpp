#include "core/QuellorApp.h"

#include "core/Localization.h"
#include "core/Scheduler.h"

namespace quellor {

CQuellorApp::CQuellorApp(IDevice& device)
    : m_device(device), m_storage(device.registry(), device.clock())
{}

void CQuellorApp::rescheduleAll()
{
    Reschedule(m_storage, m_device.notifications(), m_device.clock(),
               m_device.shell().executablePath());
}

bool CQuellorApp::StartUp(const StartCommand& command,
                          const std::function<void(CQuellorApp&)>& runMainWindow)
{
    m_startCommand = command;
    if (command.kind == StartCommand::Kind::Reinit) {
        rescheduleAll();
        return false;
    }
    // A key name does not reschedule here: the ringing that follows does.
    if (command.kind == StartCommand::Kind::User)
        rescheduleAll();

    // Read with the device's language as the default and written back at once, so that the
    // setting exists from the first start on.
    m_languageOffset = LoadLanguageOffset(m_storage, m_device.locale());
    m_bgColor = static_cast<std::uint32_t>(m_storage.ReadSetting(kSettingBgColor, kDefaultBgColor));

    InstallStartupShortcut(m_device.shell());

    if (runMainWindow)
        runMainWindow(*this);
    return false;
}

} // namespace quellor
