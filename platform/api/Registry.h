#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quellor {

enum class RegistryHive { CurrentUser, LocalMachine };

// The limits of a key path, as the desktop registry has them: a key lies at most this many levels
// below its hive, and each name in its path has at most this many characters (code points).
// A path beyond either limit is malformed.
inline constexpr std::size_t kMaxKeyDepth = 512;
inline constexpr std::size_t kMaxKeyNameLength = 255;

// Value types, numbered as the registry export format numbers them (hex(1), hex(4)).
enum class RegistryType : std::uint32_t { String = 1, Number = 4 };

struct RegistryValue {
    RegistryType type = RegistryType::Number;
    std::uint32_t number = 0; // for Number
    std::string text;         // for String, UTF-8

    static RegistryValue fromNumber(std::uint32_t n) { return {RegistryType::Number, n, {}}; }
    static RegistryValue fromText(std::string s) { return {RegistryType::String, 0, std::move(s)}; }
    bool operator==(const RegistryValue&) const = default;
};

// A hierarchical store of keys and typed values in two hives. Key paths are relative to the
// hive, with "\" between the names; names compare without regard to ASCII case. Writes made
// outside a transaction are committed one by one; every commit is durable when it returns.
class IRegistry {
public:
    virtual ~IRegistry() = default;

    // Creates the key and every missing key above it. False if the path is malformed or the
    // store cannot be written.
    virtual bool createKey(RegistryHive hive, std::string_view path) = 0;
    virtual bool keyExists(RegistryHive hive, std::string_view path) = 0;

    // Names of the direct subkeys in enumeration order, or nothing when the key is missing.
    virtual std::optional<std::vector<std::string>> subkeys(RegistryHive hive,
                                                            std::string_view path) = 0;

    // A value of an existing key, or nothing when the key or the value is missing.
    virtual std::optional<RegistryValue> value(RegistryHive hive, std::string_view path,
                                               std::string_view name) = 0;
    // Every value of a key in name order (empty when the key is missing).
    virtual std::vector<std::pair<std::string, RegistryValue>> values(RegistryHive hive,
                                                                      std::string_view path) = 0;

    // Writes a value; the key must exist.
    virtual bool setValue(RegistryHive hive, std::string_view path, std::string_view name,
                          const RegistryValue& value) = 0;
    virtual bool deleteValue(RegistryHive hive, std::string_view path, std::string_view name) = 0;
    // Deletes the key with all its subkeys and values. A missing key is not an error.
    virtual bool deleteKey(RegistryHive hive, std::string_view path) = 0;

    // Groups the writes that follow into one atomic commit. Transactions nest; only the
    // outermost commit writes. A rollback discards the whole outermost transaction.
    virtual bool beginTransaction() = 0;
    virtual bool commitTransaction() = 0;
    virtual void rollbackTransaction() = 0;

    // Makes everything written so far durable. Commits are durable already, so this only has
    // work to do where an implementation defers it.
    virtual bool flush() = 0;

    // A message for the user when the store had to be set up anew or cannot be used at all
    // (a damaged file moved aside, a folder that cannot be written). Empty when all is well.
    virtual std::string problem() const = 0;
};

// Commits on commit(), rolls back when it goes out of scope uncommitted.
class RegistryTransaction {
public:
    explicit RegistryTransaction(IRegistry& registry)
        : m_registry(registry), m_open(registry.beginTransaction())
    {}
    ~RegistryTransaction()
    {
        if (m_open)
            m_registry.rollbackTransaction();
    }
    RegistryTransaction(const RegistryTransaction&) = delete;
    RegistryTransaction& operator=(const RegistryTransaction&) = delete;

    bool isOpen() const { return m_open; }
    bool commit()
    {
        if (!m_open)
            return false;
        m_open = false;
        return m_registry.commitTransaction();
    }

private:
    IRegistry& m_registry;
    bool m_open;
};

} // namespace quellor
