/*
 * Keeps the notification table either in memory or in a shared file, one line per entry:
 * space-separated numbers, then the tab-separated, percent-encoded application and arguments. Read
 * calls go through refresh, which reads the file again only when its stamp (inode, size,
 * modification time) differs from the version this process last read or wrote. clear, set and
 * takeDue each open a NotificationBatch around their change. beginBatch locks a ".lock" file and
 * refreshes, and the outermost endBatch writes a temporary file and renames it over the table.
 * Handles are kept in ascending order, so lookups use a binary search and a new handle is the
 * highest plus one.
 */
#include "platform/sim/SimNotifications.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <fstream>
#include <limits>
#include <sstream>
#include <string_view>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quellor {

namespace {

// Texts are written with tab, newline, carriage return and percent encoded, one entry a line.
std::string Encode(const std::string& text)
{
    std::string out;
    for (char c : text) {
        // Tab separates fields and newline or carriage return separates entries, so these must not
        // appear raw. Percent is escaped too so that Decode is unambiguous. For example, "50%"
        // becomes "50%25" and "a\tb" becomes "a%09b".
        if (c == '%' || c == '\t' || c == '\n' || c == '\r') {
            char buf[4];
            // Writes three characters: a percent sign and two uppercase hex digits. The fourth
            // byte holds the terminating NUL.
            std::snprintf(buf, sizeof buf, "%%%02X", static_cast<unsigned char>(c));
            out += buf;
        } else {
            out += c;
        }
    }
    return out;
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    // Only uppercase hex is accepted, which matches what Encode writes, so "%0a" is copied
    // literally.
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

std::string Decode(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A sequence is decoded only when two hex digits follow the percent sign. A trailing "%2"
        // is kept as text. Any valid %XX is decoded, not only the four that Encode produces.
        if (text[i] == '%' && i + 2 < text.size() && HexDigit(text[i + 1]) >= 0 &&
            HexDigit(text[i + 2]) >= 0) {
            out += static_cast<char>(HexDigit(text[i + 1]) * 16 + HexDigit(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

void WriteTime(std::ostream& out, const SystemTime& t)
{
    out << t.year << ' ' << t.month << ' ' << t.dayOfWeek << ' ' << t.day << ' ' << t.hour << ' '
        << t.minute << ' ' << t.second << ' ' << t.milliseconds;
}

// Reads the next number of a line's fields, after the spaces before it. The table is read at
// every start that looks at it, so this is plain parsing rather than a stream per line.
template <typename T> bool ReadNumber(std::string_view& fields, T& value)
{
    std::size_t start = fields.find_first_not_of(' ');
    if (start == std::string_view::npos)
        return false;
    const char* first = fields.data() + start;
    const char* last = fields.data() + fields.size();
    const auto [end, error] = std::from_chars(first, last, value);
    // Rejects a number followed by anything other than a space or the end of the field, such as
    // "12x". from_chars also fails when the value does not fit T.
    if (error != std::errc() || (end != last && *end != ' '))
        return false;
    // Only the digits are consumed. The following space stays in place for the next call to skip.
    fields.remove_prefix(static_cast<std::size_t>(end - fields.data()));
    return true;
}

bool ReadTime(std::string_view& fields, SystemTime& t)
{
    // Reads the eight fields in the order WriteTime writes them. The && chain stops at the first
    // field that fails.
    return ReadNumber(fields, t.year) && ReadNumber(fields, t.month) &&
           ReadNumber(fields, t.dayOfWeek) && ReadNumber(fields, t.day) &&
           ReadNumber(fields, t.hour) && ReadNumber(fields, t.minute) &&
           ReadNumber(fields, t.second) && ReadNumber(fields, t.milliseconds);
}

// The instant a time notification is due: its start instant, or its local start time where
// the caller did not give the instant.
std::int64_t DueInstant(const NotificationTrigger& trigger)
{
    // A non-zero startInstant wins. Otherwise the local start fields are converted with mktime,
    // where tm_isdst -1 lets the C library decide on daylight saving. dayOfWeek and milliseconds
    // are not used.
    if (trigger.startInstant != 0)
        return trigger.startInstant;
    std::tm tm{};
    tm.tm_year = trigger.start.year - 1900;
    tm.tm_mon = trigger.start.month - 1;
    tm.tm_mday = trigger.start.day;
    tm.tm_hour = trigger.start.hour;
    tm.tm_min = trigger.start.minute;
    tm.tm_sec = trigger.start.second;
    tm.tm_isdst = -1;
    return static_cast<std::int64_t>(std::mktime(&tm));
}

bool ByHandle(const NotificationInfo& a, const NotificationInfo& b)
{
    return a.handle < b.handle;
}

} // namespace

// The default constructor leaves m_file empty, which means the table lives only in memory.
// refresh, beginBatch and endBatch then skip all file work.
SimNotifications::SimNotifications(const std::string& folder) : m_file(folder + "/notifications") {}

SimNotifications::~SimNotifications()
{
    // Closing the descriptor releases the flock if the object is destroyed while a batch is open.
    if (m_lockFd >= 0)
        ::close(m_lockFd);
}

std::string SimNotifications::serialise(const std::vector<NotificationInfo>& table)
{
    std::ostringstream out;
    for (const NotificationInfo& n : table) {
        // Each line holds 20 numbers (handle, type, event, startInstant, eight start fields, eight
        // end fields), then a tab, the application, a tab and the arguments.
        out << n.handle << ' ' << static_cast<std::uint32_t>(n.trigger.type) << ' '
            << n.trigger.event << ' ' << n.trigger.startInstant << ' ';
        WriteTime(out, n.trigger.start);
        out << ' ';
        WriteTime(out, n.trigger.end);
        out << '\t' << Encode(n.trigger.application) << '\t' << Encode(n.trigger.arguments) << '\n';
    }
    return out.str();
}

std::vector<NotificationInfo> SimNotifications::parse(const std::string& text)
{
    std::vector<NotificationInfo> table;
    std::string_view rest = text;
    while (!rest.empty()) {
        const std::size_t newline = rest.find('\n');
        const std::string_view line = rest.substr(0, newline);
        // A last line without a newline is still processed. After a final newline, rest is empty
        // and the loop ends without producing an extra empty line.
        rest.remove_prefix(newline == std::string_view::npos ? rest.size() : newline + 1);
        const auto tab1 = line.find('\t');
        const auto tab2 = tab1 == std::string_view::npos ? tab1 : line.find('\t', tab1 + 1);
        // A line without two tabs, such as a partly written one, is skipped.
        if (tab2 == std::string_view::npos)
            continue; // a damaged line is dropped, not the whole table
        std::string_view fields = line.substr(0, tab1);
        NotificationInfo n;
        std::uint32_t type = 0;
        // The entry is skipped if any of its 20 numbers is missing or malformed. Numbers after the
        // end time are ignored.
        if (!ReadNumber(fields, n.handle) || !ReadNumber(fields, type) ||
            !ReadNumber(fields, n.trigger.event) || !ReadNumber(fields, n.trigger.startInstant) ||
            !ReadTime(fields, n.trigger.start) || !ReadTime(fields, n.trigger.end))
            continue;
        n.trigger.type = static_cast<NotificationTrigger::Type>(type);
        n.trigger.application = Decode(line.substr(tab1 + 1, tab2 - tab1 - 1));
        n.trigger.arguments = Decode(line.substr(tab2 + 1));
        table.push_back(std::move(n));
    }
    // Sorting restores handle order even when the file's lines are out of order, which find's
    // lower_bound and set's "highest plus one" both depend on. The stable sort keeps duplicate
    // handles in file order, so find returns the first one.
    std::stable_sort(table.begin(), table.end(), ByHandle);
    return table;
}

bool SimNotifications::FileStamp::operator==(const FileStamp& other) const
{
    return exists == other.exists && inode == other.inode && size == other.size &&
           seconds == other.seconds && nanoseconds == other.nanoseconds;
}

SimNotifications::FileStamp SimNotifications::stamp() const
{
    struct stat st {};
    if (::stat(m_file.c_str(), &st) != 0)
        return {};
    // A failed stat, including a missing file, gives the default stamp with exists false. Two
    // checks of a missing file therefore compare equal and cause no reread.
    return {true, static_cast<std::uint64_t>(st.st_ino), static_cast<std::int64_t>(st.st_size),
            static_cast<std::int64_t>(st.st_mtim.tv_sec), static_cast<long>(st.st_mtim.tv_nsec)};
}

void SimNotifications::refresh()
{
    // In a batch nobody else can replace the file once it has been checked.
    if (m_file.empty() || m_current)
        return;
    // Every write replaces the file, so its stamp changes whenever its content may have.
    if (m_loaded && stamp() == m_fileStamp)
        return;
    // Both values are cleared before opening, so a missing or unreadable file loads as an empty
    // table that still counts as loaded.
    m_fileText.clear();
    m_fileStamp = {};
    const int fd = ::open(m_file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        // The stamp of the file that is read, not of whatever may have replaced it meanwhile.
        struct stat st {};
        if (::fstat(fd, &st) == 0)
            m_fileStamp = {true, static_cast<std::uint64_t>(st.st_ino),
                           static_cast<std::int64_t>(st.st_size),
                           static_cast<std::int64_t>(st.st_mtim.tv_sec),
                           static_cast<long>(st.st_mtim.tv_nsec)};
        // The file is read in 64 KiB chunks. A read error returns -1 and ends the loop with
        // whatever text was read so far.
        char chunk[65536];
        ssize_t n;
        while ((n = ::read(fd, chunk, sizeof chunk)) > 0)
            m_fileText.append(chunk, static_cast<std::size_t>(n));
        ::close(fd);
    }
    // The table is parsed from the same text that is kept, so write() can compare its serialised
    // form against the file.
    m_table = parse(m_fileText);
    m_loaded = true;
}

void SimNotifications::write()
{
    std::string text = serialise(m_table);
    // When the text is unchanged, nothing is renamed and the stamp stays the same, so other
    // processes are spared a reread.
    if (m_loaded && text == m_fileText)
        return;
    // Writing a temporary file and renaming it over the table means readers see the old file or
    // the new one whole, never a partial one.
    const std::string temp = m_file + ".new";
    bool written = false;
    {
        std::ofstream out(temp, std::ios::trunc);
        out << text;
        out.close();
        // The stream state after close also reflects errors during the final flush.
        written = static_cast<bool>(out);
    }
    if (written && std::rename(temp.c_str(), m_file.c_str()) == 0) {
        m_fileText = std::move(text);
        m_fileStamp = stamp();
        m_loaded = true;
    } else {
        // The change is lost; the next call reads what the file holds.
        std::remove(temp.c_str());
        // With m_loaded false, the next info() or refresh reads the file again instead of trusting
        // the table in memory.
        m_loaded = false;
    }
}

void SimNotifications::beginBatch()
{
    // Nested calls only increase the depth. The lock, the refresh and the reset of m_changed
    // happen only for the outermost batch.
    if (m_batchDepth++ > 0)
        return;
    // m_changed is reset even for a table in memory, where endBatch never writes.
    m_changed = false;
    if (m_file.empty())
        return;
    // If the lock file cannot be opened, the batch goes on without the lock. Otherwise flock
    // blocks until any other process's batch has released it.
    m_lockFd = ::open((m_file + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (m_lockFd >= 0)
        ::flock(m_lockFd, LOCK_EX);
    // refresh must run before m_current is set, because refresh returns early while m_current is
    // true.
    refresh();
    m_current = true;
}

void SimNotifications::endBatch()
{
    // An endBatch at depth 0 is ignored, so unmatched calls cannot drive the depth negative.
    if (m_batchDepth == 0 || --m_batchDepth > 0)
        return;
    if (m_file.empty())
        return;
    // Clearing m_current lets later reads check the file again. The write happens while the lock
    // is still held, so other batches see the change before or after, not during.
    m_current = false;
    if (m_changed)
        write();
    if (m_lockFd >= 0) {
        ::close(m_lockFd);
        m_lockFd = -1;
    }
}

std::vector<NotificationInfo>::iterator SimNotifications::find(NotificationHandle handle)
{
    NotificationInfo key;
    key.handle = handle;
    // lower_bound needs m_table to be sorted by handle. It returns the first entry with an equal
    // handle, or end when the handle is absent.
    auto it = std::lower_bound(m_table.begin(), m_table.end(), key, ByHandle);
    return it != m_table.end() && it->handle == handle ? it : m_table.end();
}

std::vector<NotificationHandle> SimNotifications::handles()
{
    refresh();
    std::vector<NotificationHandle> out;
    out.reserve(m_table.size());
    for (const auto& n : m_table)
        out.push_back(n.handle);
    return out;
}

std::optional<NotificationInfo> SimNotifications::info(NotificationHandle handle)
{
    // Handles hold until the next handles(): the table as it was read then answers.
    if (!m_loaded)
        refresh();
    auto it = find(handle);
    if (it == m_table.end())
        return std::nullopt;
    return *it;
}

bool SimNotifications::clear(NotificationHandle handle)
{
    NotificationBatch batch(*this);
    auto it = find(handle);
    // An unknown handle returns false and leaves m_changed as it was, so the batch has nothing to
    // write.
    if (it == m_table.end())
        return false;
    m_table.erase(it);
    m_changed = true;
    return true;
}

std::optional<NotificationHandle> SimNotifications::set(const NotificationTrigger& trigger)
{
    if (!m_problem.empty())
        return std::nullopt;
    NotificationBatch batch(*this);
    // The new handle is the highest plus one: an empty table gives 1, and {3, 7} gives 8. After
    // clearing 8 from {3, 8}, the next handle is 4.
    const NotificationHandle last = m_table.empty() ? 0 : m_table.back().handle;
    if (last == std::numeric_limits<NotificationHandle>::max())
        return std::nullopt; // no number left after the highest
    // The new handle is above every existing one, so push_back keeps the table sorted.
    m_table.push_back({last + 1, trigger});
    m_changed = true;
    return last + 1;
}

std::vector<NotificationInfo> SimNotifications::all()
{
    refresh();
    return m_table;
}

std::vector<NotificationInfo> SimNotifications::takeDue(std::int64_t now)
{
    NotificationBatch batch(*this);
    // stable_partition moves the due time notifications to the end without changing the order of
    // either group, so the entries that stay are still sorted by handle.
    auto it = std::stable_partition(m_table.begin(), m_table.end(), [&](const NotificationInfo& n) {
        return !(n.trigger.type == NotificationTrigger::Type::Time && DueInstant(n.trigger) <= now);
    });
    std::vector<NotificationInfo> due(it, m_table.end());
    m_table.erase(it, m_table.end());
    // The OR keeps a change made earlier in an enclosing batch from being lost.
    m_changed = m_changed || !due.empty();
    return due;
}

} // namespace quellor
