#include "platform/common/DesktopEntry.h"

namespace quellor {

namespace {

// Characters that make an argument need quotes.
bool IsReserved(char c)
{
    static const std::string reserved = " \t\n\"'\\><~|&;$*?#()`";
    return reserved.find(c) != std::string::npos;
}

std::string QuoteArgument(const std::string& argument, bool alwaysQuote)
{
    bool quote = alwaysQuote || argument.empty();
    for (char c : argument)
        quote = quote || IsReserved(c);
    std::string out;
    if (quote)
        out += '"';
    for (char c : argument) {
        if (quote && (c == '"' || c == '`' || c == '$' || c == '\\'))
            out += '\\';
        out += c;
        if (c == '%')
            out += '%'; // a literal percent sign, not a field code
    }
    if (quote)
        out += '"';
    return out;
}

// The escapes of a desktop entry's string values, applied to the whole value last.
std::string EscapeString(const std::string& value)
{
    std::string out;
    for (char c : value) {
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\r':
            out += "\\r";
            break;
        default:
            out += c;
        }
    }
    return out;
}

} // namespace

std::string DesktopExecValue(const std::string& program, const std::vector<std::string>& arguments)
{
    // The program is always quoted, as the command line "\"path\" reinit" has it.
    std::string command = QuoteArgument(program, true);
    for (const std::string& argument : arguments)
        command += ' ' + QuoteArgument(argument, false);
    return EscapeString(command);
}

std::string AutostartEntry(const std::string& name, const std::string& comment,
                           const std::string& program, const std::vector<std::string>& arguments)
{
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=" +
           EscapeString(name) + "\nComment=" + EscapeString(comment) +
           "\nExec=" + DesktopExecValue(program, arguments) +
           "\nNoDisplay=true\nTerminal=false\nX-GNOME-Autostart-enabled=true\n";
}

} // namespace quellor
