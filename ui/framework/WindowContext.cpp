#include "ui/framework/WindowContext.h"

#include "ui/framework/Dialog.h"

#include <QPointer>

#include <algorithm>

namespace quellor {

WindowContext::WindowContext(CQuellorApp& app, ITimerDriver& timers, IModalRunner& modal,
                             const ResourceSet& resources)
    : m_app(app), m_timers(timers), m_modal(modal), m_resources(resources)
{
    m_screenListener = screen().addListener([this] { screenChanged(); });
}

WindowContext::~WindowContext()
{
    screen().removeListener(m_screenListener);
}

void WindowContext::registerWindow(CDialog* window)
{
    if (std::find(m_windows.begin(), m_windows.end(), window) == m_windows.end())
        m_windows.push_back(window);
}

void WindowContext::unregisterWindow(CDialog* window)
{
    std::erase(m_windows, window);
}

void WindowContext::screenChanged()
{
    // A window's size handler may open or close other windows; each window still open gets
    // the message once, in the order they were made.
    std::vector<QPointer<CDialog>> windows(m_windows.begin(), m_windows.end());
    for (const QPointer<CDialog>& window : windows) {
        if (window &&
            std::find(m_windows.begin(), m_windows.end(), window.data()) != m_windows.end())
            window->OnScreenChanged();
    }
}

} // namespace quellor
