#pragma once

#include <functional>

namespace quellor {

// The screen the program's windows live on: its size in pixels and the part of it that windows
// may cover. Rotating the device swaps width and height; every change is announced to the
// listeners, which hand it on to the open windows as their size message.
class IScreen {
public:
    struct Rect {
        int x = 0, y = 0, width = 0, height = 0;
        bool operator==(const Rect&) const = default;
    };
    using Listener = std::function<void()>;

    virtual ~IScreen() = default;

    virtual int width() const = 0;
    virtual int height() const = 0;
    // The screen without its panels; the whole screen where there are none.
    virtual Rect workArea() const = 0;

    // The listener is called after every change of the size or the work area. Returns a number
    // for removeListener.
    virtual int addListener(Listener listener) = 0;
    virtual void removeListener(int id) = 0;
};

} // namespace quellor
