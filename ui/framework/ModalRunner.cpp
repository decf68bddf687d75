#include "ui/framework/ModalRunner.h"

#include "ui/framework/Dialog.h"

namespace quellor {

int ExecModalRunner::run(CDialog& dialog)
{
    return dialog.exec();
}

} // namespace quellor
