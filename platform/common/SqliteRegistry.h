#pragma once

#include "platform/api/Registry.h"
#include "platform/common/SqliteStatement.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>

struct sqlite3;

namespace quellor {

// The registry on one SQLite database. Several processes may use the same file at once: writes
// take the database's write lock (waiting for it, never failing at once), and each process keeps
// a copy of the whole tree in memory that it reloads when another process has committed.
//
// The database runs in WAL mode with full synchronisation, so a commit is on disk when it
// returns and a process killed at any moment leaves the last commit intact.
class SqliteRegistry final : public IRegistry {
public:
    // An empty path or ":memory:" gives a private database in memory.
    explicit SqliteRegistry(const std::string& path);
    ~SqliteRegistry() override;
    SqliteRegistry(const SqliteRegistry&) = delete;
    SqliteRegistry& operator=(const SqliteRegistry&) = delete;

    bool createKey(RegistryHive hive, std::string_view path) override;
    bool keyExists(RegistryHive hive, std::string_view path) override;
    std::optional<std::vector<std::string>> subkeys(RegistryHive hive,
                                                    std::string_view path) override;
    std::optional<RegistryValue> value(RegistryHive hive, std::string_view path,
                                       std::string_view name) override;
    std::vector<std::pair<std::string, RegistryValue>> values(RegistryHive hive,
                                                              std::string_view path) override;
    bool setValue(RegistryHive hive, std::string_view path, std::string_view name,
                  const RegistryValue& value) override;
    bool deleteValue(RegistryHive hive, std::string_view path, std::string_view name) override;
    bool deleteKey(RegistryHive hive, std::string_view path) override;
    bool beginTransaction() override;
    bool commitTransaction() override;
    void rollbackTransaction() override;
    bool flush() override;
    std::string problem() const override { return m_problem; }

    bool isOpen() const { return m_db != nullptr; }

private:
    struct CaseLess {
        using is_transparent = void;
        bool operator()(std::string_view a, std::string_view b) const;
    };
    struct Node {
        std::int64_t id = 0;
        std::int64_t parent = 0;
        std::string name;
        std::map<std::string, std::int64_t, CaseLess> children;
        std::map<std::string, RegistryValue, CaseLess> values;
    };

    bool open(const std::string& path);
    bool openFile(const std::string& path, std::string& error);
    bool setUpSchema(std::string& error);
    void close();
    void moveAsideDamaged(const std::string& path, const std::string& reason);

    // The statement of `sql`, prepared on first use and kept; its text is a literal, so its
    // address names it.
    SqliteStatement& statement(const char* sql);
    bool exec(const char* sql);
    bool refreshIfChanged();
    bool reload();
    const Node* findNode(RegistryHive hive, std::string_view path);
    std::int64_t ensureKey(RegistryHive hive, std::string_view path); // 0 on failure
    void collectSubtree(std::int64_t id, std::vector<std::int64_t>& out) const;

    // Runs a write inside a transaction of its own unless one is open already.
    template <typename F> bool write(F&& body);

    sqlite3* m_db = nullptr;
    std::string m_problem;
    std::unordered_map<const char*, SqliteStatement> m_statements;
    std::unordered_map<std::int64_t, Node> m_nodes;
    std::int64_t m_dataVersion = -1;
    int m_transactionDepth = 0;
    // The key that findNode found last, and a buffer for splitting paths.
    RegistryHive m_lastFoundHive = RegistryHive::CurrentUser;
    std::string m_lastFoundPath;
    std::int64_t m_lastFoundId = 0;
    std::vector<std::string_view> m_pathParts;
    bool m_transactionFailed = false;
    bool m_createdSchema = false; // this connection set up the tables of a new store
};

} // namespace quellor
