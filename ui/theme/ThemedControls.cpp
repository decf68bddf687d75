#include "ui/theme/ThemedControls.h"

namespace quellor {

void ApplyThemedBehaviour(QWidget* control)
{
    if (!control)
        return;
    // Prevent, not merely switch off: a switched-off menu would pass the request on to the
    // dialog, while this keeps every press with the control itself.
    control->setContextMenuPolicy(Qt::PreventContextMenu);
    for (QWidget* part : control->findChildren<QWidget*>())
        part->setContextMenuPolicy(Qt::PreventContextMenu);
}

} // namespace quellor
