#include "tools/rc/ScriptLexer.h"

#include <cctype>

namespace quellor::rc {

ScriptLexer::ScriptLexer(std::string file, std::string text)
    : m_file(std::move(file)), m_text(std::move(text))
{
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
    throw ScriptError(m_file, m_next.line, message);
}

void ScriptLexer::skipSpaceAndComments()
{
    while (m_pos < m_text.size()) {
        char c = m_text[m_pos];
        if (c == '\n') {
            ++m_line;
            ++m_pos;
        } else if (std::isspace(static_cast<unsigned char>(c))) {
            ++m_pos;
        } else if (m_text.compare(m_pos, 2, "//") == 0) {
            while (m_pos < m_text.size() && m_text[m_pos] != '\n')
                ++m_pos;
        } else if (m_text.compare(m_pos, 2, "/*") == 0) {
            std::size_t end = m_text.find("*/", m_pos + 2);
            if (end == std::string::npos)
                throw ScriptError(m_file, m_line, "comment is not closed");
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
    if (m_pos >= m_text.size())
        return token;

    char c = m_text[m_pos];
    if (std::isdigit(static_cast<unsigned char>(c))) {
        std::size_t used = 0;
        try {
            token.number = std::stoll(m_text.substr(m_pos), &used, 0);
        } catch (const std::exception&) {
            throw ScriptError(m_file, m_line, "bad number");
        }
        m_pos += used;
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
        ++m_pos;
        token.kind = Token::String;
        for (;;) {
            if (m_pos >= m_text.size() || m_text[m_pos] == '\n')
                throw ScriptError(m_file, m_line, "string is not closed");
            char s = m_text[m_pos++];
            if (s == '"') {
                if (m_pos < m_text.size() && m_text[m_pos] == '"') {
                    token.text += '"';
                    ++m_pos;
                    continue;
                }
                break;
            }
            if (s == '\\' && m_pos < m_text.size()) {
                char e = m_text[m_pos++];
                switch (e) {
                case 'n':
                    token.text += '\n';
                    break;
                case 't':
                    token.text += '\t';
                    break;
                case '\\':
                    token.text += '\\';
                    break;
                case '"':
                    token.text += '"';
                    break;
                default:
                    throw ScriptError(m_file, m_line, std::string("unknown escape \\") + e);
                }
                continue;
            }
            token.text += s;
        }
        return token;
    }
    if (std::string("{}(),|-").find(c) != std::string::npos) {
        ++m_pos;
        token.kind = Token::Punct;
        token.text = std::string(1, c);
        return token;
    }
    throw ScriptError(m_file, m_line, std::string("unexpected character '") + c + "'");
}

} // namespace quellor::rc
