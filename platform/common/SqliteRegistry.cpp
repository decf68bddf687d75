#include "platform/common/SqliteRegistry.h"

#include "base/Unicode.h"

#include <sqlite3.h>

#include <cerrno>
#include <chrono>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <system_error>
#include <unistd.h>

namespace quellor {

namespace {

// "QULR": marks a database as ours, so that a foreign file is never taken for a registry.
constexpr int kApplicationId = 0x51554C52;
constexpr int kSchemaVersion = 1;
constexpr int kBusyTimeoutMs = 15000;

std::int64_t hiveId(RegistryHive hive)
{
    return hive == RegistryHive::CurrentUser ? 1 : 2;
}

char foldAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Splits a hive-relative path. An empty path names the hive itself; an empty name between two
// separators, a name with a NUL, an over-long name or more names than the depth limit make the
// whole path malformed.
bool splitPath(std::string_view path, std::vector<std::string_view>& parts)
{
    parts.clear();
    if (path.empty())
        return true;
    std::size_t start = 0;
    while (true) {
        if (parts.size() == kMaxKeyDepth)
            return false;
        std::size_t end = path.find('\\', start);
        std::string_view part = path.substr(
            start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (part.empty() || part.size() > kMaxKeyNameLength * 4 ||
            part.find('\0') != std::string_view::npos || CodePointCount(part) > kMaxKeyNameLength)
            return false;
        parts.push_back(part);
        if (end == std::string_view::npos)
            return true;
        start = end + 1;
    }
}

// An exclusive lock on a folder for as long as it lives.
class FolderLock {
public:
    explicit FolderLock(const std::string& folder)
        : m_fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
    {
        if (m_fd >= 0)
            while (::flock(m_fd, LOCK_EX) != 0 && errno == EINTR) {
            }
    }
    ~FolderLock()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

private:
    int m_fd;
};

std::string timestampForFileName()
{
    std::time_t t = std::time(nullptr);
    char buf[32] = "unknown";
    if (std::tm* tm = std::localtime(&t))
        std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", tm);
    return buf;
}

} // namespace

bool SqliteRegistry::CaseLess::operator()(std::string_view a, std::string_view b) const
{
    std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        char x = foldAscii(a[i]), y = foldAscii(b[i]);
        if (x != y)
            return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
    }
    return a.size() < b.size();
}

SqliteRegistry::SqliteRegistry(const std::string& path)
{
    open(path);
}

SqliteRegistry::~SqliteRegistry()
{
    while (m_transactionDepth > 0)
        rollbackTransaction();
    close();
}

void SqliteRegistry::close()
{
    m_statements.clear();
    if (m_db)
        sqlite3_close_v2(m_db);
    m_db = nullptr;
}

bool SqliteRegistry::open(const std::string& path)
{
    std::string error;
    if (path.empty() || path == ":memory:") {
        if (openFile(":memory:", error))
            return true;
        m_problem = "The settings store could not be created in memory: " + error;
        return false;
    }

    std::error_code ec;
    std::filesystem::path parent = std::filesystem::path(path).parent_path();
    if (!parent.empty() && !std::filesystem::exists(parent, ec)) {
        std::filesystem::create_directories(parent, ec);
        std::filesystem::permissions(parent, std::filesystem::perms::owner_all, ec);
    }
    // SQLite takes an empty file for an empty database and sets it up without a word; but a
    // store that was there and held nothing has lost everything, and the user should hear so.
    // A store that another process is creating is an empty file too until its tables are
    // written, so opening and setting up are done under a lock on the folder, which every
    // process that opens a store here takes. Without the lock (a folder that cannot be read)
    // the store is still opened.
    const FolderLock setUpLock(parent.empty() ? std::string(".") : parent.string());
    const bool wasEmptyFile = std::filesystem::is_regular_file(path, ec) &&
                              std::filesystem::file_size(path, ec) == 0 && !ec;

    m_createdSchema = false;
    if (openFile(path, error)) {
        if (sqlite3_db_readonly(m_db, "main") == 1)
            m_problem = "The settings store " + path +
                        " is read-only: settings and alarms can be read, but no change can be "
                        "saved.";
        else if (wasEmptyFile && m_createdSchema)
            m_problem = "The settings store " + path +
                        " was an empty file. Quellor started with empty settings and no alarms.";
        return true;
    }
    close();

    // Only a file that SQLite itself calls damaged, or one that is not ours, is moved aside.
    // Anything else (no permission, full disk, a locked file) leaves the file alone.
    if (error.rfind("damaged:", 0) == 0) {
        moveAsideDamaged(path, error.substr(8));
        std::string second;
        if (openFile(path, second))
            return true;
        close();
        m_problem += " A new settings store could not be created either: " + second;
        return false;
    }
    m_problem = "The settings store " + path + " cannot be used: " + error +
                ". Settings and alarms cannot be read or saved.";
    return false;
}

bool SqliteRegistry::openFile(const std::string& path, std::string& error)
{
    int rc =
        sqlite3_open_v2(path.c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        error = m_db ? sqlite3_errmsg(m_db) : sqlite3_errstr(rc);
        if (rc == SQLITE_CORRUPT || rc == SQLITE_NOTADB)
            error = "damaged:" + error;
        return false;
    }
    sqlite3_extended_result_codes(m_db, 1);
    sqlite3_busy_timeout(m_db, kBusyTimeoutMs);
    return setUpSchema(error);
}

bool SqliteRegistry::setUpSchema(std::string& error)
{
    auto fail = [&](bool damaged) {
        int code = sqlite3_errcode(m_db) & 0xFF;
        error = sqlite3_errmsg(m_db);
        if (damaged || code == SQLITE_CORRUPT || code == SQLITE_NOTADB)
            error = "damaged:" + error;
        return false;
    };

    // Nothing is written before the file is known to be ours and whole, so that a damaged or
    // foreign file is kept exactly as it was found.
    const auto query = [this](const char* sql) { return SqliteStatement(m_db, sql).queryText(); };
    const std::optional<std::string> verdict = query("PRAGMA quick_check");
    if (!verdict)
        return fail(false);
    if (*verdict != "ok") {
        error = "damaged:the integrity check failed (" + *verdict + ")";
        return false;
    }
    const auto number = [this](const char* sql) {
        return SqliteStatement(m_db, sql).queryNumber();
    };
    const std::optional<std::int64_t> appId = number("PRAGMA application_id");
    if (!appId)
        return fail(false);
    const std::optional<std::int64_t> tables = number("SELECT count(*) FROM sqlite_schema");
    if (!tables)
        return fail(false);
    if (*appId != kApplicationId && *tables != 0) {
        error = "damaged:the file is not a Quellor settings store";
        return false;
    }

    // WAL lets a reader and a writer in two processes work at once; FULL makes every commit
    // durable before it returns.
    if (!query("PRAGMA journal_mode=WAL"))
        return fail(false);
    if (!exec("PRAGMA synchronous=FULL"))
        return fail(false);

    if (!exec("BEGIN IMMEDIATE"))
        return fail(false);
    auto rollbackAndFail = [&](bool damaged) {
        bool r = fail(damaged);
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        return r;
    };
    // Two processes may create the store at the same moment; look again inside the lock.
    const std::optional<std::int64_t> ownId = number("PRAGMA application_id");
    if (!ownId)
        return rollbackAndFail(false);
    if (*ownId != kApplicationId) {
        const char* schema =
            "CREATE TABLE keys(id INTEGER PRIMARY KEY, parent INTEGER NOT NULL,"
            " name TEXT NOT NULL COLLATE NOCASE, UNIQUE(parent, name));"
            "CREATE TABLE vals(key INTEGER NOT NULL, name TEXT NOT NULL COLLATE NOCASE,"
            " type INTEGER NOT NULL, data NOT NULL, PRIMARY KEY(key, name)) WITHOUT ROWID;"
            "INSERT INTO keys(id, parent, name) VALUES (1, 0, 'HKEY_CURRENT_USER'),"
            " (2, 0, 'HKEY_LOCAL_MACHINE');";
        if (!exec(schema))
            return rollbackAndFail(false);
        std::string pragmas = "PRAGMA application_id=" + std::to_string(kApplicationId) +
                              "; PRAGMA user_version=" + std::to_string(kSchemaVersion);
        if (!exec(pragmas.c_str()))
            return rollbackAndFail(false);
        m_createdSchema = true;
    }
    if (!exec("COMMIT"))
        return rollbackAndFail(false);
    if (!reload()) {
        error = "damaged:its contents cannot be read";
        return false;
    }
    return true;
}

void SqliteRegistry::moveAsideDamaged(const std::string& path, const std::string& reason)
{
    std::string kept = path + ".damaged-" + timestampForFileName();
    std::error_code ec;
    std::filesystem::rename(path, kept, ec);
    if (ec) {
        m_problem = "The settings store " + path + " is damaged (" + reason +
                    ") and could not be moved aside: " + ec.message() + ".";
        return;
    }
    // The write-ahead log belongs to the damaged file; keep it beside it for recovery.
    std::error_code ignored;
    if (std::filesystem::exists(path + "-wal", ignored))
        std::filesystem::rename(path + "-wal", kept + "-wal", ignored);
    std::filesystem::remove(path + "-shm", ignored);
    m_problem =
        "The settings store was damaged (" + reason +
        "). Quellor started with empty settings and no alarms. The damaged file was kept as " +
        kept + ".";
}

SqliteStatement& SqliteRegistry::statement(const char* sql)
{
    SqliteStatement& cached = m_statements[sql];
    if (!cached.isValid()) // new, or its preparation failed last time
        cached = SqliteStatement(m_db, sql, true);
    return cached;
}

bool SqliteRegistry::exec(const char* sql)
{
    return sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

bool SqliteRegistry::refreshIfChanged()
{
    if (!m_db)
        return false;
    // Inside a transaction this connection holds the write lock: nobody else can commit, and
    // the copy was brought up to date when the transaction began.
    if (m_transactionDepth > 0)
        return true;
    const std::optional<std::int64_t> version = statement("PRAGMA data_version").queryNumber();
    if (!version)
        return false;
    if (*version == m_dataVersion)
        return true;
    return reload();
}

bool SqliteRegistry::reload()
{
    bool ownTransaction = m_transactionDepth == 0 && sqlite3_get_autocommit(m_db);
    if (ownTransaction && !exec("BEGIN"))
        return false;
    std::unordered_map<std::int64_t, Node> nodes;
    const auto readKey = [&](const SqliteStatement& row) {
        Node n;
        n.id = row.columnNumber(0);
        n.parent = row.columnNumber(1);
        n.name = row.columnText(2);
        nodes.emplace(n.id, std::move(n));
    };
    const auto readValue = [&](const SqliteStatement& row) {
        auto it = nodes.find(row.columnNumber(0));
        if (it == nodes.end())
            return;
        RegistryValue v;
        const std::int64_t type = row.columnNumber(2);
        if (type == static_cast<std::int64_t>(RegistryType::Number))
            v = RegistryValue::fromNumber(static_cast<std::uint32_t>(row.columnNumber(3)));
        else if (type == static_cast<std::int64_t>(RegistryType::String))
            v = RegistryValue::fromText(row.columnText(3));
        else
            return; // A type this program never writes: treat it as missing.
        it->second.values[row.columnText(1)] = std::move(v);
    };
    const std::optional<std::int64_t> version = statement("PRAGMA data_version").queryNumber();
    const bool ok = version && statement("SELECT id, parent, name FROM keys").forEachRow(readKey) &&
                    statement("SELECT key, name, type, data FROM vals").forEachRow(readValue);
    if (ownTransaction)
        exec(ok ? "COMMIT" : "ROLLBACK");
    if (!ok)
        return false;

    for (auto& [id, node] : nodes) {
        if (node.parent == 0)
            continue;
        auto parent = nodes.find(node.parent);
        if (parent != nodes.end() && parent->first != id)
            parent->second.children[node.name] = id;
    }
    m_nodes = std::move(nodes);
    m_lastFoundId = 0;
    m_dataVersion = *version;
    return m_nodes.count(1) && m_nodes.count(2);
}

const SqliteRegistry::Node* SqliteRegistry::findNode(RegistryHive hive, std::string_view path)
{
    // Callers read many values of one key in a row; remember the last key found.
    if (m_lastFoundId != 0 && hive == m_lastFoundHive && path == m_lastFoundPath) {
        auto it = m_nodes.find(m_lastFoundId);
        if (it != m_nodes.end())
            return &it->second;
    }
    std::vector<std::string_view>& parts = m_pathParts;
    if (!splitPath(path, parts))
        return nullptr;
    auto it = m_nodes.find(hiveId(hive));
    if (it == m_nodes.end())
        return nullptr;
    const Node* node = &it->second;
    for (std::string_view part : parts) {
        auto child = node->children.find(part);
        if (child == node->children.end())
            return nullptr;
        auto next = m_nodes.find(child->second);
        if (next == m_nodes.end())
            return nullptr;
        node = &next->second;
    }
    m_lastFoundHive = hive;
    m_lastFoundPath.assign(path);
    m_lastFoundId = node->id;
    return node;
}

std::int64_t SqliteRegistry::ensureKey(RegistryHive hive, std::string_view path)
{
    std::vector<std::string_view> parts;
    if (!splitPath(path, parts))
        return 0;
    std::int64_t id = hiveId(hive);
    for (std::string_view part : parts) {
        Node& node = m_nodes.at(id);
        auto child = node.children.find(part);
        if (child != node.children.end()) {
            id = child->second;
            continue;
        }
        if (!statement("INSERT INTO keys(parent, name) VALUES (?, ?)")
                 .bind(1, id)
                 .bind(2, part)
                 .execute())
            return 0;
        Node created;
        created.id = sqlite3_last_insert_rowid(m_db);
        created.parent = id;
        created.name = std::string(part);
        node.children[created.name] = created.id;
        id = created.id;
        m_nodes.emplace(id, std::move(created));
    }
    return id;
}

template <typename F> bool SqliteRegistry::write(F&& body)
{
    if (!m_db)
        return false;
    if (!beginTransaction())
        return false;
    // body() returns false only for a database failure, which dooms the transaction; a request
    // that is merely refused (a missing key) reports through `refused` and dooms nothing.
    bool refused = false;
    if (!body(refused)) {
        rollbackTransaction();
        return false;
    }
    bool committed = commitTransaction();
    return committed && !refused;
}

bool SqliteRegistry::createKey(RegistryHive hive, std::string_view path)
{
    if (!m_db)
        return false;
    // Opening a key that is there is the common case (every read of a stored value opens its
    // key first), and the last key found is remembered: it costs no parsing of the path.
    if (refreshIfChanged() && findNode(hive, path))
        return true;
    std::vector<std::string_view> parts;
    if (!splitPath(path, parts))
        return false;
    return write([&](bool&) { return ensureKey(hive, path) != 0; });
}

bool SqliteRegistry::keyExists(RegistryHive hive, std::string_view path)
{
    return refreshIfChanged() && findNode(hive, path) != nullptr;
}

std::optional<std::vector<std::string>> SqliteRegistry::subkeys(RegistryHive hive,
                                                                std::string_view path)
{
    if (!refreshIfChanged())
        return std::nullopt;
    const Node* node = findNode(hive, path);
    if (!node)
        return std::nullopt;
    std::vector<std::string> names;
    names.reserve(node->children.size());
    for (const auto& [name, id] : node->children)
        names.push_back(name);
    return names;
}

std::optional<RegistryValue> SqliteRegistry::value(RegistryHive hive, std::string_view path,
                                                   std::string_view name)
{
    if (!refreshIfChanged())
        return std::nullopt;
    const Node* node = findNode(hive, path);
    if (!node)
        return std::nullopt;
    auto it = node->values.find(name);
    if (it == node->values.end())
        return std::nullopt;
    return it->second;
}

std::vector<std::pair<std::string, RegistryValue>> SqliteRegistry::values(RegistryHive hive,
                                                                          std::string_view path)
{
    std::vector<std::pair<std::string, RegistryValue>> out;
    if (!refreshIfChanged())
        return out;
    if (const Node* node = findNode(hive, path))
        out.assign(node->values.begin(), node->values.end());
    return out;
}

bool SqliteRegistry::setValue(RegistryHive hive, std::string_view path, std::string_view name,
                              const RegistryValue& value)
{
    if (name.find('\0') != std::string_view::npos)
        return false;
    if (value.type == RegistryType::String && value.text.find('\0') != std::string::npos)
        return false;
    return write([&](bool& refused) {
        const Node* found = findNode(hive, path);
        if (!found) {
            refused = true;
            return true;
        }
        std::int64_t key = found->id;
        SqliteStatement& insert =
            statement("INSERT OR REPLACE INTO vals(key, name, type, data) VALUES (?, ?, ?, ?)");
        insert.bind(1, key).bind(2, name).bind(3, static_cast<std::int64_t>(value.type));
        if (value.type == RegistryType::Number)
            insert.bind(4, std::int64_t{value.number});
        else
            insert.bind(4, std::string_view(value.text));
        if (!insert.execute())
            return false;
        Node& node = m_nodes.at(key);
        // Keep the first spelling of a name, as the database does.
        auto it = node.values.find(name);
        if (it != node.values.end())
            it->second = value;
        else
            node.values.emplace(std::string(name), value);
        return true;
    });
}

bool SqliteRegistry::deleteValue(RegistryHive hive, std::string_view path, std::string_view name)
{
    return write([&](bool& refused) {
        const Node* found = findNode(hive, path);
        if (!found) {
            refused = true;
            return true;
        }
        std::int64_t key = found->id;
        const bool ok = statement("DELETE FROM vals WHERE key = ? AND name = ?")
                            .bind(1, key)
                            .bind(2, name)
                            .execute();
        if (ok)
            m_nodes.at(key).values.erase(std::string(name));
        return ok;
    });
}

void SqliteRegistry::collectSubtree(std::int64_t id, std::vector<std::int64_t>& out) const
{
    // A stack of its own rather than recursion: a store written before keys had a depth limit
    // may hold a chain of keys far deeper than the call stack could follow.
    std::vector<std::int64_t> pending{id};
    while (!pending.empty()) {
        const std::int64_t next = pending.back();
        pending.pop_back();
        out.push_back(next);
        auto it = m_nodes.find(next);
        if (it == m_nodes.end())
            continue;
        for (const auto& [name, child] : it->second.children)
            pending.push_back(child);
    }
}

bool SqliteRegistry::deleteKey(RegistryHive hive, std::string_view path)
{
    std::vector<std::string_view> parts;
    if (!splitPath(path, parts) || parts.empty())
        return false; // A hive itself cannot be deleted.
    return write([&](bool&) {
        const Node* found = findNode(hive, path);
        if (!found)
            return true;
        std::int64_t id = found->id, parent = found->parent;
        std::string name = found->name;
        std::vector<std::int64_t> ids;
        collectSubtree(id, ids);
        SqliteStatement& values = statement("DELETE FROM vals WHERE key = ?");
        SqliteStatement& keys = statement("DELETE FROM keys WHERE id = ?");
        for (std::int64_t k : ids) {
            if (!values.bind(1, k).execute() || !keys.bind(1, k).execute())
                return false;
        }
        for (std::int64_t k : ids)
            m_nodes.erase(k);
        m_lastFoundId = 0;
        m_nodes.at(parent).children.erase(name);
        return true;
    });
}

bool SqliteRegistry::beginTransaction()
{
    if (!m_db)
        return false;
    if (m_transactionDepth > 0) {
        ++m_transactionDepth;
        return true;
    }
    // The busy timeout makes BEGIN IMMEDIATE wait for another process's write to end. A few more
    // rounds cover a writer that holds the lock unusually long; only then does the write fail.
    for (int attempt = 0; attempt < 4; ++attempt) {
        int rc = sqlite3_exec(m_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        if (rc == SQLITE_OK) {
            m_transactionFailed = false;
            const bool fresh = refreshIfChanged();
            m_transactionDepth = 1;
            if (!fresh) {
                exec("ROLLBACK");
                m_transactionDepth = 0;
                return false;
            }
            return true;
        }
        if ((rc & 0xFF) != SQLITE_BUSY)
            return false;
    }
    return false;
}

bool SqliteRegistry::commitTransaction()
{
    if (m_transactionDepth == 0)
        return false;
    if (--m_transactionDepth > 0)
        return !m_transactionFailed;
    if (!m_transactionFailed && exec("COMMIT"))
        return true;
    exec("ROLLBACK");
    reload();
    return false;
}

void SqliteRegistry::rollbackTransaction()
{
    if (m_transactionDepth == 0)
        return;
    if (--m_transactionDepth > 0) {
        m_transactionFailed = true;
        return;
    }
    exec("ROLLBACK");
    reload();
}

bool SqliteRegistry::flush()
{
    // Every commit is already durable (WAL with full synchronisation).
    return m_db != nullptr && m_transactionDepth == 0;
}

} // namespace quellor
