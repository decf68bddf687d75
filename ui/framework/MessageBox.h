#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

namespace quellor {

class WindowContext;

// The buttons and the sign of a message box, as the platform's message boxes have them.
enum class MessageBoxButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class MessageBoxIcon { None, Information, Warning, Error, Question };

// One message box: its text and caption, its buttons and sign, and the window it belongs to
// (it stays in front of that window).
struct MessageBoxRequest {
    QPointer<QWidget> owner;
    QString caption;
    QString text;
    MessageBoxButtons buttons = MessageBoxButtons::Ok;
    MessageBoxIcon icon = MessageBoxIcon::None;
};

// Shows a message box captioned with the program's name and waits for the answer, through the
// context's modal runner (so that tests answer it by script). Returns the id of the button that
// was chosen: IDOK, IDCANCEL, IDYES or IDNO; closing the box counts as its cancel button, or as
// OK where it has no other.
int MessageBox(WindowContext& context, QWidget* owner, const QString& text,
               MessageBoxButtons buttons = MessageBoxButtons::Ok,
               MessageBoxIcon icon = MessageBoxIcon::None);

// The program's name, the caption of its message boxes.
inline const QString kApplicationName = QStringLiteral("Quellor");

} // namespace quellor
