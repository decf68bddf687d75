#pragma once

namespace quellor {

class CDialog;
struct ShapeTemplates;

// Moves and sizes every control of an open window to the rectangles of another of its
// templates (the one for the screen's new shape), in one batch so that the window is repainted
// once. Buttons and statics get the template's fixed texts back, so the window sets its own
// labels again afterwards; icon and bitmap statics get the template's picture; list boxes
// scroll their selected entry into view at their new size.
//
// Returns true when every control was found and moved. A template that is missing or cannot
// be read changes nothing and gives false; so does a template with two or more items without an
// id (0xFFFF), which cannot be told apart, though the controls do move then.
bool RelayoutFromTemplate(CDialog& window, int templateId);

// The size handling of a principal window: when the screen's shape differs from the one the
// window last laid out for, the window remembers the new shape and lays itself out from the
// template for it. True when it did; the window then sets its labels, fonts and states again.
bool RelayoutForScreenShape(CDialog& window, const ShapeTemplates& templates);

} // namespace quellor
