#pragma once

class QMessageBox;

namespace quellor {

class CDialog;

// Runs a dialog's modal loop, or a message box's: the call returns when the dialog has ended,
// with its result. The program runs real loops (ExecModalRunner); tests script what happens
// inside each run (ScriptedModalRunner) and never wait.
class IModalRunner {
public:
    virtual ~IModalRunner() = default;
    virtual int run(CDialog& dialog) = 0;
    // Returns the standard button that ended the box (QMessageBox::StandardButton).
    virtual int runMessageBox(QMessageBox& box) = 0;
};

// Qt's modal event loop.
class ExecModalRunner final : public IModalRunner {
public:
    int run(CDialog& dialog) override;
    int runMessageBox(QMessageBox& box) override;
};

} // namespace quellor
