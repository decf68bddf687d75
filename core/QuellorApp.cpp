#include "core/QuellorApp.h"

#include "core/Localization.h"
#include "core/RingingRecord.h"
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
    // Only the first instance gets here, so no ringing alarm of a running one holds the record:
    // whatever it names was left behind by a ringing that was killed.
    RestoreInterruptedRinging(m_device);
    if (command.kind == StartCommand::Kind::Reinit) {
        rescheduleAll();
        return false;
    }
    // Read with the device's language as the default; CompleteStart writes it back, so that
    // the setting exists from the first start on.
    m_languageOffset = ReadLanguageOffset(m_storage, m_device.locale());
    m_bgColor = static_cast<std::uint32_t>(m_storage.ReadSetting(kSettingBgColor, kDefaultBgColor));

    m_startEffectsPending = true;
    if (!m_deferStartEffects)
        CompleteStart();
    if (runMainWindow)
        runMainWindow(*this);
    // A window that closed before it asked for them.
    CompleteStart();
    return false;
}

void CQuellorApp::CompleteStart()
{
    if (!m_startEffectsPending)
        return;
    m_startEffectsPending = false;
    // A key name does not reschedule here: the ringing that follows does.
    if (m_startCommand.kind == StartCommand::Kind::User)
        rescheduleAll();
    m_storage.WriteSetting(kSettingLanguage, m_languageOffset);
    InstallStartupShortcut(m_device.shell());
}

} // namespace quellor
