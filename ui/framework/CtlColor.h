#pragma once

#include "ui/framework/WindowMessages.h"

#include <QColor>

#include <optional>

class QWidget;

namespace quellor {

// One colour request. Before a dialog or one of its controls is painted, the dialog's colour
// handler is asked for the brush to paint it with; it may also set the text colour and ask
// for the text to be drawn straight onto the dialog's colour.
class CtlColor {
public:
    CtlColor(QWidget* window, CtlColorKind kind) : m_window(window), m_kind(kind) {}

    QWidget* window() const { return m_window; }
    CtlColorKind kind() const { return m_kind; }

    void SetTextColor(QColor colour) { m_textColor = colour; }
    void SetBkModeTransparent() { m_transparent = true; }

    std::optional<QColor> textColor() const { return m_textColor; }
    bool transparent() const { return m_transparent; }

private:
    QWidget* m_window;
    CtlColorKind m_kind;
    std::optional<QColor> m_textColor;
    bool m_transparent = false;
};

} // namespace quellor
