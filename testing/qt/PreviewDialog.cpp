/*
 * Shows a dialog template for preview tests and records what happens to it: the template laid out
 * on each resize, whether the last relayout worked, and the ids of timers that fire. The fixed
 * layout keeps its template. The quiz layout leaves sizing to the quiz window. The by-shape layout
 * switches to the template for the screen shape, but only when that shape changes.
 */
#include "testing/qt/PreviewDialog.h"

#include "resources/format/WindowStyles.h"
#include "ui/framework/Relayout.h"
#include "ui/framework/UpDownControl.h"
#include "ui/ringing/QuizLayout.h"
#include "ui/theme/Colours.h"

namespace quellor {

CPreviewDialog::CPreviewDialog(const ShapeTemplates& templates, WindowContext& context,
                               Layout layout, QWidget* parent)
    : CDialog(templates.created, context, parent), m_templates(templates), m_layout(layout),
      m_bgColor(context.bgColor()), m_bgBrush(ColorFromValue(m_bgColor))
{
    // A quiz layout is never full screen, whatever its template says.
    if (layout == Layout::Quiz)
        SetFullScreen(false);
}

CPreviewDialog::CPreviewDialog(int templateId, WindowContext& context, QWidget* parent)
    : CDialog(templateId, context, parent), m_templates{templateId, templateId, templateId,
                                                        templateId},
      m_layout(Layout::Fixed), m_bgColor(context.bgColor()), m_bgBrush(ColorFromValue(m_bgColor))
{
    auto dialog = ParseDialogTemplate(context.resources().find(ResourceType::Dialog, templateId));
    // A template whose style lacks either bit of WS_CAPTION is shown as a window, not full screen.
    if (dialog && (dialog->style & style::WS_CAPTION) != style::WS_CAPTION)
        SetFullScreen(false);
}

void CPreviewDialog::DeclareMessageMap(MessageMap& map)
{
    CDialog::DeclareMessageMap(map);
    BindDialogTheme(map, &m_bgBrush, &m_bgColor);
    map.onMessage(Message::Size, this, &CPreviewDialog::OnSize)
        .onTimer(this, &CPreviewDialog::OnTimer);
}

void CPreviewDialog::OnSize()
{
    switch (m_layout) {
    case Layout::Fixed:
        return;
    case Layout::Quiz:
        // A layout is recorded only when the quiz sizing reports a relayout, and the template
        // recorded is the one for the current shape.
        if (QuizWindowOnSize(*this, m_templates))
            m_layouts.push_back(m_templates.TemplateFor(layoutShape()));
        return;
    case Layout::ByShape: {
        ScreenShape shape = GetScreenShape();
        // Same shape as before: no relayout and nothing recorded, so repeated resizes leave
        // m_layouts as it was.
        if (shape == layoutShape())
            return;
        setLayoutShape(shape);
        int templateId = m_templates.TemplateFor(shape);
        m_lastLayoutOk = RelayoutFromTemplate(*this, templateId);
        m_layouts.push_back(templateId);
        // As the editor does: the relayout put the up-downs where the template has them; each
        // docks onto its buddy again.
        for (QWidget* control : controls()) {
            if (auto* upDown = qobject_cast<UpDownControl*>(control); upDown && upDown->GetBuddy())
                upDown->SetBuddy(upDown->GetBuddy());
        }
        return;
    }
    }
}

void CPreviewDialog::OnTimer(int id)
{
    m_timerMessages.push_back(id);
}

} // namespace quellor
