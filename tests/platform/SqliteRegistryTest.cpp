/*
 * Exercises SqliteRegistry, the SQLite-backed store of keys and values that CStorage reads and
 * writes, from plain naming rules to failures of the file it lives in. Most tests open a fresh
 * store in memory or in a temporary folder and check what the calls return. A few reach into the
 * database with the sqlite3 API to build states the class itself would not write. The last two
 * start the SaveLoop program as child processes through QProcess and read its 'saved KEY INDEX'
 * lines. They then check that every reported alarm is in the store whole, after kills at random
 * moments or with several writers at once.
 */
#include "platform/common/SqliteRegistry.h"
#include "core/RegFile.h"
#include "core/Storage.h"
#include "platform/sim/SimDevice.h"
#include "testing/TestSupport.h"
#include "testing/qt/ProcessLines.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QProcess>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

using namespace quellor;
using quellor::test::ReadLine;
using quellor::test::TempDir;

namespace {

constexpr RegistryHive HKCU = RegistryHive::CurrentUser;
constexpr RegistryHive HKLM = RegistryHive::LocalMachine;

// A save loop (SaveLoop.cpp) writing to `folder`; its report lines are read from its output.
std::unique_ptr<QProcess> StartSaveLoop(const std::string& folder, int worker, int count)
{
    // Error output goes straight to the test's own, so the read channel carries only the loop's
    // report lines. The process is returned without waiting for it to start.
    auto process = std::make_unique<QProcess>();
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process->start(
        QStringLiteral(QUELLOR_SAVE_LOOP),
        {QString::fromStdString(folder), QString::number(worker), QString::number(count)});
    return process;
}

// Reads the whole file as bytes, so a damaged store can be compared with its kept copy byte for
// byte.
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

} // namespace

TEST(SqliteRegistry, KeysValuesAndHives)
{
    SqliteRegistry reg(":memory:");
    ASSERT_EQ(reg.problem(), "");
    // Creating a deep key also makes its missing parents, so the shorter path exists too.
    ASSERT_TRUE(reg.createKey(HKCU, "Software\\Brackwell\\Quellor\\Brackwell"));
    EXPECT_TRUE(reg.keyExists(HKCU, "SOFTWARE\\brackwell\\quellor")) << "names ignore case";
    EXPECT_FALSE(reg.keyExists(HKLM, "Software\\Brackwell")) << "hives are apart";

    const std::string key = "Software\\Brackwell\\Quellor\\Brackwell";
    ASSERT_TRUE(reg.setValue(HKCU, key, "language", RegistryValue::fromNumber(1000)));
    // Value names also ignore case: this write replaces 'language', so the key ends with two
    // values, not three.
    ASSERT_TRUE(reg.setValue(HKCU, key, "LANGUAGE", RegistryValue::fromNumber(0xFFFFFFFF)));
    ASSERT_TRUE(reg.setValue(HKCU, key, "title", RegistryValue::fromText("Ünïcödé \\ \"q\"")));
    EXPECT_EQ(reg.value(HKCU, key, "language"), RegistryValue::fromNumber(0xFFFFFFFF));
    EXPECT_EQ(reg.value(HKCU, key, "title"), RegistryValue::fromText("Ünïcödé \\ \"q\""));
    EXPECT_EQ(reg.value(HKCU, key, "missing"), std::nullopt);
    EXPECT_EQ(reg.values(HKCU, key).size(), 2u);
    EXPECT_FALSE(reg.setValue(HKCU, key + "\\nope", "x", RegistryValue::fromNumber(1)))
        << "a value needs its key";
    EXPECT_TRUE(reg.deleteValue(HKCU, key, "title"));
    EXPECT_EQ(reg.value(HKCU, key, "title"), std::nullopt);

    // Malformed paths: an empty name between separators, a leading or trailing separator, and a
    // name holding a NUL byte. The NUL case needs the length-taking constructor to keep the
    // character after the NUL.
    for (const std::string& bad :
         {std::string("a\\\\b"), std::string("\\a"), std::string("a\\"), std::string("a\0b", 3)})
        EXPECT_FALSE(reg.createKey(HKCU, bad)) << bad;
    // A single name of 256 characters is refused and one of 255 is taken.
    EXPECT_FALSE(reg.createKey(HKCU, std::string(256, 'x')));
    EXPECT_TRUE(reg.createKey(HKCU, std::string(255, 'x')));
}

// Paths at the limits of the desktop registry: 512 levels below the hive and names of 255
// characters are taken, one more of either is a malformed path.
TEST(SqliteRegistry, KeyDepthAndNameLimits)
{
    SqliteRegistry reg(":memory:");
    // Builds levels-1 names 'k' joined by backslashes and then one last name, so levels counts
    // every name below the hive; {512, 1} is 511 'k' names plus 'n'.
    const auto deep = [](std::size_t levels, std::size_t lastNameLength) {
        std::string path;
        for (std::size_t i = 1; i < levels; ++i)
            path += "k\\";
        return path + std::string(lastNameLength, 'n');
    };
    const struct {
        std::size_t levels, lastNameLength;
        bool taken;
    } cases[] = {{512, 1, true}, {512, 255, true}, {513, 1, false}, {2, 256, false}};
    for (const auto& c : cases) {
        const std::string path = deep(c.levels, c.lastNameLength);
        EXPECT_EQ(reg.createKey(HKCU, path), c.taken) << c.levels << " " << c.lastNameLength;
        EXPECT_EQ(reg.keyExists(HKCU, path), c.taken) << c.levels << " " << c.lastNameLength;
    }
}

// A store written before keys had a depth limit may hold a chain of keys far deeper. An export
// refuses it rather than leave it out, and deleting it walks the chain without recursion, so
// the call stack cannot overflow.
TEST(SqliteRegistry, AChainBeyondTheDepthLimit)
{
    TempDir dir;
    const std::string path = dir.file("registry.db");
    const std::string top = "Software\\Brackwell\\Quellor\\deep";
    {
        SqliteRegistry reg(path);
        ASSERT_TRUE(reg.createKey(HKCU, top));
    }
    // Rows go straight into the keys table with ids 1001 to 201000. The first hangs under the
    // 'deep' key, found by name, and each later one under the row before it (999 + i equals the
    // previous row's 1000 + (i - 1)), making a chain 200000 levels long.
    constexpr int kLevels = 200000;
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    const std::string chain =
        "BEGIN; WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
        std::to_string(kLevels) +
        ") INSERT INTO keys(id, parent, name) SELECT 1000 + i, CASE i WHEN 1 THEN"
        " (SELECT max(id) FROM keys WHERE name = 'deep') ELSE 999 + i END, 'k' FROM n; COMMIT";
    ASSERT_EQ(sqlite3_exec(db, chain.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
        << sqlite3_errmsg(db);
    sqlite3_close(db);

    SqliteRegistry reg(path);
    // Listing one level reads only direct children, so it still works on the over-deep chain.
    ASSERT_EQ(reg.subkeys(HKCU, top), std::vector<std::string>{"k"});
    const auto exported = ExportRegistryFile(reg);
    ASSERT_TRUE(std::holds_alternative<RegFileError>(exported));
    EXPECT_NE(std::get<RegFileError>(exported).message.find("deeper than 512 levels"),
              std::string::npos);
    // Deleting an ancestor removes the whole chain. A new connection on the file then confirms
    // that the deletion was written to the file, not only seen by this connection.
    EXPECT_TRUE(reg.deleteKey(HKCU, "Software\\Brackwell\\Quellor"));
    EXPECT_FALSE(reg.keyExists(HKCU, top));
    EXPECT_EQ(SqliteRegistry(path).subkeys(HKCU, "Software\\Brackwell"),
              std::vector<std::string>{});
}

TEST(SqliteRegistry, SubkeysAndDeletingATree)
{
    SqliteRegistry reg(":memory:");
    for (const char* k : {"Root\\b", "Root\\A\\deep\\deeper", "Root\\c", "Root\\B2"})
        ASSERT_TRUE(reg.createKey(HKCU, k));
    ASSERT_TRUE(reg.setValue(HKCU, "Root\\A\\deep", "v", RegistryValue::fromNumber(1)));
    // Subkeys come sorted without regard to case: A, b, B2, c.
    EXPECT_EQ(*reg.subkeys(HKCU, "Root"), (std::vector<std::string>{"A", "b", "B2", "c"}));
    // A missing key gives nullopt, not an empty list, which tells it apart from a key without
    // children.
    EXPECT_EQ(reg.subkeys(HKCU, "Nope"), std::nullopt);

    // A lower-case path deletes Root\A and everything below it.
    ASSERT_TRUE(reg.deleteKey(HKCU, "root\\a"));
    EXPECT_FALSE(reg.keyExists(HKCU, "Root\\A\\deep"));
    EXPECT_EQ(*reg.subkeys(HKCU, "Root"), (std::vector<std::string>{"b", "B2", "c"}));
    EXPECT_TRUE(reg.deleteKey(HKCU, "Root\\A")) << "a missing key is not an error";
    EXPECT_FALSE(reg.deleteKey(HKCU, "")) << "a hive stays";
    // A key made again after its deletion starts empty.
    ASSERT_TRUE(reg.createKey(HKCU, "Root\\A\\deep"));
    EXPECT_TRUE(reg.values(HKCU, "Root\\A\\deep").empty());
}

// Transactions nest: an inner one destroyed without commit rolls back everything since the outer
// begin. After that the outer commit reports failure and nothing of either stays. A second
// connection opened at the end shows that a committed value reached the file.
TEST(SqliteRegistry, TransactionsCommitOrDiscardEverything)
{
    TempDir dir;
    SqliteRegistry reg(dir.file("r.db"));
    ASSERT_TRUE(reg.createKey(HKCU, "K"));
    {
        RegistryTransaction outer(reg);
        ASSERT_TRUE(reg.setValue(HKCU, "K", "a", RegistryValue::fromNumber(1)));
        {
            RegistryTransaction inner(reg);
            ASSERT_TRUE(reg.createKey(HKCU, "K\\sub"));
            // inner rolls back: the whole outer transaction is lost
        }
        EXPECT_FALSE(outer.commit());
    }
    EXPECT_EQ(reg.value(HKCU, "K", "a"), std::nullopt);
    EXPECT_FALSE(reg.keyExists(HKCU, "K\\sub"));
    {
        RegistryTransaction tx(reg);
        ASSERT_TRUE(reg.setValue(HKCU, "K", "a", RegistryValue::fromNumber(2)));
        ASSERT_TRUE(tx.commit());
    }
    SqliteRegistry other(dir.file("r.db"));
    EXPECT_EQ(other.value(HKCU, "K", "a"), RegistryValue::fromNumber(2));
}

// Two connections to one file stand for two processes: each sees the other's commits.
TEST(SqliteRegistry, TwoConnectionsSeeEachOthersWrites)
{
    TempDir dir;
    SqliteRegistry a(dir.file("r.db")), b(dir.file("r.db"));
    ASSERT_TRUE(a.createKey(HKCU, "K"));
    ASSERT_TRUE(a.setValue(HKCU, "K", "v", RegistryValue::fromNumber(1)));
    EXPECT_EQ(b.value(HKCU, "K", "v"), RegistryValue::fromNumber(1));
    // b removes the key and makes it again, so a's value went with the old key and a must find the
    // new one.
    ASSERT_TRUE(b.deleteKey(HKCU, "K"));
    ASSERT_TRUE(b.createKey(HKCU, "K"));
    EXPECT_EQ(a.value(HKCU, "K", "v"), std::nullopt);
    // a's idea of the key's identity is stale; its write must land in the new key.
    ASSERT_TRUE(a.setValue(HKCU, "K", "w", RegistryValue::fromNumber(5)));
    EXPECT_EQ(b.value(HKCU, "K", "w"), RegistryValue::fromNumber(5));
}

TEST(SqliteRegistry, DamagedFilesAreKeptAndReplaced)
{
    // Three kinds of damage are applied to a file before the registry opens it: bytes that form no
    // database, a valid SQLite database of another layout, and a store of the registry's own whose
    // second page header is overwritten.
    struct Case {
        const char* what;
        std::function<void(const std::string&)> damage;
    } cases[] = {
        {"garbage", [](const std::string& p) { std::ofstream(p) << std::string(5000, 'x'); }},
        {"another program's database",
         [](const std::string& p) {
             sqlite3* db = nullptr;
             sqlite3_open(p.c_str(), &db);
             sqlite3_exec(db, "CREATE TABLE songs(x); INSERT INTO songs VALUES(1)", nullptr,
                          nullptr, nullptr);
             sqlite3_close(db);
         }},
        {"a torn page",
         [](const std::string& p) {
             {
                 SqliteRegistry reg(p);
                 reg.createKey(HKCU, "Software\\Brackwell\\Quellor");
                 // 300 values of 200 bytes each fill the store before it is torn.
                 for (int i = 0; i < 300; ++i)
                     reg.setValue(HKCU, "Software\\Brackwell\\Quellor", "v" + std::to_string(i),
                                  RegistryValue::fromText(std::string(200, 'a' + i % 26)));
             }
             sqlite3* db = nullptr; // fold the log back into the file before tearing it
             sqlite3_open(p.c_str(), &db);
             // A TRUNCATE checkpoint copies every logged page into the main file and empties the
             // log, so the overwrite below hits pages that are really read.
             sqlite3_exec(db, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr);
             sqlite3_close(db);
             // Overwrite the header of the second page, a b-tree page of the store.
             std::fstream f(p, std::ios::in | std::ios::out | std::ios::binary);
             f.seekp(4096);
             f << std::string(64, '\x5A');
         }},
    };
    for (const Case& c : cases) {
        TempDir dir;
        const std::string path = dir.file("registry.db");
        c.damage(path);
        // The damaged bytes are taken before opening, since opening replaces the store at this
        // path.
        const std::string damaged = ReadFile(path);

        // Opening reports the damage, keeps a copy and carries on with a new store, so createKey
        // succeeds.
        SqliteRegistry reg(path);
        EXPECT_NE(reg.problem().find("damaged"), std::string::npos)
            << c.what << ": " << reg.problem();
        ASSERT_TRUE(reg.isOpen()) << c.what << ": " << reg.problem();
        EXPECT_TRUE(reg.createKey(HKCU, "K")) << c.what;

        std::string kept;
        // The kept copy is the file whose name starts with registry.db.damaged-; its -wal
        // companion, if any, is skipped.
        for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
            if (entry.path().filename().string().find("registry.db.damaged-") == 0 &&
                entry.path().string().find("-wal") == std::string::npos)
                kept = entry.path().string();
        ASSERT_FALSE(kept.empty()) << c.what;
        EXPECT_TRUE(ReadFile(kept) == damaged) << c.what << ": the damaged file is kept as it was";
        EXPECT_NE(reg.problem().find(kept), std::string::npos) << "the message names the copy";
    }
}

namespace {

// Runs `check` as a user other than root when the test runs as root, for whom no file is
// read-only; its result is whether every expectation held.
bool AsUserWhoseFilesAreReadOnly(const std::function<bool()>& check)
{
    // When not running as root, the check runs in this process. As root it runs in a forked child
    // that drops to the ids 65534, group first, because a process that gave up root can no longer
    // change its group. The child's exit status carries the result back.
    if (geteuid() != 0)
        return check();
    const pid_t pid = fork();
    if (pid == 0)
        _exit(setgid(65534) == 0 && setuid(65534) == 0 && check() ? 0 : 1);
    int status = 0;
    waitpid(pid, &status, 0);
    // A child killed by a signal or exiting with any other code counts as failure.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace

// Stores that open but are not what they seem: each is used, and the user hears why.
TEST(SqliteRegistry, EmptyAndReadOnlyStoresAreSaidSo)
{
    TempDir dir;
    const std::string path = dir.file("registry.db");
    // A zero-length file at the store's path.
    std::ofstream(path).close();
    {
        SqliteRegistry reg(path);
        EXPECT_NE(reg.problem().find("was an empty file"), std::string::npos) << reg.problem();
        EXPECT_TRUE(reg.createKey(HKCU, "K"));
    }
    EXPECT_EQ(SqliteRegistry(path).problem(), "") << "a store set up once is no longer empty";
    EXPECT_EQ(SqliteRegistry(dir.file("new.db")).problem(), "") << "a new store is no news";

    // The store becomes read-only for everyone, while the folder stays open to all so the dropped
    // user in the check can reach it.
    std::filesystem::permissions(path, std::filesystem::perms::owner_read |
                                           std::filesystem::perms::group_read |
                                           std::filesystem::perms::others_read);
    std::filesystem::permissions(dir.path(), std::filesystem::perms::all);
    EXPECT_TRUE(AsUserWhoseFilesAreReadOnly([&] {
        SqliteRegistry reg(path);
        // Opened read-only, the store says so, reads still work and a write fails.
        return reg.problem().find("read-only") != std::string::npos && reg.keyExists(HKCU, "K") &&
               !reg.setValue(HKCU, "K", "v", RegistryValue::fromNumber(1));
    }));
}

TEST(SqliteRegistry, UnusableFolderIsReportedAndNothingCrashes)
{
    TempDir dir;
    std::ofstream(dir.file("file")) << "x"; // a file where the folder should be
    // The store's folder would lie below a regular file, so it can never be made.
    SqliteRegistry reg(dir.file("file") + "/quellor/registry.db");
    EXPECT_FALSE(reg.isOpen());
    EXPECT_NE(reg.problem().find("cannot be used"), std::string::npos) << reg.problem();
    // Every call fails softly: writes refuse, reads give nullopt, and a CStorage on this store
    // returns the caller's default 7 and no alarms.
    EXPECT_FALSE(reg.createKey(HKCU, "K"));
    EXPECT_EQ(reg.value(HKCU, "K", "v"), std::nullopt);
    EXPECT_EQ(reg.subkeys(HKCU, ""), std::nullopt);
    EXPECT_FALSE(reg.beginTransaction());
    SimClock clock(0);
    CStorage storage(reg, clock);
    EXPECT_EQ(storage.ReadSetting(kSettingLanguage, 7), 7);
    EXPECT_TRUE(storage.EnumerateAlarmKeys().empty());
}

namespace {

// What a save loop reported: key name -> loop index.
using Saved = std::map<std::string, int>;

// Checks the fields SaveLoop writes for alarm i of a worker: its title text, a playlist count of 2
// and a snooze of i.
void ExpectSaved(IRegistry& reg, const Saved& saved, int worker)
{
    const std::string root(kRootKey);
    for (const auto& [key, i] : saved) {
        const std::string path = root + "\\" + key;
        ASSERT_TRUE(reg.keyExists(HKCU, path)) << "key " << key << " was reported saved";
        EXPECT_EQ(reg.value(HKCU, path, "title"),
                  RegistryValue::fromText("worker " + std::to_string(worker) + " alarm " +
                                          std::to_string(i)));
        EXPECT_EQ(reg.value(HKCU, path, "playlistCount"), RegistryValue::fromNumber(2));
        EXPECT_EQ(reg.value(HKCU, path, "snooze"), RegistryValue::fromNumber(i));
    }
}

} // namespace

// A saving process killed at any moment leaves a store that opens cleanly and holds every alarm
// whose save had returned, each whole.
TEST(SqliteRegistry, KilledWhileSavingLosesNothingThatWasSaved)
{
    TempDir dir;
    // A fixed seed keeps the kill points the same from run to run.
    std::mt19937 random(20261212);
    Saved saved;
    // Twelve rounds share one folder. saved gathers reports across rounds, and a later report for
    // the same key replaces the index, so every round checks all saves that ever returned.
    for (int round = 0; round < 12; ++round) {
        // Asks for far more saves than a round lets finish, so the loop is always killed in the
        // middle of its run.
        auto child = StartSaveLoop(dir.path(), 0, 100000);
        const int killAfter = std::uniform_int_distribution<int>(1, 40)(random);
        std::string line;
        int lines = 0;
        while (lines < killAfter && ReadLine(*child, line)) {
            std::istringstream fields(line);
            std::string word, key;
            int i;
            fields >> word >> key >> i;
            ASSERT_EQ(word, "saved") << line;
            saved[key] = i;
            ++lines;
        }
        // Fewer lines than killAfter means the loop exited or failed before the kill point.
        ASSERT_EQ(lines, killAfter) << "the save loop ended early";
        // On Unix QProcess::kill sends SIGKILL, so the loop gets no chance to finish a write.
        child->kill();
        child->waitForFinished();

        // A fresh open must find no damage after every kill.
        SqliteRegistry reg(dir.file("registry.db"));
        ASSERT_EQ(reg.problem(), "") << "round " << round;
        ExpectSaved(reg, saved, 0);
        // Every key present is whole: a torn save would leave a key without its count.
        const auto keys = reg.subkeys(HKCU, kRootKey).value_or(std::vector<std::string>{});
        for (const std::string& key : keys)
            EXPECT_TRUE(reg.value(HKCU, std::string(kRootKey) + "\\" + key, "playlistCount"))
                << key;
    }
}

// Several processes saving at once into one store: no save fails and none is lost.
TEST(SqliteRegistry, ConcurrentProcessesLoseNoWrites)
{
    TempDir dir;
    // Worker w saves alarm i at (w * 7919 + i) % 86400 seconds. With 150 saves each, the three
    // workers' times never meet, so the store should end with kWorkers * kSaves keys.
    constexpr int kWorkers = 3, kSaves = 150;
    std::vector<std::unique_ptr<QProcess>> children;
    for (int w = 0; w < kWorkers; ++w)
        children.push_back(StartSaveLoop(dir.path(), w, kSaves));
    std::vector<Saved> saved(kWorkers);
    // Output is read one child at a time, each to its end; the other children keep running
    // meanwhile.
    for (int w = 0; w < kWorkers; ++w) {
        std::string line;
        while (ReadLine(*children[w], line)) {
            std::istringstream fields(line);
            std::string word, key;
            int i;
            fields >> word >> key >> i;
            saved[w][key] = i;
        }
        children[w]->waitForFinished(); // at the end of its output it may have been seen to end
        ASSERT_EQ(children[w]->exitStatus(), QProcess::NormalExit) << "worker " << w;
        ASSERT_EQ(children[w]->exitCode(), 0) << "worker " << w;
        ASSERT_EQ(saved[w].size(), static_cast<std::size_t>(kSaves));
    }
    SqliteRegistry reg(dir.file("registry.db"));
    for (int w = 0; w < kWorkers; ++w)
        ExpectSaved(reg, saved[w], w);
    EXPECT_EQ(reg.subkeys(HKCU, kRootKey)->size(), static_cast<std::size_t>(kWorkers * kSaves));
}
