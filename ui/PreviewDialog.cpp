/*
 * Built from shape templates, the dialog lays itself out again from the template for each new
 * screen shape on resize. It records each template id it used and whether the last relayout
 * worked, and it lists every timer id it receives.
 */
#include "ui/PreviewDialog.h"

#include "app/Relayout.h"
#include "ui/Colours.h"

namespace quellor {

CPreviewDialog::CPreviewDialog(const ShapeTemplates& templates, WindowContext& context,
                               QWidget* parent)
    : CDialog(templates.created, context, parent), m_templates(templates), m_follows(true),
      m_bgColor(context.bgColor()), m_bgBrush(ColorFromValue(m_bgColor))
{}

// With a single template id the dialog never follows the shape: all four entries are that id and
// m_follows is false, so OnSize returns at once.
CPreviewDialog::CPreviewDialog(int templateId, WindowContext& context, QWidget* parent)
    : CDialog(templateId, context, parent), m_templates{templateId, templateId, templateId,
                                                        templateId},
      m_follows(false), m_bgColor(context.bgColor()), m_bgBrush(ColorFromValue(m_bgColor))
{}

void CPreviewDialog::DeclareMessageMap(MessageMap& map)
{
    CDialog::DeclareMessageMap(map);
    BindDialogTheme(map, &m_bgBrush, &m_bgColor);
    map.onMessage(Message::Size, this, &CPreviewDialog::OnSize)
        .onTimer(this, &CPreviewDialog::OnTimer);
}

void CPreviewDialog::OnSize()
{
    if (!m_follows)
        return;
    ScreenShape shape = GetScreenShape();
    // A resize that keeps the same shape relays out nothing and records nothing.
    if (shape == layoutShape())
        return;
    setLayoutShape(shape);
    int templateId = m_templates.TemplateFor(shape);
    m_lastLayoutOk = RelayoutFromTemplate(*this, templateId);
    m_layouts.push_back(templateId);
}

void CPreviewDialog::OnTimer(int id)
{
    m_timerMessages.push_back(id);
}

} // namespace quellor
