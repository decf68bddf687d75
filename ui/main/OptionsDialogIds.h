/*
 * Ids the options dialog uses, kept in their own namespace, where a control id may equal another
 * window's: IDC_LANGUAGE and the main window's IDC_TEST are both 1005.
 */
#pragma once

// The resource ids of the options dialog: its template, controls and texts.

namespace quellor::options_dialog_ids {

// The template the constructor passes to CDialog.
inline constexpr int IDD_OPTIONS = 135;

inline constexpr int IDC_LANGUAGE = 1005;
inline constexpr int IDC_COLOR = 1006;
inline constexpr int IDC_ABOUT = 1010;
inline constexpr int IDC_LANGUAGE_LABEL = 1027;
inline constexpr int IDC_COLOR_LABEL = 1028;
inline constexpr int IDC_FULL_PATH = 1030;
inline constexpr int IDC_END_SOUND = 1031;
// The colour component edits; OnComponentChange holds each at 255 or below.
inline constexpr int IDC_RED = 1034;
inline constexpr int IDC_GREEN = 1035;
inline constexpr int IDC_BLUE = 1036;
inline constexpr int IDC_DOUBLE_CLICK_LABEL = 1043;
inline constexpr int IDC_DOUBLE_CLICK = 1044;

// These share their values with the main window's activate, remove and edit strings, so both
// windows show the same words.
inline constexpr int IDS_ACTIVATE = 141;
inline constexpr int IDS_REMOVE = 159;
inline constexpr int IDS_OK = 162;
inline constexpr int IDS_CANCEL = 163;
inline constexpr int IDS_EDIT = 164;
inline constexpr int IDS_LANGUAGE = 166;
inline constexpr int IDS_COLOR = 170;
// Colour names, listed in kColourPresets after IDS_CUSTOM.
inline constexpr int IDS_BLUE = 171;
inline constexpr int IDS_RED = 172;
inline constexpr int IDS_GREEN = 173;
inline constexpr int IDS_PINK = 174;
inline constexpr int IDS_ORANGE = 175;
inline constexpr int IDS_WHITE = 176;
inline constexpr int IDS_GREY = 177;
inline constexpr int IDS_CUSTOM = 178;
inline constexpr int IDS_BLACK = 179;
inline constexpr int IDS_FULL_PATH = 180;
inline constexpr int IDS_DOUBLE_CLICK_ACTION = 188;
inline constexpr int IDS_END_SOUND = 198;

} // namespace quellor::options_dialog_ids
