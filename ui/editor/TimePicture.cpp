/*
 * Converts a time picture into Qt's time display format. Runs of h, H, m and s are kept as fields,
 * capped at two letters. Any run of t becomes the AM/PM field AP. Every other character, and any
 * text inside single quotes, is gathered as literal text and quoted wherever Qt could read it as a
 * field.
 */
#include "ui/editor/TimePicture.h"

#include <algorithm>

namespace quellor {

namespace {

// Literal text in Qt's format syntax: as it stands unless a letter in it could be read as a
// field; then quoted, with a quote written as two.
QString Literal(const QString& text)
{
    const bool plain = std::none_of(text.begin(), text.end(),
                                    [](QChar c) { return c.isLetter() || c == QLatin1Char('\''); });
    if (plain)
        return text;
    QString quoted = text;
    quoted.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

} // namespace

QString QtTimeDisplayFormat(std::string_view picture)
{
    const QString text = QString::fromUtf8(picture.data(), static_cast<qsizetype>(picture.size()));
    QString out;
    QString literal;
    auto flush = [&] {
        out += Literal(literal);
        literal.clear();
    };
    for (qsizetype i = 0; i < text.size();) {
        QChar c = text[i];
        if (c == QLatin1Char('\'')) {
            // A quote that is never closed makes the rest of the picture literal. A pair of
            // adjacent quotes adds nothing, because the text between them is empty.
            qsizetype end = text.indexOf(QLatin1Char('\''), i + 1);
            if (end < 0)
                end = text.size();
            literal += text.mid(i + 1, end - i - 1);
            i = end + 1;
            continue;
        }
        qsizetype run = 1;
        while (i + run < text.size() && text[i + run] == c)
            ++run;
        const char letter = c.toLatin1();
        if (letter == 'h' || letter == 'H' || letter == 'm' || letter == 's') {
            flush();
            // A run longer than two is cut down, so "hhh" becomes "hh" and "h:mm tt" becomes "h:mm
            // AP".
            out += QString(static_cast<int>(std::min<qsizetype>(run, 2)), c);
        } else if (letter == 't') {
            flush();
            out += QLatin1String("AP");
        } else {
            // Other letters, such as "dd", become literal text; Literal then writes them as "'dd'"
            // so Qt does not treat them as a day field.
            literal += QString(static_cast<int>(run), c);
        }
        i += run;
    }
    flush();
    return out;
}

} // namespace quellor
