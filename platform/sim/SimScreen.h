#pragma once

#include "platform/api/Screen.h"

#include <map>
#include <string>

namespace quellor {

// A screen of any size, 240 x 320 unless told otherwise. Rooted in a folder, it takes its size
// from the file "screen" there ("WIDTHxHEIGHT", for example 320x240) when the file exists.
class SimScreen final : public IScreen {
public:
    SimScreen(int width = 240, int height = 320);
    static SimScreen inFolder(const std::string& folder);

    int width() const override { return m_width; }
    int height() const override { return m_height; }
    Rect workArea() const override { return m_workArea; }
    int addListener(Listener listener) override;
    void removeListener(int id) override;

    // A new size; the work area becomes the whole screen. Listeners hear of it at once, even
    // when nothing changed, as a real screen reports every reconfiguration.
    void setSize(int width, int height);
    void setWorkArea(Rect area);

    // Reads "WIDTHxHEIGHT"; false when the text is not that or a side is not positive.
    static bool parse(const std::string& text, int& width, int& height);

private:
    void notify();

    int m_width;
    int m_height;
    Rect m_workArea;
    std::map<int, Listener> m_listeners;
    int m_nextId = 1;
};

} // namespace quellor
