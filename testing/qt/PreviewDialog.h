#pragma once

#include "ui/framework/Dialog.h"
#include "ui/framework/ScreenShape.h"

#include <QBrush>

#include <cstdint>
#include <vector>

namespace quellor {

// A window made from any dialog template, in the configured colours. It shows what a template
// looks like before (or without) the window that uses it, and it is the test bench of the window
// services: it records every layout and every timer message it gets.
class CPreviewDialog : public CDialog {
    Q_OBJECT
public:
    enum class Layout {
        Fixed,   // one template; full screen, or a centred popup when it has no title bar
        ByShape, // a principal window: created from one template, laid out by the screen's shape
        Quiz,    // the quiz: a popup laid out by shape that sizes and centres itself
    };

    CPreviewDialog(const ShapeTemplates& templates, WindowContext& context,
                   Layout layout = Layout::ByShape, QWidget* parent = nullptr);
    CPreviewDialog(int templateId, WindowContext& context, QWidget* parent = nullptr);

    // The template of each layout, in order.
    const std::vector<int>& layouts() const { return m_layouts; }
    // The result of the last relayout.
    bool lastLayoutOk() const { return m_lastLayoutOk; }
    // The id of each timer message, in order.
    const std::vector<int>& timerMessages() const { return m_timerMessages; }

protected:
    void DeclareMessageMap(MessageMap& map) override;

private:
    void OnSize();
    void OnTimer(int id);

    ShapeTemplates m_templates;
    Layout m_layout;
    std::uint32_t m_bgColor;
    QBrush m_bgBrush;
    std::vector<int> m_layouts;
    std::vector<int> m_timerMessages;
    bool m_lastLayoutOk = false;
};

} // namespace quellor
