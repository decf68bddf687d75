#include "ui/framework/ModalRunner.h"

#include "ui/framework/Dialog.h"
#include "ui/framework/MessageBox.h"

namespace quellor {

int ExecModalRunner::run(CDialog& dialog)
{
    return dialog.exec();
}

int ExecModalRunner::messageBox(QWidget* owner, const MessageBoxRequest& request)
{
    return ShowMessageBox(owner, request);
}

} // namespace quellor
