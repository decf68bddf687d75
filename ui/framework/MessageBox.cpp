#include "ui/framework/MessageBox.h"

#include "ui/framework/Dialog.h"
#include "ui/framework/ModalRunner.h"

#include <QMessageBox>

namespace quellor {

int MessageBox(CDialog& owner, const QString& text, const QString& caption, unsigned type)
{
    return owner.context().modal().messageBox(&owner, {text, caption, type});
}

int ShowMessageBox(QWidget* owner, const MessageBoxRequest& request)
{
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    switch (request.type & 0xF0) {
    case MB_ICONERROR:
        icon = QMessageBox::Critical;
        break;
    case MB_ICONQUESTION:
        icon = QMessageBox::Question;
        break;
    case MB_ICONWARNING:
        icon = QMessageBox::Warning;
        break;
    case MB_ICONINFORMATION:
        icon = QMessageBox::Information;
        break;
    default:
        break;
    }
    QMessageBox box(icon, request.caption, request.text, QMessageBox::NoButton, owner);
    if (request.isYesNo()) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::Yes);
        box.setEscapeButton(QMessageBox::No);
        return box.exec() == QMessageBox::Yes ? IDYES : IDNO;
    }
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
    return IDOK;
}

} // namespace quellor
