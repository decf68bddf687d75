/*
 * Runs a dialog modally through its exec() and passes its result back.
 */
#include "app/ModalRunner.h"

#include "app/Dialog.h"

namespace quellor {

int ExecModalRunner::run(CDialog& dialog)
{
    return dialog.exec();
}

} // namespace quellor
