/*
 * Fills the locale table from a QLocale: day and month names, am/pm texts, and a time picture and
 * a short-date picture converted from Qt's format strings. Conversion takes three steps.
 * ParseQtFormat splits a format into field and literal pieces, DropUnusedFields removes time-zone
 * and millisecond fields with the separators that only set them apart, and ToPicture writes the
 * platform picture. The time picture gets seconds where it can: from the short format, by adding
 * them after the minutes, or from the long format.
 */
#include "platform/linux/LinuxLocale.h"

#include "platform/common/LanguageId.h"

#include <QLocale>
#include <QString>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace quellor {

namespace {

// One piece of a Qt date or time format: a field (a letter and its run length) or literal
// text (letter 0). The am/pm field is the letter 'a'.
struct Piece {
    char letter = 0;
    int length = 0;
    std::string text;
};

// Gives how many letters of a run form one field, 0 meaning the letter is literal text; the rest
// of the run is parsed again, so "yyy" gives a yy field and then a literal y, and "MMMMM" gives
// MMMM and then M.
int CapRun(char letter, int run)
{
    switch (letter) {
    case 'd':
    case 'M':
        return std::min(run, 4);
    case 'y':
        return run >= 4 ? 4 : run >= 2 ? 2 : 0; // a single y is literal text in Qt
    case 'z':
        return run >= 3 ? 3 : 1;
    case 't':
        return 1;
    default: // h H m s
        return std::min(run, 2);
    }
}

// Merges consecutive literal text into one piece, so that later steps see each separator whole.
void AppendLiteral(std::vector<Piece>& pieces, std::string_view text)
{
    if (text.empty())
        return;
    if (pieces.empty() || pieces.back().letter != 0)
        pieces.push_back({});
    pieces.back().text += text;
}

// Splits a Qt format into pieces, reading it as QLocale does.
std::vector<Piece> ParseQtFormat(std::string_view f)
{
    std::vector<Piece> pieces;
    std::size_t i = 0;
    while (i < f.size()) {
        const char c = f[i];
        if (c == '\'') {
            // A doubled quote is a literal quote, which the platform's pictures cannot hold;
            // it is left out.
            if (i + 1 < f.size() && f[i + 1] == '\'') {
                i += 2;
                continue;
            }
            std::string text;
            ++i;
            while (i < f.size()) {
                if (f[i] == '\'') {
                    // Inside quoted text a doubled quote is also left out, and a quote that is
                    // never closed runs to the end of the format.
                    if (i + 1 < f.size() && f[i + 1] == '\'') {
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                text += f[i++];
            }
            AppendLiteral(pieces, text);
            continue;
        }
        if (std::string_view("dMyhHmszt").find(c) != std::string_view::npos) {
            int run = 0;
            while (i + run < f.size() && f[i + run] == c)
                ++run;
            const int length = CapRun(c, run);
            if (length == 0) {
                AppendLiteral(pieces, f.substr(i, 1));
                ++i;
            } else {
                pieces.push_back({c, length, {}});
                i += static_cast<std::size_t>(length);
            }
            continue;
        }
        if (c == 'a' || c == 'A') {
            // Both "a" and "ap", in either case, become one am/pm piece with letter 'a'.
            const bool pair = i + 1 < f.size() && (f[i + 1] == 'p' || f[i + 1] == 'P');
            pieces.push_back({'a', 1, {}});
            i += pair ? 2 : 1;
            continue;
        }
        AppendLiteral(pieces, f.substr(i, 1));
        ++i;
    }
    return pieces;
}

// Spaces, including the no-break spaces that locale data puts before designators.
std::size_t SpaceLengthAt(std::string_view s, std::size_t i)
{
    // Returns the UTF-8 byte length of the space at i, or 0 when there is none there.
    if (s[i] == ' ' || s[i] == '\t')
        return 1;
    if (s.substr(i, 2) == "\xC2\xA0") // U+00A0
        return 2;
    if (s.substr(i, 3) == "\xE2\x80\xAF" || s.substr(i, 3) == "\xE2\x80\x89") // U+202F, U+2009
        return 3;
    return 0;
}

std::string TrimSpaces(std::string_view s, bool front, bool back)
{
    std::size_t begin = 0;
    while (front && begin < s.size()) {
        const std::size_t n = SpaceLengthAt(s, begin);
        if (n == 0)
            break;
        begin += n;
    }
    std::size_t end = s.size();
    while (back && end > begin) {
        std::size_t n = 0;
        // Tries one-, two- and three-byte spaces ending at end, so that a trailing multi-byte
        // space is removed whole.
        for (const std::size_t len : {1u, 2u, 3u}) {
            if (end - begin >= len && SpaceLengthAt(s, end - len) == len) {
                n = len;
                break;
            }
        }
        if (n == 0)
            break;
        end -= n;
    }
    return std::string(s.substr(begin, end - begin));
}

// Literal text that only separates fields: spaces and a few punctuation marks.
bool IsSeparatorOnly(std::string_view s)
{
    // Empty text counts as separator-only.
    for (std::size_t i = 0; i < s.size();) {
        if (const std::size_t n = SpaceLengthAt(s, i)) {
            i += n;
        } else if (std::string_view(".,:;-/()[]").find(s[i]) != std::string_view::npos) {
            ++i;
        } else {
            return false;
        }
    }
    return true;
}

bool IsDropped(const Piece& p)
{
    return p.letter == 'z' || p.letter == 't';
}

bool IsKeptField(const Piece& p)
{
    return p.letter != 0 && !IsDropped(p);
}

void CleanLiteral(Piece& literal, bool trimFront, bool trimBack)
{
    // A separator-only literal is emptied; any other literal only loses its spaces on the
    // requested sides.
    literal.text = IsSeparatorOnly(literal.text) ? std::string()
                                                 : TrimSpaces(literal.text, trimFront, trimBack);
}

// Removes time zones and milliseconds, with the separators that only set them apart.
void DropUnusedFields(std::vector<Piece>& pieces)
{
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (!IsDropped(pieces[i]))
            continue;
        bool keptBefore = false;
        bool keptAfter = false;
        // Notes whether any field that stays lies before or after the dropped one.
        for (std::size_t j = 0; j < pieces.size(); ++j) {
            if (IsKeptField(pieces[j]))
                (j < i ? keptBefore : keptAfter) = true;
        }
        // The literal before a dropped field loses its trailing spaces, or all of it when it is
        // separator-only: in "HH:mm:ss.zzz" the "." goes.
        if (i > 0 && pieces[i - 1].letter == 0)
            CleanLiteral(pieces[i - 1], false, true);
        // The literal after is cleaned only when the dropped field sits at an edge of the kept
        // fields; between two kept fields it stays to separate them. In "t HH:mm" the space after
        // t goes.
        if (i + 1 < pieces.size() && pieces[i + 1].letter == 0 && (!keptBefore || !keptAfter))
            CleanLiteral(pieces[i + 1], true, false);
    }
    // The loop only empties literals, so its indices stay valid until this erase.
    std::erase_if(pieces,
                  [](const Piece& p) { return IsDropped(p) || (p.letter == 0 && p.text.empty()); });
    // Edges are trimmed again, since after the erase a different literal may stand first or last.
    if (!pieces.empty() && pieces.front().letter == 0)
        pieces.front().text = TrimSpaces(pieces.front().text, true, false);
    if (!pieces.empty() && pieces.back().letter == 0)
        pieces.back().text = TrimSpaces(pieces.back().text, false, true);
    std::erase_if(pieces, [](const Piece& p) { return p.letter == 0 && p.text.empty(); });
}

// The platform picture of the pieces. Qt's h is a 12-hour hour only next to an am/pm field.
std::string ToPicture(const std::vector<Piece>& pieces)
{
    // Any am/pm piece makes every h piece a 12-hour hour; without one, h is written as H.
    bool twelveHour = false;
    for (const Piece& p : pieces)
        twelveHour = twelveHour || p.letter == 'a';
    std::string out;
    for (const Piece& p : pieces) {
        if (p.letter == 'a') {
            out += "tt";
        } else if (p.letter == 'h') {
            out.append(static_cast<std::size_t>(p.length), twelveHour ? 'h' : 'H');
        } else if (p.letter != 0) {
            out.append(static_cast<std::size_t>(p.length), p.letter);
        } else if (p.text.find_first_of("dMywqghHmst") != std::string::npos) {
            out += '\'' + p.text + '\'';
        } else {
            out += p.text;
        }
    }
    return out;
}

bool HasField(const std::vector<Piece>& pieces, char letter)
{
    return std::any_of(pieces.begin(), pieces.end(),
                       [letter](const Piece& p) { return p.letter == letter; });
}

std::string ToUtf8(const QString& s)
{
    return s.toUtf8().toStdString();
}

LocaleData FromQLocale(const QLocale& locale, std::uint16_t languageId)
{
    LocaleData d;
    d.languageId = languageId;
    d.timeFormat = LinuxLocale::timePictureFromQt(ToUtf8(locale.timeFormat(QLocale::ShortFormat)),
                                                  ToUtf8(locale.timeFormat(QLocale::LongFormat)));
    d.shortDateFormat =
        LinuxLocale::datePictureFromQt(ToUtf8(locale.dateFormat(QLocale::ShortFormat)));
    // Qt numbers days from 1 for Monday to 7 for Sunday, so index 0 holds Monday.
    for (int i = 0; i < 7; ++i) {
        d.dayNames[i] = ToUtf8(locale.dayName(i + 1, QLocale::LongFormat));
        d.abbreviatedDayNames[i] = ToUtf8(locale.dayName(i + 1, QLocale::ShortFormat));
    }
    // The month names as they stand in a date ("6 grudnia"), since the pictures put them there.
    for (int i = 0; i < 12; ++i) {
        d.monthNames[i] = ToUtf8(locale.monthName(i + 1, QLocale::LongFormat));
        d.abbreviatedMonthNames[i] = ToUtf8(locale.monthName(i + 1, QLocale::ShortFormat));
    }
    d.am = ToUtf8(locale.amText());
    d.pm = ToUtf8(locale.pmText());
    return d;
}

} // namespace

// The language number comes from LanguageIdFromEnvironment, given getenv to read variables with;
// the names and formats come from Qt's system locale.
LinuxLocale::LinuxLocale()
    : LocaleTable(FromQLocale(QLocale::system(), LanguageIdFromEnvironment(
                                                     [](const char* n) { return std::getenv(n); })))
{}

// Builds the table for a named locale with a given language number, whatever the environment says.
LinuxLocale::LinuxLocale(const std::string& localeName, std::uint16_t languageId)
    : LocaleTable(FromQLocale(QLocale(QString::fromStdString(localeName)), languageId))
{}

std::string LinuxLocale::timePictureFromQt(std::string_view shortFormat,
                                           std::string_view longFormat)
{
    std::vector<Piece> pieces = ParseQtFormat(shortFormat);
    DropUnusedFields(pieces);
    // A short format that already shows seconds is used as it stands.
    if (HasField(pieces, 's'))
        return ToPicture(pieces);
    // Seconds go after the minutes with the separator that stands between hours and minutes,
    // when that is a plain mark such as ":" or ".".
    for (std::size_t i = 0; i + 2 < pieces.size(); ++i) {
        const bool hour = pieces[i].letter == 'h' || pieces[i].letter == 'H';
        // For example "HH:mm" becomes "HH:mm:ss" and "h:mm AP" becomes "h:mm:ss tt"; a separator
        // made of spaces alone does not qualify.
        if (hour && pieces[i + 1].letter == 0 && pieces[i + 2].letter == 'm' &&
            IsSeparatorOnly(pieces[i + 1].text) &&
            !TrimSpaces(pieces[i + 1].text, true, true).empty()) {
            Piece separator = pieces[i + 1];
            pieces.insert(pieces.begin() + static_cast<std::ptrdiff_t>(i) + 3,
                          {separator, Piece{'s', 2, {}}});
            return ToPicture(pieces);
        }
    }
    // With no usable separator, the long format is used if it shows minutes; otherwise a fixed
    // 24-hour picture is returned.
    pieces = ParseQtFormat(longFormat);
    DropUnusedFields(pieces);
    if (HasField(pieces, 'm'))
        return ToPicture(pieces);
    return "HH:mm:ss";
}

std::string LinuxLocale::datePictureFromQt(std::string_view format)
{
    // Dates take the same steps as times, but no seconds are added.
    std::vector<Piece> pieces = ParseQtFormat(format);
    DropUnusedFields(pieces);
    return ToPicture(pieces);
}

} // namespace quellor
