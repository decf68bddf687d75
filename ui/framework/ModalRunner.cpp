#include "ui/framework/ModalRunner.h"

#include "ui/framework/Dialog.h"

#include <QMessageBox>

namespace quellor {

namespace {

QMessageBox::StandardButtons ButtonsOf(MessageBoxButtons buttons)
{
    switch (buttons) {
    case MessageBoxButtons::Ok:
        return QMessageBox::Ok;
    case MessageBoxButtons::OkCancel:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case MessageBoxButtons::YesNo:
        return QMessageBox::Yes | QMessageBox::No;
    case MessageBoxButtons::YesNoCancel:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    }
    return QMessageBox::Ok;
}

QMessageBox::Icon IconOf(MessageBoxIcon icon)
{
    switch (icon) {
    case MessageBoxIcon::Information:
        return QMessageBox::Information;
    case MessageBoxIcon::Warning:
        return QMessageBox::Warning;
    case MessageBoxIcon::Error:
        return QMessageBox::Critical;
    case MessageBoxIcon::Question:
        return QMessageBox::Question;
    case MessageBoxIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

} // namespace

int ExecModalRunner::run(CDialog& dialog)
{
    return dialog.exec();
}

int ExecModalRunner::runMessageBox(const MessageBoxRequest& request)
{
    QMessageBox box(IconOf(request.icon), request.caption, request.text, ButtonsOf(request.buttons),
                    request.owner);
    // In front of its window even when that one stays on top of everything.
    if (request.owner && (request.owner->window()->windowFlags() & Qt::WindowStaysOnTopHint))
        box.setWindowFlag(Qt::WindowStaysOnTopHint);
    box.exec();
    switch (box.standardButton(box.clickedButton())) {
    case QMessageBox::Yes:
        return IDYES;
    case QMessageBox::No:
        return IDNO;
    case QMessageBox::Cancel:
        return IDCANCEL;
    case QMessageBox::Ok:
        return IDOK;
    default:
        break;
    }
    // Closed without a button (the program told to quit): its cancel answer.
    return request.buttons == MessageBoxButtons::Ok      ? IDOK
           : request.buttons == MessageBoxButtons::YesNo ? IDNO
                                                         : IDCANCEL;
}

} // namespace quellor
