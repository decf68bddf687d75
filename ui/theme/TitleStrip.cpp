#include "ui/theme/TitleStrip.h"

#include <QStringList>

namespace quellor {

CTitleStrip::CTitleStrip()
{
    // Character height 11, bold, of the Swiss (sans serif) family.
    m_font.setFamilies(
        {QStringLiteral("Tahoma"), QStringLiteral("DejaVu Sans"), QStringLiteral("Sans Serif")});
    m_font.setStyleHint(QFont::SansSerif);
    m_font.setPixelSize(11);
    m_font.setWeight(QFont::Bold);
    m_font.setItalic(false);
    m_font.setUnderline(false);
    m_font.setStrikeOut(false);
}

} // namespace quellor
