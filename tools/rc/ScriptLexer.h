#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace quellor::rc {

// An error in a resource script, with the place it was found.
class ScriptError : public std::runtime_error {
public:
    ScriptError(const std::string& file, int line, const std::string& message)
        : std::runtime_error(file + ":" + std::to_string(line) + ": " + message)
    {}
};

struct Token {
    enum Kind { End, Number, String, Name, Punct };
    Kind kind = End;
    std::int64_t number = 0;
    std::string text; // the string's value (UTF-8), the name, or the punctuation character
    int line = 0;
};

// Splits a resource script into numbers, quoted strings, names and punctuation. Comments
// ("//" to the end of the line and "/* */") are skipped. Strings take "" for a quote and the
// escapes \n, \t, \\ and \".
class ScriptLexer {
public:
    ScriptLexer(std::string file, std::string text);

    const Token& peek() const { return m_next; }
    Token take();
    const std::string& file() const { return m_file; }

    [[noreturn]] void fail(const std::string& message) const;

private:
    Token scan();
    void skipSpaceAndComments();

    std::string m_file;
    std::string m_text;
    std::size_t m_pos = 0;
    int m_line = 1;
    Token m_next;
};

} // namespace quellor::rc
