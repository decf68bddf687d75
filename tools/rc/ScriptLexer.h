#pragma once

#include <cstdint>
#include <map>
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
    enum Kind { End, Number, String, Name, Punct, Directive };
    Kind kind = End;
    std::int64_t number = 0;
    // The string's value (UTF-8), the name, the punctuation character, or the directive's word
    // ("define" for "#define").
    std::string text;
    int line = 0;
};

// Splits a resource script into numbers, quoted strings, names, punctuation and directives ("#"
// and a word at the start of a line). Comments ("//" to the end of the line and "/* */") are
// skipped. Strings are UTF-8 and take "" for a quote and the escapes \n, \t, \\, \" and \uXXXX
// (the character with that hexadecimal code, for what is hard to see in the script, such as a
// no-break space).
class ScriptLexer {
public:
    ScriptLexer(std::string file, std::string text);

    const Token& peek() const { return m_next; }
    Token take();
    const std::string& file() const { return m_file; }
    // The text of the "//" comment on a line, without the slashes; empty when it has none.
    std::string lineComment(int line) const;

    [[noreturn]] void fail(const std::string& message) const;

private:
    Token scan();
    void skipSpaceAndComments();
    void scanString(Token& token);
    void scanEscape(std::string& text);
    bool atLineStart() const;

    std::string m_file;
    std::string m_text;
    std::size_t m_pos = 0;
    int m_line = 1;
    Token m_next;
    std::map<int, std::string> m_lineComments;
};

} // namespace quellor::rc
