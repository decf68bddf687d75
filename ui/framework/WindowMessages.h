#pragma once

// The vocabulary of the window services: the standard command ids, the notifications a control
// sends its dialog, and the other messages a window can handle in its message map.

namespace quellor {

// Commands of the OK and cancel buttons (and of the Enter and Escape keys).
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
// Answers of a message box's question.
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;

// What a control tells its dialog. A button's click is the plain command of its id.
enum class Notification {
    Clicked,        // a button was clicked, a static with the notify style was tapped
    Change,         // an edit's text changed (also when the program set it)
    KillFocus,      // an edit lost the keyboard focus
    SelChange,      // a list box's or combo box's selection changed through the user
    DblClk,         // a list box item, list view item or tree item was double-clicked
    ItemChanged,    // a list view item changed (its current state or its check box)
    TreeSelChanged, // a tree view's current item changed
    ItemExpanding,  // a tree item is about to open
    HeaderClick,    // a list view's column header was clicked
};

// Messages that are not commands or notifications.
enum class Message {
    Size,             // the window's size changed, or the screen turned or changed its work area
    Close,            // the user asked to close the window; by default it ends with IDCANCEL
    Activate,         // the window became the active one
    ShowWindow,       // the window was shown
    WindowPosChanged, // the window moved or changed its size
};

// The kind of window a colour request is about.
enum class CtlColorKind {
    Dialog,
    Static,
    Button,
    Edit,
    ListBox,
    ScrollBar,
};

} // namespace quellor
