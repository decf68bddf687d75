#pragma once

// The resource ids of the sound file picker: its template, controls, pictures, commands and
// texts.

namespace quellor::fileopen {

inline constexpr int kTemplate = 205;

// Controls.
inline constexpr int kTree = 1067;
inline constexpr int kFiles = 1068;
inline constexpr int kFilter = 1071;

// Pictures: the header's sort arrows (none, up, down) and the toolbar.
inline constexpr int kHeaderArrows = 200;
inline constexpr int kToolbar = 203;

// Toolbar commands.
inline constexpr int kCmdOk = 32773;
inline constexpr int kCmdCancel = 32774;
inline constexpr int kCmdSplitView = 32775;
inline constexpr int kCmdFoldersOnly = 32776;
inline constexpr int kCmdFilesOnly = 59410;

// Texts.
inline constexpr int kStrName = 189;
inline constexpr int kStrSize = 190;
inline constexpr int kStrDate = 191;
inline constexpr int kStrFileOpen = 192;
inline constexpr int kStrOk = 162;
inline constexpr int kStrCancel = 163;
inline constexpr int kStrNameNotText = 250;
inline constexpr int kStrFileGone = 251;

} // namespace quellor::fileopen
