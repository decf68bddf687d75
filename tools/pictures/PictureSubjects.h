#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace quellor {

class CDialog;
class WindowContext;

// One window to draw: how to make it, and what to put into it before it is drawn (sample
// alarms, the labels in the context's language) where the window does not do that itself yet.
struct PictureSubject {
    std::string name;
    std::function<std::unique_ptr<CDialog>(WindowContext&)> make;
    std::function<void(CDialog&, int languageOffset)> fill;
};

// Every window there is, in the order the pictures are drawn.
std::vector<PictureSubject> PictureSubjects();

} // namespace quellor
