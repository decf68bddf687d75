#pragma once

class QWidget;

namespace quellor {

class CDialog;
struct MessageBoxRequest;

// Runs a dialog's modal loop: the call returns when the dialog has ended, with its result.
// The program runs real loops (ExecModalRunner); tests script what happens inside each run
// (ScriptedModalRunner) and never wait.
class IModalRunner {
public:
    virtual ~IModalRunner() = default;
    virtual int run(CDialog& dialog) = 0;
    // Runs a message box over `owner` (MessageBox.h) and returns the button's command.
    virtual int messageBox(QWidget* owner, const MessageBoxRequest& request) = 0;
};

// Qt's modal event loop.
class ExecModalRunner final : public IModalRunner {
public:
    int run(CDialog& dialog) override;
    int messageBox(QWidget* owner, const MessageBoxRequest& request) override;
};

} // namespace quellor
