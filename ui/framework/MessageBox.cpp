/*
 * Builds a Qt message box with the icon and buttons of the requested type, runs it through the
 * context's modal runner, and turns the pressed standard button into IDOK, IDCANCEL, IDYES or
 * IDNO.
 */
#include "ui/framework/MessageBox.h"

#include "ui/framework/ModalRunner.h"
#include "ui/framework/WindowContext.h"
#include "ui/framework/WindowMessages.h"

#include <QMessageBox>

namespace quellor {

int ShowMessageBox(WindowContext& context, QWidget* parent, const QString& text,
                   const QString& caption, MessageBoxType type)
{
    QMessageBox box(parent);
    box.setWindowTitle(caption);
    box.setText(text);
    // The answer used when the runner returns none of the buttons set here: OK for the one-button
    // boxes, the escape button for questions.
    QMessageBox::StandardButton fallback = QMessageBox::Ok;
    switch (type) {
    case MessageBoxType::Ok:
        box.setIcon(QMessageBox::Information);
        box.setStandardButtons(QMessageBox::Ok);
        break;
    case MessageBoxType::Warning:
        box.setIcon(QMessageBox::Warning);
        box.setStandardButtons(QMessageBox::Ok);
        break;
    case MessageBoxType::YesNo:
        box.setIcon(QMessageBox::Question);
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::Yes);
        box.setEscapeButton(QMessageBox::No);
        fallback = QMessageBox::No;
        break;
    case MessageBoxType::OkCancel:
        box.setIcon(QMessageBox::Question);
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        box.setDefaultButton(QMessageBox::Ok);
        box.setEscapeButton(QMessageBox::Cancel);
        fallback = QMessageBox::Cancel;
        break;
    }
    // Only the four standard buttons map directly; any other result falls through to the fallback.
    switch (context.modal().runMessageBox(box)) {
    case QMessageBox::Ok:
        return IDOK;
    case QMessageBox::Cancel:
        return IDCANCEL;
    case QMessageBox::Yes:
        return IDYES;
    case QMessageBox::No:
        return IDNO;
    default:
        break;
    }
    // Example: a YesNo box returning an unknown result gives IDNO, and an Ok or Warning box gives
    // IDOK.
    return fallback == QMessageBox::Ok ? IDOK : fallback == QMessageBox::No ? IDNO : IDCANCEL;
}

} // namespace quellor
