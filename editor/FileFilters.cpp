#include "editor/FileFilters.h"

namespace quellor {

namespace {

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

std::string_view Trim(std::string_view text)
{
    while (!text.empty() && IsSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

// The trimmed, non-empty pieces of a text cut at every `separator`.
std::vector<std::string> Tokens(std::string_view text, char separator)
{
    std::vector<std::string> out;
    while (true) {
        std::size_t end = text.find(separator);
        std::string_view token = Trim(text.substr(0, end));
        if (!token.empty())
            out.emplace_back(token);
        if (end == std::string_view::npos)
            break;
        text.remove_prefix(end + 1);
    }
    return out;
}

char Lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

} // namespace

FileFilters ParseFileFilters(std::string_view text)
{
    FileFilters filters;
    std::vector<std::string> tokens = Tokens(text, '|');
    for (std::size_t i = 0; i < tokens.size(); i += 2) {
        filters.names.push_back(tokens[i]);
        filters.patterns.push_back(i + 1 < tokens.size() ? tokens[i + 1] : std::string());
    }
    return filters;
}

std::vector<std::string> SplitPatterns(std::string_view patternList)
{
    return Tokens(patternList, ',');
}

bool MatchesPattern(std::string_view name, std::string_view pattern)
{
    if (pattern == "*.*")
        return true;
    // Greedy matching with one point to come back to: the last "*" seen and where in the name
    // it had got to. Linear in practice, and never worse than name × pattern.
    std::size_t n = 0, p = 0;
    std::size_t starP = std::string_view::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starN = n;
        } else if (p < pattern.size() &&
                   (pattern[p] == '?' || Lower(pattern[p]) == Lower(name[n]))) {
            ++p;
            ++n;
        } else if (starP != std::string_view::npos) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

} // namespace quellor
