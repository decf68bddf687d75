#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace quellor {

// A prepared statement that finalizes itself. Every run leaves it reset, so that a statement
// kept for reuse holds no read lock on the database between its runs.
class SqliteStatement {
public:
    SqliteStatement() = default;
    // Prepares `sql` on `db`; isValid() tells whether that worked. A `persistent` statement is
    // one that is kept and run many times.
    SqliteStatement(sqlite3* db, const char* sql, bool persistent = false);
    ~SqliteStatement();
    SqliteStatement(SqliteStatement&& other) noexcept;
    SqliteStatement& operator=(SqliteStatement&& other) noexcept;
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    bool isValid() const { return m_statement != nullptr; }

    // Binds parameter `index` (from 1) for the next run.
    SqliteStatement& bind(int index, std::int64_t value);
    SqliteStatement& bind(int index, std::string_view text);

    // Runs the statement to its end; false when it failed.
    bool execute();
    // Runs it and calls `row` with the statement for each row it gives, which reads the row's
    // columns; false when it failed before its last row.
    template <typename RowFunction> bool forEachRow(RowFunction&& row)
    {
        while (nextRow())
            row(*this);
        return finish();
    }
    // The first column of its first row; nothing when it failed or gave no row.
    std::optional<std::int64_t> queryNumber();
    std::optional<std::string> queryText();

    std::int64_t columnNumber(int column) const;
    std::string columnText(int column) const;

private:
    // Steps once: true when that gave a row.
    bool nextRow();
    // Resets the statement after a run: true when the run went to its end.
    bool finish();

    sqlite3_stmt* m_statement = nullptr;
    int m_result = 0; // of the last step
};

} // namespace quellor
