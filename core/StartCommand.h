#pragma once

#include <string_view>

namespace quellor {

// What the command line of a start asks for.
struct StartCommand {
    enum class Kind {
        User,   // empty: started by the user
        Reinit, // "reinit": after a change of the system time or at the start of the session
        Alarm,  // an alarm's key number: its notification is due
        Other,  // anything else: treated like a start by the user
    };
    Kind kind = Kind::User;
    int keyNumber = 0; // for Alarm
};

// Reads a command line as the program entry does. A number is what the runtime library's
// text-to-integer call reads (leading blanks, a sign, digits); it counts when its value is not
// 0 or the text is exactly "0", and only when it names a key (0 to kLargestKeyNumber). A negative
// or larger number names no alarm and could be mistaken for the rescheduling request, so it is
// taken as no number at all.
StartCommand ClassifyCommandLine(std::string_view commandLine);

} // namespace quellor
