/*
 * Maps a start's command line to a StartCommand kind and, for an alarm, its key number.
 */
#include "core/StartCommand.h"

#include "core/Occurrence.h"
#include "core/Scheduler.h"

namespace quellor {

StartCommand ClassifyCommandLine(std::string_view commandLine)
{
    if (commandLine.empty())
        return {StartCommand::Kind::User, 0};
    if (commandLine == kReinitArgument)
        return {StartCommand::Kind::Reinit, 0};
    auto parts = ParseKeyName(commandLine);
    // A parsed 0 counts only when the text is exactly "0"; any other text that yields 0 falls to
    // Other.
    if (parts && (parts->number != 0 || commandLine == "0"))
        return {StartCommand::Kind::Alarm, static_cast<int>(parts->number)};
    return {StartCommand::Kind::Other, 0};
}

} // namespace quellor
