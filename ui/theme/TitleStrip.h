#pragma once

#include <QFont>

namespace quellor {

// The metrics and font of a titled dialog's strip: 22 pixels high, the title in bold 11-pixel
// Tahoma (or the system's sans face where Tahoma is missing).
class CTitleStrip {
public:
    CTitleStrip();
    virtual ~CTitleStrip() = default;

    int m_height = 22;
    QFont m_font;
};

} // namespace quellor
