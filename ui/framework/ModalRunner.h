#pragma once

#include "ui/framework/MessageBox.h"

namespace quellor {

class CDialog;

// Runs a dialog's modal loop, or a message box's: the call returns when it has ended, with its
// result. The program runs real loops (ExecModalRunner); tests script what happens inside each
// run (ScriptedModalRunner) and never wait.
class IModalRunner {
public:
    virtual ~IModalRunner() = default;
    virtual int run(CDialog& dialog) = 0;
    // Shows the message box and returns the id of the chosen button (MessageBox.h).
    virtual int runMessageBox(const MessageBoxRequest& request) = 0;
};

// Qt's modal event loop.
class ExecModalRunner final : public IModalRunner {
public:
    int run(CDialog& dialog) override;
    int runMessageBox(const MessageBoxRequest& request) override;
};

} // namespace quellor
