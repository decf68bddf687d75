/*
 * Wraps one prepared SQLite statement: the constructor prepares it, bind fills parameters, nextRow
 * steps, and finish resets it for reuse and reports whether every row was read. A failed
 * preparation leaves a null handle, whose steps record SQLITE_MISUSE, so queries on it fail
 * without stepping. Moves hand the handle over and leave the source null.
 */
#include "platform/common/SqliteStatement.h"

#include <sqlite3.h>

#include <utility>

namespace quellor {

SqliteStatement::SqliteStatement(sqlite3* db, const char* sql, bool persistent)
{
    // SQLITE_PREPARE_PERSISTENT hints that the statement will be kept and run many times.
    if (sqlite3_prepare_v3(db, sql, -1, persistent ? SQLITE_PREPARE_PERSISTENT : 0, &m_statement,
                           nullptr) != SQLITE_OK) {
        sqlite3_finalize(m_statement);
        m_statement = nullptr;
    }
}

SqliteStatement::~SqliteStatement()
{
    sqlite3_finalize(m_statement);
}

SqliteStatement::SqliteStatement(SqliteStatement&& other) noexcept
    : m_statement(std::exchange(other.m_statement, nullptr))
{}

SqliteStatement& SqliteStatement::operator=(SqliteStatement&& other) noexcept
{
    if (this != &other) {
        sqlite3_finalize(m_statement);
        m_statement = std::exchange(other.m_statement, nullptr);
    }
    return *this;
}

SqliteStatement& SqliteStatement::bind(int index, std::int64_t value)
{
    sqlite3_bind_int64(m_statement, index, value);
    return *this;
}

SqliteStatement& SqliteStatement::bind(int index, std::string_view text)
{
    // SQLITE_TRANSIENT makes SQLite copy the text now, so the view may end before the statement
    // runs.
    sqlite3_bind_text(m_statement, index, text.data(), static_cast<int>(text.size()),
                      SQLITE_TRANSIENT);
    return *this;
}

bool SqliteStatement::nextRow()
{
    m_result = m_statement ? sqlite3_step(m_statement) : SQLITE_MISUSE;
    return m_result == SQLITE_ROW;
}

bool SqliteStatement::finish()
{
    if (m_statement)
        sqlite3_reset(m_statement);
    // Only SQLITE_DONE counts as success; a reset left at a row or after an error gives false.
    return m_result == SQLITE_DONE;
}

bool SqliteStatement::execute()
{
    while (nextRow()) {
    }
    return finish();
}

std::optional<std::int64_t> SqliteStatement::queryNumber()
{
    std::optional<std::int64_t> value;
    if (nextRow())
        value = columnNumber(0);
    finish();
    return value;
}

std::optional<std::string> SqliteStatement::queryText()
{
    std::optional<std::string> value;
    if (nextRow())
        value = columnText(0);
    finish();
    return value;
}

std::int64_t SqliteStatement::columnNumber(int column) const
{
    return sqlite3_column_int64(m_statement, column);
}

std::string SqliteStatement::columnText(int column) const
{
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_statement, column));
    // The byte count keeps the exact length; a NULL column gives an empty string.
    return text ? std::string(text,
                              static_cast<std::size_t>(sqlite3_column_bytes(m_statement, column)))
                : std::string();
}

} // namespace quellor
