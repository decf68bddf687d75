/*
 * Holds the simulated screen's size and work area, and calls the registered listeners after each
 * setSize or setWorkArea. Listeners are kept in a map by integer id, so they are called in id
 * order.
 */
#include "platform/sim/SimScreen.h"

#include <fstream>
#include <sstream>

namespace quellor {

SimScreen::SimScreen(int width, int height)
    : m_width(width), m_height(height), m_workArea{0, 0, width, height}
{}

SimScreen SimScreen::inFolder(const std::string& folder)
{
    SimScreen screen;
    std::ifstream in(folder + "/screen");
    std::string text;
    int width = 0, height = 0;
    // Any failure (no file, empty file or bad text) keeps the default 240 x 320. setSize notifies
    // here, but the new screen has no listeners yet.
    if (in && std::getline(in, text) && parse(text, width, height))
        screen.setSize(width, height);
    return screen;
}

bool SimScreen::parse(const std::string& text, int& width, int& height)
{
    std::istringstream in(text);
    char x = 0;
    int w = 0, h = 0;
    // Each >> skips spaces, so "320 x 240" is accepted as well. "-5x3" fails the positive check,
    // and "0X0" fails it too.
    if (!(in >> w >> x >> h) || (x != 'x' && x != 'X') || w <= 0 || h <= 0)
        return false;
    std::string rest;
    // Anything left after the height, such as "320x240abc" or "320x240 1", makes the text invalid.
    if (in >> rest)
        return false;
    width = w;
    height = h;
    return true;
}

int SimScreen::addListener(Listener listener)
{
    // Ids start at 1, only increase and are never reused, so an old id cannot remove a newer
    // listener.
    int id = m_nextId++;
    m_listeners.emplace(id, std::move(listener));
    return id;
}

void SimScreen::removeListener(int id)
{
    m_listeners.erase(id);
}

void SimScreen::setSize(int width, int height)
{
    m_width = width;
    m_height = height;
    // Resizing resets the work area to the whole screen, dropping any area set before.
    m_workArea = {0, 0, width, height};
    notify();
}

void SimScreen::setWorkArea(Rect area)
{
    m_workArea = area;
    notify();
}

void SimScreen::notify()
{
    // A listener may add or remove listeners; call a copy.
    auto listeners = m_listeners;
    for (auto& [id, listener] : listeners) {
        // A listener removed by an earlier one in the same round is skipped. One added during the
        // round is first called on the next change.
        if (m_listeners.count(id))
            listener();
    }
}

} // namespace quellor
