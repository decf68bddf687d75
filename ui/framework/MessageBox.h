#pragma once

#include <QString>

class QWidget;

namespace quellor {

class CDialog;

// The platform's message box: a text, a caption, buttons and an icon, run modally over its owner
// through the owner's modal runner (so tests answer it from their script). Returns the command
// of the button pressed; closing the box answers as its last button does (IDOK for an OK box,
// IDNO for a Yes/No box).
inline constexpr unsigned MB_OK = 0x0;
inline constexpr unsigned MB_YESNO = 0x4;
inline constexpr unsigned MB_ICONERROR = 0x10;
inline constexpr unsigned MB_ICONQUESTION = 0x20;
inline constexpr unsigned MB_ICONWARNING = 0x30;
inline constexpr unsigned MB_ICONINFORMATION = 0x40;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;

struct MessageBoxRequest {
    QString text;
    QString caption;
    unsigned type = MB_OK;

    bool isYesNo() const { return (type & 0xF) == MB_YESNO; }
};

int MessageBox(CDialog& owner, const QString& text, const QString& caption, unsigned type);

// The message box on Qt's widgets, for the program's modal runner.
int ShowMessageBox(QWidget* owner, const MessageBoxRequest& request);

} // namespace quellor
