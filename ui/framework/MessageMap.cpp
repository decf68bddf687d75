/*
 * Stores a window's handlers. Commands, notifications and messages live in maps keyed by id, by id
 * and code, or by message; every other kind has one slot. Each binder returns the map so calls
 * chain, and each lookup returns a pointer into a map, or null when nothing is bound.
 */
#include "ui/framework/MessageMap.h"

namespace quellor {

MessageMap& MessageMap::onCommand(int id, Handler handler)
{
    // Assigning rather than inserting lets a later binding of the same id replace an earlier one.
    m_commands[id] = std::move(handler);
    return *this;
}

MessageMap& MessageMap::onNotify(int id, Notification code, Handler handler)
{
    // A button's click is its command: both bindings mean the same message.
    if (code == Notification::Clicked)
        return onCommand(id, std::move(handler));
    m_notifications[{id, code}] = std::move(handler);
    return *this;
}

MessageMap& MessageMap::onMessage(Message message, Handler handler)
{
    m_messages[message] = std::move(handler);
    return *this;
}

MessageMap& MessageMap::onTimer(TimerHandler handler)
{
    m_timer = std::move(handler);
    return *this;
}

MessageMap& MessageMap::onUser(UserHandler handler)
{
    m_user = std::move(handler);
    return *this;
}

MessageMap& MessageMap::onLButtonDown(PointHandler handler)
{
    m_lButtonDown = std::move(handler);
    return *this;
}

MessageMap& MessageMap::onLButtonUp(PointHandler handler)
{
    m_lButtonUp = std::move(handler);
    return *this;
}

MessageMap& MessageMap::onMouseMove(PointHandler handler)
{
    m_mouseMove = std::move(handler);
    return *this;
}

MessageMap& MessageMap::onHScroll(ScrollHandler handler)
{
    m_hScroll = std::move(handler);
    return *this;
}

MessageMap& MessageMap::onHScroll(std::function<void(QWidget* control)> handler)
{
    // An empty callable clears the scroll binding instead of being wrapped, so hScroll() still
    // tests false and reads as unbound.
    if (!handler)
        return onHScroll(ScrollHandler());
    // The position is accepted and ignored, so both handler shapes share the single scroll slot.
    return onHScroll(
        ScrollHandler([handler = std::move(handler)](QWidget* control, int) { handler(control); }));
}

MessageMap& MessageMap::onKeyDown(KeyHandler handler)
{
    m_keyDown = std::move(handler);
    return *this;
}

MessageMap& MessageMap::onPaint(PaintHandler handler)
{
    m_paint = std::move(handler);
    return *this;
}

MessageMap& MessageMap::onCtlColor(CtlColorHandler handler)
{
    m_ctlColor = std::move(handler);
    return *this;
}

const MessageMap::Handler* MessageMap::command(int id) const
{
    auto it = m_commands.find(id);
    return it == m_commands.end() ? nullptr : &it->second;
}

const MessageMap::Handler* MessageMap::notification(int id, Notification code) const
{
    // Mirrors onNotify: a Clicked binding was stored among the commands, so it is looked up there.
    if (code == Notification::Clicked)
        return command(id);
    auto it = m_notifications.find({id, code});
    return it == m_notifications.end() ? nullptr : &it->second;
}

const MessageMap::Handler* MessageMap::message(Message message) const
{
    auto it = m_messages.find(message);
    return it == m_messages.end() ? nullptr : &it->second;
}

} // namespace quellor
