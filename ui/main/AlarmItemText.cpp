#include "ui/main/AlarmItemText.h"

#include "core/Alarm.h"
#include "core/Localization.h"
#include "resources/ResourceIds.h"
#include "resources/StringIds.h"

#include <stdexcept>

namespace quellor {

namespace {

// The longest time text the list takes, terminating NUL included.
constexpr std::size_t kItemTimeBuffer = 128;

} // namespace

QString LocalizedText(int id, int languageOffset)
{
    return QString::fromStdString(LoadLocalizedString(id, languageOffset));
}

QString AlarmItemText(const CAlarm& alarm, const ILocale& locale, int languageOffset)
{
    // Read afresh for every entry, so that a change of the user's time format shows in entries
    // made from then on.
    const std::string format = GetLocaleTimeFormat(locale);
    std::string time;
    try {
        time = FormatLocaleTime(format, BreakDownLocal(alarm.GetTime()), locale, kItemTimeBuffer);
    } catch (const std::exception&) {
        time.clear(); // a time the runtime library cannot break down
    }
    QString text = QString::fromStdString(time);
    const std::string title = alarm.GetTitle();
    if (!title.empty())
        text += QStringLiteral(" - ") + QString::fromStdString(title);
    const unsigned days = alarm.GetWeekDays();
    if (days != 0) {
        text += QStringLiteral(" - ");
        for (int day = 0; day < 7; ++day) {
            if (days & (1u << day))
                text += QStringLiteral(" [") + LocalizedText(IDS_MONDAY + day, languageOffset) +
                        QStringLiteral("]");
        }
    }
    return text;
}

} // namespace quellor
