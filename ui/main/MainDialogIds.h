#pragma once

// The resource ids of the main window: its templates, controls, pictures and texts.

namespace quellor::main_dialog_ids {

// Templates by screen shape; the window is created from the portrait one.
inline constexpr int IDD_MAIN_PORTRAIT = 102;
inline constexpr int IDD_MAIN_LANDSCAPE = 103;
inline constexpr int IDD_MAIN_SQUARE = 209;

inline constexpr int IDC_ADD = 1000;
inline constexpr int IDC_ALARM_LIST = 1001;
inline constexpr int IDC_EDIT = 1002;
inline constexpr int IDC_ACTIVATE = 1003;
inline constexpr int IDC_REMOVE = 1004;
inline constexpr int IDC_TEST = 1005;
inline constexpr int IDC_OPTIONS = 1008;
inline constexpr int IDC_NEXT_ALARM = 1020;
inline constexpr int IDC_CLOCK = 1021;

inline constexpr int IDI_PROGRAM = 128;
inline constexpr int IDB_LAMP_INACTIVE = 154; // red
inline constexpr int IDB_LAMP_ACTIVE = 155;   // green

inline constexpr int IDS_DEACTIVATE = 140;
inline constexpr int IDS_ACTIVATE = 141;
inline constexpr int IDS_ADD = 158;
inline constexpr int IDS_REMOVE = 159;
inline constexpr int IDS_EDIT = 164;
inline constexpr int IDS_OPTIONS = 165;
inline constexpr int IDS_MONDAY_SHORT = 181; // to 187, Sunday
inline constexpr int IDS_NEXT_ALARM = 193;
inline constexpr int IDS_NO_ACTIVE_ALARM = 194;
inline constexpr int IDS_TEST = 197;

// The main window's one timer: the clock and the next-alarm label.
inline constexpr int kClockTimer = 1;

} // namespace quellor::main_dialog_ids
