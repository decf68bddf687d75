#pragma once

#include <QString>

namespace quellor {

class CAlarm;
class ILocale;

// The text of an alarm's entry in the main window's list: the alarm time in the device's time
// format, " - " and the title when there is one, and for a repeating alarm " - " and a tag per
// week day from Monday to Sunday, each with its own leading blank:
//
//     07:30:00 - Work -  [Mo] [Tu] [We] [Th] [Fr]
//
// A time the runtime library cannot format gives an empty time.
QString AlarmItemText(const CAlarm& alarm, const ILocale& locale, int languageOffset);

// The localized text with the id, as a QString.
QString LocalizedText(int id, int languageOffset);

} // namespace quellor
