#include "ui/framework/MessageBox.h"

#include "ui/framework/ModalRunner.h"
#include "ui/framework/WindowContext.h"

namespace quellor {

int MessageBox(WindowContext& context, QWidget* owner, const QString& text,
               MessageBoxButtons buttons, MessageBoxIcon icon)
{
    MessageBoxRequest request;
    request.owner = owner;
    request.caption = kApplicationName;
    request.text = text;
    request.buttons = buttons;
    request.icon = icon;
    return context.modal().runMessageBox(request);
}

} // namespace quellor
