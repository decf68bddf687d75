#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quellor {

// The file-type filters of the sound file picker, given as one text of pairs separated by
// vertical bars: a description, then its comma-separated pattern list.
//
//     "MP3 Files (*.mp3)|*.mp3|All Files (*.*)|*.*"
//
// Empty tokens are skipped and every token is trimmed. A description that no token follows gets
// an empty pattern list, under which nothing is listed.
struct FileFilters {
    std::vector<std::string> names;    // the descriptions, in order; the combo box's entries
    std::vector<std::string> patterns; // the pattern list of each description

    std::size_t size() const { return names.size(); }
};

FileFilters ParseFileFilters(std::string_view text);

// The patterns of one pattern list, split at "," and trimmed, in order. Empty ones are dropped.
std::vector<std::string> SplitPatterns(std::string_view patternList);

// Whether a file name matches a pattern of "*" (any run of characters) and "?" (one character),
// ignoring the case of ASCII letters as the handheld's file search did: WAKE.MP3 matches *.mp3.
// As there, "*.*" matches every name, with or without a dot.
bool MatchesPattern(std::string_view name, std::string_view pattern);

// The filter text that the alarm editor hands to the picker. The first filter lists every sound
// the player plays.
inline constexpr std::string_view kSoundFileFilters =
    "MP3, WAV, WinMedia, Midi, Ogg, FLAC, AAC Files (*.mp3, *.wav, *.wma, *.wmv, *.mid, *.ogg, "
    "*.oga, *.opus, *.flac, *.m4a)|*.mp3,*.wav, *.wma, *.wmv, *.mid, *.ogg, *.oga, *.opus, "
    "*.flac, *.m4a|MP3 Files (*.mp3)|*.mp3|Windows Media Files (*.wmv, *.wma)|*.wmv, *.wma|Midi "
    "Files (*.mid)|*.mid|Wave Files (*.wav)|*.wav|All Files (*.*)|*.*";

} // namespace quellor
