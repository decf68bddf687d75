/*
 * Compile-time integer ids for the alarm editor, in two groups: control ids and localized text
 * ids. Code that attaches a control or loads a string names it through these constants instead of
 * a bare number.
 */
#pragma once

// The resource ids of the alarm editor: its templates, controls and texts.

namespace quellor::editalarm {

// Controls.
inline constexpr int kTitle = 1005;
inline constexpr int kMessage = 1006;
inline constexpr int kTime = 1007;
inline constexpr int kSnooze = 1010;
inline constexpr int kSnoozeUpDown = 1012;
inline constexpr int kQuiz = 1045;
inline constexpr int kQuizUpDown = 1046;
// Indexed Monday first, 0 to 6. The values skip numbers, so a day's control id must come from this
// array and never from adding the day's index to the first entry.
inline constexpr int kWeekDays[7] = {1030, 1032, 1037, 1038, 1039, 1040, 1042}; // Mo to So
inline constexpr int kPlaylist = 1013;
inline constexpr int kAdd = 1014;
inline constexpr int kRemove = 1015;
inline constexpr int kUp = 1017;
inline constexpr int kDown = 1018;
inline constexpr int kRandom = 1016;
inline constexpr int kForceVolume = 1019;
inline constexpr int kVolume = 1029;
inline constexpr int kVibrate = 1011;
inline constexpr int kModeLabel = 1021;
inline constexpr int kMessageLabel = 1026;
inline constexpr int kSnoozeLabel = 1023;
inline constexpr int kTitleLabel = 1025;

// Texts.
inline constexpr int kStrMediaPlayerFailed = 134;
inline constexpr int kStrConflict = 136;
inline constexpr int kStrTime = 138;
inline constexpr int kStrRemainingTime = 145;
inline constexpr int kStrTitle = 155;
inline constexpr int kStrMessage = 156;
inline constexpr int kStrSnooze = 157;
inline constexpr int kStrAdd = 158;
inline constexpr int kStrRemove = 159;
inline constexpr int kStrRandom = 160;
inline constexpr int kStrVibrate = 161;
inline constexpr int kStrOk = 162;
inline constexpr int kStrCancel = 163;
inline constexpr int kStrForceVolume = 168;
// Day k's text id is kStrMonday + k, so Thursday, k = 3, is 184.
inline constexpr int kStrMonday = 181; // to 187, Sunday
inline constexpr int kStrNoFiles = 195;

} // namespace quellor::editalarm
