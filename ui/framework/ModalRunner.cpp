/*
 * Runs Qt's modal loops, returning a dialog's exec result or the standard button that closed a
 * message box.
 */
#include "ui/framework/ModalRunner.h"

#include "ui/framework/Dialog.h"

#include <QMessageBox>

namespace quellor {

int ExecModalRunner::run(CDialog& dialog)
{
    return dialog.exec();
}

int ExecModalRunner::runMessageBox(QMessageBox& box)
{
    box.exec();
    return box.standardButton(box.clickedButton());
}

} // namespace quellor
