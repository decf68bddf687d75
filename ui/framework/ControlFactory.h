#pragma once

#include "resources/format/DialogTemplate.h"

#include <QRect>

class QWidget;

namespace quellor {

class CDialog;

// Makes the widget for one template item as a child of the dialog, gives it the item's style
// (alignment, border, digits only, sorting, ...), text or picture, and connects its signals to
// the dialog's notifications. The caller places it.
QWidget* CreateControl(CDialog& dialog, const DialogItem& item);

// Where a control goes for a rectangle in pixels. A combo box's rectangle includes its open
// list; the closed box keeps its own height at the top of it.
QRect ControlGeometry(const QWidget* control, const QRect& pixels);

} // namespace quellor
