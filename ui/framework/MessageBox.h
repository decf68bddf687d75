#pragma once

#include <QString>

class QWidget;

namespace quellor {

class WindowContext;

// The buttons of a message box and what it shows beside its text.
enum class MessageBoxType {
    Ok,       // an information with OK
    Warning,  // a problem the user must know of, with OK
    YesNo,    // a question; Yes is the default
    OkCancel, // a question; OK is the default
};

// Shows a message box over `parent` (none: over no window) and waits until the user answers,
// through the context's modal runner. Returns IDOK, IDCANCEL, IDYES or IDNO; closing the box
// counts as its last button (Cancel, No, or OK where there is only OK).
int ShowMessageBox(WindowContext& context, QWidget* parent, const QString& text,
                   const QString& caption, MessageBoxType type);

} // namespace quellor
