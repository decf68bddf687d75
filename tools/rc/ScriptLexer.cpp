/*
 * Turns script text into tokens, one token ahead of the reader. The constructor scans the first
 * token, and take returns it while scanning the next, so m_pos and m_line always stand just past
 * the token held in m_next. While skipping space, it records each "//" comment's text under its
 * line, so the parser can fetch the comment of a #define afterwards. Every lexical error throws
 * ScriptError with the file and the current line.
 */
#include "tools/rc/ScriptLexer.h"

#include "base/Unicode.h"

#include <algorithm>
#include <cctype>

namespace quellor::rc {

ScriptLexer::ScriptLexer(std::string file, std::string text)
    : m_file(std::move(file)), m_text(std::move(text))
{
    // Scanning here makes peek valid from the start; an error in the first token throws from the
    // constructor.
    m_next = scan();
}

Token ScriptLexer::take()
{
    Token current = m_next;
    m_next = scan();
    return current;
}

void ScriptLexer::fail(const std::string& message) const
{
    // The error carries the line of the token not yet taken, not m_line, which may already lie
    // beyond it.
    throw ScriptError(m_file, m_next.line, message);
}

void ScriptLexer::skipSpaceAndComments()
{
    while (m_pos < m_text.size()) {
        char c = m_text[m_pos];
        // The newline is tested before isspace, which would also match it, so that lines are
        // counted.
        if (c == '\n') {
            ++m_line;
            ++m_pos;
        } else if (std::isspace(static_cast<unsigned char>(c))) {
            ++m_pos;
        } else if (m_text.compare(m_pos, 2, "//") == 0) {
            // find gives npos on a last line without a newline; min clamps that to the text's end.
            std::size_t end = std::min(m_text.find('\n', m_pos), m_text.size());
            // start is past end when the comment is empty or blank, so no entry is made. A second
            // "//" on the same line cannot occur, because the first runs to the line's end.
            std::size_t start = m_text.find_first_not_of(" \t", m_pos + 2);
            if (start < end)
                m_lineComments[m_line] = m_text.substr(start, end - start);
            // m_pos is left on the newline so the loop counts that line.
            m_pos = end;
        } else if (m_text.compare(m_pos, 2, "/*") == 0) {
            std::size_t end = m_text.find("*/", m_pos + 2);
            if (end == std::string::npos)
                throw ScriptError(m_file, m_line, "comment is not closed");
            // Newlines inside the block comment are counted so later tokens keep their true line.
            for (std::size_t i = m_pos; i < end; ++i)
                m_line += m_text[i] == '\n' ? 1 : 0;
            m_pos = end + 2;
        } else {
            break;
        }
    }
}

Token ScriptLexer::scan()
{
    skipSpaceAndComments();
    Token token;
    token.line = m_line;
    // At the end of the text an End token comes back, again for each further take.
    if (m_pos >= m_text.size())
        return token;

    char c = m_text[m_pos];
    if (std::isdigit(static_cast<unsigned char>(c))) {
        std::size_t used = 0;
        try {
            // Base 0 lets stoll read "0x10" as 16 and "010" as 8. A value beyond 64 bits throws
            // and becomes "bad number".
            token.number = std::stoll(m_text.substr(m_pos), &used, 0);
        } catch (const std::exception&) {
            throw ScriptError(m_file, m_line, "bad number");
        }
        m_pos += used;
        // A letter right after the digits, as in "12ab", is an error rather than a number followed
        // by a name.
        if (m_pos < m_text.size() && std::isalnum(static_cast<unsigned char>(m_text[m_pos])))
            throw ScriptError(m_file, m_line, "bad number");
        token.kind = Token::Number;
        return token;
    }
    if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
        std::size_t start = m_pos;
        while (m_pos < m_text.size() &&
               (std::isalnum(static_cast<unsigned char>(m_text[m_pos])) || m_text[m_pos] == '_'))
            ++m_pos;
        token.kind = Token::Name;
        token.text = m_text.substr(start, m_pos - start);
        return token;
    }
    if (c == '"') {
        scanString(token);
        return token;
    }
    // A '#' after other text on its line is no directive and falls through to the
    // unexpected-character error.
    if (c == '#' && atLineStart()) {
        ++m_pos;
        std::size_t start = m_pos;
        while (m_pos < m_text.size() && std::isalpha(static_cast<unsigned char>(m_text[m_pos])))
            ++m_pos;
        token.kind = Token::Directive;
        token.text = m_text.substr(start, m_pos - start);
        if (token.text != "define")
            throw ScriptError(m_file, m_line, "unknown directive #" + token.text);
        return token;
    }
    // '-' is a token of its own; the parser joins it to the number that follows.
    if (std::string("{}(),|-").find(c) != std::string::npos) {
        ++m_pos;
        token.kind = Token::Punct;
        token.text = std::string(1, c);
        return token;
    }
    throw ScriptError(m_file, m_line, std::string("unexpected character '") + c + "'");
}

std::string ScriptLexer::lineComment(int line) const
{
    auto found = m_lineComments.find(line);
    return found == m_lineComments.end() ? std::string() : found->second;
}

bool ScriptLexer::atLineStart() const
{
    // The walk back passes only blanks; reaching the start of the text also counts as the line's
    // start.
    for (std::size_t i = m_pos; i > 0; --i) {
        char before = m_text[i - 1];
        if (before == '\n')
            return true;
        if (before != ' ' && before != '\t')
            return false;
    }
    return true;
}

void ScriptLexer::scanString(Token& token)
{
    ++m_pos;
    token.kind = Token::String;
    for (;;) {
        // A string cannot run past its line.
        if (m_pos >= m_text.size() || m_text[m_pos] == '\n')
            throw ScriptError(m_file, m_line, "string is not closed");
        char s = m_text[m_pos++];
        if (s == '"') {
            // Two quotes inside a string give one quote character.
            if (m_pos < m_text.size() && m_text[m_pos] == '"') {
                token.text += '"';
                ++m_pos;
                continue;
            }
            break;
        }
        if (s == '\\')
            scanEscape(token.text);
        else
            token.text += s;
    }
    // The check runs on the whole text after escapes, so invalid bytes can only come from the
    // script itself.
    if (!IsValidUtf8(token.text))
        throw ScriptError(m_file, m_line, "the text is not valid UTF-8");
}

void ScriptLexer::scanEscape(std::string& text)
{
    if (m_pos >= m_text.size() || m_text[m_pos] == '\n')
        throw ScriptError(m_file, m_line, "string is not closed");
    char e = m_text[m_pos++];
    switch (e) {
    case 'n':
        text += '\n';
        return;
    case 't':
        text += '\t';
        return;
    case '\\':
    case '"':
        text += e;
        return;
    case 'u':
        break;
    default:
        throw ScriptError(m_file, m_line, std::string("unknown escape \\") + e);
    }
    // substr is shorter than 4 near the end of the text, which the size check catches.
    std::string digits = m_text.substr(m_pos, 4);
    if (digits.size() != 4 || !std::all_of(digits.begin(), digits.end(), [](char d) {
            return std::isxdigit(static_cast<unsigned char>(d));
        }))
        throw ScriptError(m_file, m_line, "\\u needs four hexadecimal digits");
    m_pos += 4;
    auto code = static_cast<char16_t>(std::stoi(digits, nullptr, 16));
    // A surrogate alone is no character, and a NUL would end the text early in the program.
    auto utf8 = code == 0 ? std::nullopt : Utf16ToUtf8(std::u16string(1, code));
    if (!utf8)
        throw ScriptError(m_file, m_line, "\\u" + digits + " is not a character");
    text += *utf8;
}

} // namespace quellor::rc
