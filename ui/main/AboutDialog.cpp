#include "ui/main/AboutDialog.h"

#include "ui/theme/Colours.h"

namespace quellor {

CAboutDialog::CAboutDialog(WindowContext& context, QWidget* parent)
    : CDialog(kTemplate, context, parent), m_bgColor(context.bgColor()),
      m_bgBrush(ColorFromValue(m_bgColor))
{}

void CAboutDialog::DeclareMessageMap(MessageMap& map)
{
    CDialog::DeclareMessageMap(map);
    // OK is the framework's: it ends the dialog with IDOK.
    BindDialogTheme(map, &m_bgBrush, &m_bgColor);
}

} // namespace quellor
