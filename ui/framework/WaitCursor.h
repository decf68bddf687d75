#pragma once

#include <QApplication>

namespace quellor {

// Shows the busy cursor over the whole program for as long as it lives, for work that keeps the
// window from answering for a moment (reading a large folder).
class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

} // namespace quellor
