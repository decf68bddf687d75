#pragma once

#include "ui/framework/CtlColor.h"
#include "ui/framework/WindowMessages.h"

#include <QPoint>

#include <cstdint>
#include <functional>
#include <map>
#include <type_traits>
#include <utility>

class QBrush;
class QPainter;
class QWidget;

namespace quellor {

// Binds a window's messages, commands and control notifications to its handlers, in one place
// per window (its DeclareMessageMap). Each binding takes either a callable or the window and
// one of its member functions:
//
//     map.onMessage(Message::Size, this, &CMainDialog::OnSize)
//        .onCommand(1000, this, &CMainDialog::OnAdd)
//        .onNotify(1001, Notification::DblClk, this, &CMainDialog::OnListDoubleClick)
//        .onTimer(this, &CMainDialog::OnTimer);
//
// A later binding of the same message replaces an earlier one, so a derived window that first
// lets its base declare its map can override single entries. What a map does not bind gets the
// framework's default handling.
class MessageMap {
public:
    using Handler = std::function<void()>;
    using TimerHandler = std::function<void(int id)>;
    using UserHandler = std::function<void(std::intptr_t wParam, std::intptr_t lParam)>;
    using PointHandler = std::function<void(QPoint)>;
    // A trackbar's scroll message: the control and its new position.
    using ScrollHandler = std::function<void(QWidget* control, int position)>;
    using KeyHandler = std::function<bool(int key)>; // true when the key was used up
    using PaintHandler = std::function<void(QPainter&)>;
    using CtlColorHandler = std::function<const QBrush*(CtlColor&)>; // null: default colours

    MessageMap& onCommand(int id, Handler handler);
    MessageMap& onNotify(int id, Notification code, Handler handler);
    MessageMap& onMessage(Message message, Handler handler);
    MessageMap& onTimer(TimerHandler handler);
    MessageMap& onUser(UserHandler handler);
    MessageMap& onLButtonDown(PointHandler handler);
    MessageMap& onLButtonUp(PointHandler handler);
    MessageMap& onMouseMove(PointHandler handler);
    MessageMap& onHScroll(ScrollHandler handler);
    // A handler that does not need the position.
    MessageMap& onHScroll(std::function<void(QWidget* control)> handler);
    MessageMap& onKeyDown(KeyHandler handler);
    MessageMap& onPaint(PaintHandler handler);
    MessageMap& onCtlColor(CtlColorHandler handler);

    template <class W, class Fn> MessageMap& onCommand(int id, W* self, Fn fn)
    {
        return onCommand(id, Handler(Bind(self, fn)));
    }
    template <class W, class Fn> MessageMap& onNotify(int id, Notification code, W* self, Fn fn)
    {
        return onNotify(id, code, Handler(Bind(self, fn)));
    }
    template <class W, class Fn> MessageMap& onMessage(Message message, W* self, Fn fn)
    {
        return onMessage(message, Handler(Bind(self, fn)));
    }
    template <class W, class Fn> MessageMap& onTimer(W* self, Fn fn)
    {
        return onTimer(TimerHandler(Bind(self, fn)));
    }
    template <class W, class Fn> MessageMap& onUser(W* self, Fn fn)
    {
        return onUser(UserHandler(Bind(self, fn)));
    }
    template <class W, class Fn> MessageMap& onLButtonDown(W* self, Fn fn)
    {
        return onLButtonDown(PointHandler(Bind(self, fn)));
    }
    template <class W, class Fn> MessageMap& onLButtonUp(W* self, Fn fn)
    {
        return onLButtonUp(PointHandler(Bind(self, fn)));
    }
    template <class W, class Fn> MessageMap& onMouseMove(W* self, Fn fn)
    {
        return onMouseMove(PointHandler(Bind(self, fn)));
    }
    template <class W, class Fn> MessageMap& onHScroll(W* self, Fn fn)
    {
        if constexpr (std::is_invocable_v<Fn, W*, QWidget*, int>)
            return onHScroll(ScrollHandler(Bind(self, fn)));
        else
            return onHScroll(std::function<void(QWidget*)>(Bind(self, fn)));
    }
    template <class W, class Fn> MessageMap& onKeyDown(W* self, Fn fn)
    {
        return onKeyDown(KeyHandler(Bind(self, fn)));
    }
    template <class W, class Fn> MessageMap& onPaint(W* self, Fn fn)
    {
        return onPaint(PaintHandler(Bind(self, fn)));
    }
    template <class W, class Fn> MessageMap& onCtlColor(W* self, Fn fn)
    {
        return onCtlColor(CtlColorHandler(Bind(self, fn)));
    }

    // Lookups for the window's dispatch; null when nothing is bound.
    const Handler* command(int id) const;
    const Handler* notification(int id, Notification code) const;
    const Handler* message(Message message) const;
    const TimerHandler& timer() const { return m_timer; }
    const UserHandler& user() const { return m_user; }
    const PointHandler& lButtonDown() const { return m_lButtonDown; }
    const PointHandler& lButtonUp() const { return m_lButtonUp; }
    const PointHandler& mouseMove() const { return m_mouseMove; }
    const ScrollHandler& hScroll() const { return m_hScroll; }
    const KeyHandler& keyDown() const { return m_keyDown; }
    const PaintHandler& paint() const { return m_paint; }
    const CtlColorHandler& ctlColor() const { return m_ctlColor; }

private:
    template <class W, class Fn> static auto Bind(W* self, Fn fn)
    {
        return [self, fn](auto&&... args) {
            return (self->*fn)(std::forward<decltype(args)>(args)...);
        };
    }

    std::map<int, Handler> m_commands;
    std::map<std::pair<int, Notification>, Handler> m_notifications;
    std::map<Message, Handler> m_messages;
    TimerHandler m_timer;
    UserHandler m_user;
    PointHandler m_lButtonDown, m_lButtonUp, m_mouseMove;
    ScrollHandler m_hScroll;
    KeyHandler m_keyDown;
    PaintHandler m_paint;
    CtlColorHandler m_ctlColor;
};

} // namespace quellor
