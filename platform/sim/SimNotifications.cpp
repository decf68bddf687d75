#include "platform/sim/SimNotifications.h"

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <sstream>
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
        if (c == '%' || c == '\t' || c == '\n' || c == '\r') {
            char buf[4];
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
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

std::string Decode(const std::string& text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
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

bool ReadTime(std::istream& in, SystemTime& t)
{
    return static_cast<bool>(in >> t.year >> t.month >> t.dayOfWeek >> t.day >> t.hour >>
                             t.minute >> t.second >> t.milliseconds);
}

// Holds an exclusive lock on the table's lock file for as long as it lives.
class FileLock {
public:
    explicit FileLock(const std::string& path)
        : m_fd(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600))
    {
        if (m_fd >= 0)
            ::flock(m_fd, LOCK_EX);
    }
    ~FileLock()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

private:
    int m_fd;
};

} // namespace

SimNotifications::SimNotifications(const std::string& folder) : m_file(folder + "/notifications") {}

std::string SimNotifications::serialise(const std::vector<NotificationInfo>& table)
{
    std::ostringstream out;
    for (const NotificationInfo& n : table) {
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
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        const auto tab1 = line.find('\t');
        const auto tab2 = tab1 == std::string::npos ? tab1 : line.find('\t', tab1 + 1);
        if (tab2 == std::string::npos)
            continue; // a damaged line is dropped, not the whole table
        std::istringstream fields(line.substr(0, tab1));
        NotificationInfo n;
        std::uint32_t type = 0;
        if (!(fields >> n.handle >> type >> n.trigger.event >> n.trigger.startInstant) ||
            !ReadTime(fields, n.trigger.start) || !ReadTime(fields, n.trigger.end))
            continue;
        n.trigger.type = static_cast<NotificationTrigger::Type>(type);
        n.trigger.application = Decode(line.substr(tab1 + 1, tab2 - tab1 - 1));
        n.trigger.arguments = Decode(line.substr(tab2 + 1));
        table.push_back(std::move(n));
    }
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
    return {true, static_cast<std::uint64_t>(st.st_ino), static_cast<std::int64_t>(st.st_size),
            static_cast<std::int64_t>(st.st_mtim.tv_sec), static_cast<long>(st.st_mtim.tv_nsec)};
}

template <typename F> auto SimNotifications::withTable(F&& body)
{
    if (m_file.empty())
        return body(m_table);
    FileLock lock(m_file + ".lock");
    // The file is read again only when another process has replaced it since this one last
    // read or wrote it; every write replaces the file, so its stamp changes.
    const FileStamp current = stamp();
    if (!m_cacheValid || !(current == m_cacheStamp)) {
        std::ifstream in(m_file);
        std::stringstream text;
        text << in.rdbuf();
        m_table = parse(text.str());
        m_cacheText = serialise(m_table);
        m_cacheStamp = current;
        m_cacheValid = true;
    }
    std::vector<NotificationInfo> table = m_table;
    auto result = body(table);
    std::string after = serialise(table);
    if (after != m_cacheText) {
        const std::string temp = m_file + ".new";
        {
            std::ofstream out(temp, std::ios::trunc);
            out << after;
        }
        if (std::rename(temp.c_str(), m_file.c_str()) == 0) {
            m_table = std::move(table);
            m_cacheText = std::move(after);
            m_cacheStamp = stamp();
        } else {
            m_cacheValid = false;
        }
    }
    return result;
}

std::vector<NotificationHandle> SimNotifications::handles()
{
    return withTable([](std::vector<NotificationInfo>& table) {
        std::vector<NotificationHandle> out;
        for (const auto& n : table)
            out.push_back(n.handle);
        return out;
    });
}

std::optional<NotificationInfo> SimNotifications::info(NotificationHandle handle)
{
    return withTable([&](std::vector<NotificationInfo>& table) -> std::optional<NotificationInfo> {
        for (const auto& n : table)
            if (n.handle == handle)
                return n;
        return std::nullopt;
    });
}

bool SimNotifications::clear(NotificationHandle handle)
{
    return withTable([&](std::vector<NotificationInfo>& table) {
        auto it = std::find_if(table.begin(), table.end(),
                               [&](const NotificationInfo& n) { return n.handle == handle; });
        if (it == table.end())
            return false;
        table.erase(it);
        return true;
    });
}

std::optional<NotificationHandle> SimNotifications::set(const NotificationTrigger& trigger)
{
    if (!m_problem.empty())
        return std::nullopt;
    return withTable(
        [&](std::vector<NotificationInfo>& table) -> std::optional<NotificationHandle> {
            NotificationHandle next = 1;
            for (const auto& n : table)
                next = std::max(next, n.handle + 1);
            table.push_back({next, trigger});
            return next;
        });
}

std::vector<NotificationInfo> SimNotifications::all()
{
    return withTable([](std::vector<NotificationInfo>& table) { return table; });
}

std::vector<NotificationInfo> SimNotifications::takeDue(std::int64_t now)
{
    return withTable([&](std::vector<NotificationInfo>& table) {
        std::vector<NotificationInfo> due;
        auto it = std::stable_partition(table.begin(), table.end(), [&](const NotificationInfo& n) {
            return !(n.trigger.type == NotificationTrigger::Type::Time &&
                     n.trigger.startInstant <= now);
        });
        due.assign(it, table.end());
        table.erase(it, table.end());
        return due;
    });
}

} // namespace quellor
