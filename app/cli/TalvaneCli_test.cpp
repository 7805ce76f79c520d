// talvane-cli as a user runs it, against a running talvane-virtual-mouse on each connection:
// what reaches the store and the mouse's report log, and what is refused. With
// TALVANE_CLI_TEST_WINDOW=1 (on a virtual display) a window runs beside each mouse, and every
// command goes through it: the results must be the same.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <regex>
#include <sstream>
#include <thread>

#include "app/buttonfunctions/ButtonFunctions.h"
#include "app/cli/CliRun_test.h"
#include "app/cli/CliWatchRun_test.h"
#include "app/cli/CliWindowRun_test.h"
#include "app/device/VirtualMouseProcess_test.h"
#include "app/platform/InstanceLock.h"
#include "app/platform/InstanceMessage.h"
#include "app/platform/InstanceProtocol.h"
#include "app/store/DeviceDataDB.h"
#include "app/store/SQLiteDB.h"
#include "quorl/core/Utf8.h"
#include "tests/support/RawSocketClient.h"
#include "tests/support/TempFolder.h"

namespace {

// Each test gets its own temporary folder and a hid folder inside it, where the virtual mouse
// places its interface files, plus a CliRunner that works over both. The mouse and the window are
// held through unique_ptr so that a test can end them partway through and start others.
class TalvaneCliTest : public ::testing::Test {
protected:
    // hid is initialised before cli because it is declared before cli, and members are built in
    // declaration order. This means cli always receives the filled-in path.
    TalvaneCliTest() : hid(folder / "hid"), cli(folder.Path(), hid) {}

    // A mouse of this connection, with the store already holding its five profiles.
    void StartMouse(const std::string& mode) {
        // Each mode gets its own state file, so a cable run and a receiver run within one test do
        // not share the mouse's state.
        mouse = std::make_unique<VirtualMouseRun>(
            hid, std::vector<std::string>{"--mode", mode, "--state", folder / ("state-" + mode)});
        // The mouse counts as up once it has logged something or created a .hid file. Without this
        // wait, the first command could find no mouse at all.
        ASSERT_TRUE(WaitUntil([&] { return !Log().empty() || HasInterface(); }));
        if (ThroughWindow()) {
            window = std::make_unique<WindowRun>(cli);
            ASSERT_TRUE(window->Listening()) << window->Log();
            // Through a window, this first command waits until the window has read the mouse, so
            // the test's later commands do not race the window's start.
            cli.Run({"info"});  // returns once the window has read the mouse
        }
        // Every test starts with a successful profile listing. Later Db() and Log() snapshots are
        // taken after it, so whatever it leaves behind counts as the starting state.
        ASSERT_EQ(cli.Run({"profile"}).exitCode, 0);
    }
    // The window is quit here even when the test fails early, so its exit code is checked every
    // time.
    void TearDown() override { QuitWindow(); }
    void QuitWindow() {
        if (window) {
            EXPECT_EQ(window->Quit(), 0) << window->Log();
            window.reset();
        }
    }
    // The error_code form of directory_iterator makes a missing hid folder give false instead of
    // throwing.
    bool HasInterface() {
        std::error_code e;
        for (const auto& entry : std::filesystem::directory_iterator(hid, e)) {
            if (entry.path().extension() == ".hid") {
                return true;
            }
        }
        return false;
    }
    // The window is quit before the mouse goes away. The hid folder is then removed so that the
    // next StartMouse cannot mistake old .hid files for a new mouse.
    void StopMouse() {
        QuitWindow();
        mouse.reset();
        std::filesystem::remove_all(hid);
    }
    std::string Log() { return ReadFileText(hid + "/virtual-mouse.log"); }
    // Db() returns the store file's raw bytes, so comparing two snapshots shows whether anything
    // at all was written.
    std::string Db() { return ReadFileText(cli.DataDir() + "db/Veyra_data.db"); }
    // A "cli" request for these arguments from this test's folders and mouse.
    InstanceMessage ClientRequest(std::vector<std::string> args) {
        // The fields mirror what talvane-cli sends. Tests change a single field with a further Set
        // to provoke one particular refusal.
        return MakeInstanceMessage()
            .Set("request", "cli")
            .Set("args", args)
            .Set("folder", folder.Path())
            .Set("config", folder / "config")
            .Set("data", folder / "data")
            .Set("mouse", hid);
    }
    // The reports set on the mouse since the log had `from` bytes, as hex text.
    std::vector<std::string> SetFeatures(size_t from) {
        // Only the part of the log written after byte from is read, so reports from earlier
        // commands never count.
        std::vector<std::string> out;
        std::istringstream lines(Log().substr(from));
        std::string line;
        while (std::getline(lines, line)) {
            size_t at = line.find(" set-feature ");
            if (line.find(" > ") != std::string::npos && at != std::string::npos) {
                // The offset 13 is the length of " set-feature " (1 + 11 + 1 characters), so what
                // remains is the report's hex bytes.
                out.push_back(line.substr(at + 13));
            }
        }
        return out;
    }
    // Nothing went to the mouse since the log had `from` bytes. Beside a window, its worker
    // keeps polling the mouse, so only the reports set on it count.
    bool Untouched(size_t from) {
        // Without a window, any growth of the log means the mouse was touched. With a window, its
        // polling grows the log, so only set-feature reports count.
        return ThroughWindow() ? SetFeatures(from).empty() : Log().size() == from;
    }
    bool Sent(size_t from, const std::string& start) {
        for (const std::string& r : SetFeatures(from)) {
            // A report counts as sent when it starts with the given hex text; the bytes after that
            // prefix are not compared.
            if (r.compare(0, start.size(), start) == 0) {
                return true;
            }
        }
        return false;
    }
    // A new DeviceDataDB is opened for every read, so the value is what is on disk at that moment.
    // If the store cannot be opened, an empty string is returned.
    std::wstring Config(int profile, const wchar_t* key) {
        DeviceDataDB db;
        std::wstring value;
        if (db.OpenDeviceDatabase(Quorl::Utf8ToWide(cli.DataDir()), L"Veyra")) {
            db.GetConfigValue(profile, key, value);
        }
        return value;
    }
    // If the store cannot be opened, a default-constructed ButtonAssignment is returned.
    ButtonAssignment Button(int profile, int button) {
        DeviceDataDB db;
        ButtonAssignment a;
        if (db.OpenDeviceDatabase(Quorl::Utf8ToWide(cli.DataDir()), L"Veyra")) {
            db.GetButtonAssignment(profile, button, a);
        }
        return a;
    }

    TempFolder folder;
    std::string hid;
    CliRunner cli;
    std::unique_ptr<VirtualMouseRun> mouse;
    // The window exists only when ThroughWindow() is true; otherwise this stays null.
    std::unique_ptr<WindowRun> window;
};

struct SettingCase {
    std::vector<std::string> args;
    const wchar_t* key;
    const wchar_t* stored;
    // key is null for settings whose stored row this test does not check.
    std::string report;  // the start of the report the mouse must get
};

TEST_F(TalvaneCliTest, EverySettingIsStoredAndReachesTheMouseOnCableAndReceiver) {
    const SettingCase cases[] = {
        // Typed DPI values are clamped and rounded down as on the page: 4450 = 0x1162.
        {{"dpi", "set", "3", "4475"}, L"dpi_group2_value", L"4450", "51 40"},
        {{"dpi", "count", "5"}, L"dpi_count", L"5", "51 40"},
        {{"dpi", "active", "1"}, L"dpi_index", L"0", "51 40"},
        {{"rate", "set", "500"}, L"report_rate", L"2", "51 41"},
        {{"liftoff", "set", "2"}, L"liftoff_height", L"2", "51 42"},
        {{"scroll", "set", "2"}, L"scroll_flag", L"2", "51 42"},
        {{"esports", "on"}, L"e-sports_flag", L"2", "51 42"},
        {{"debounce", "set", "12"}, L"button_respondtime", L"12", "51 43 0c"},
        {{"wakeup", "set", "2", "on"}, nullptr, nullptr, "51 47"},
        {{"sensor", "set", "1", "on"}, nullptr, nullptr, "51 42"},
    };
    // The same cases run on both connections. StopMouse at the end of each pass means the receiver
    // starts with an empty hid folder.
    for (const char* mode : {"cable", "receiver"}) {
        SCOPED_TRACE(mode);
        StartMouse(mode);
        for (const SettingCase& c : cases) {
            SCOPED_TRACE(c.args[0] + " " + c.args[1]);
            // The log size before the command marks where its own reports begin.
            const size_t before = Log().size();
            CliResult r = cli.Run(c.args);
            EXPECT_EQ(r.exitCode, 0) << r.err;
            EXPECT_TRUE(Sent(before, c.report)) << Log().substr(before);
            if (c.key != nullptr) {
                // Values are checked in profile 1, the profile the commands change when no
                // --profile is given.
                EXPECT_EQ(Config(1, c.key), c.stored);
            }
        }
        // The DPI report carries the rounded value of level 3.
        bool found = false;
        // The whole log is scanned. 4450 is 0x1162, and the test expects it in the DPI report as
        // the bytes 62 11.
        for (const std::string& r : SetFeatures(0)) {
            found |= r.compare(0, 5, "51 40") == 0 && r.find("62 11") != std::string::npos;
        }
        EXPECT_TRUE(found);
        StopMouse();
    }
}

TEST_F(TalvaneCliTest, ButtonsAndMacrosReachTheMouse) {
    StartMouse("receiver");
    size_t before = Log().size();
    CliResult r = cli.Run({"button", "set", "3", "key", "ctrl+c"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // A key assignment is stored with macro_type 2. The report prefix checked next is the one
    // expected for button 3.
    EXPECT_EQ(Button(1, 3).macro_type, 2);
    EXPECT_TRUE(Sent(before, "52 52 03 00 02")) << Log().substr(before);

    // The left button is locked until unlocked; the lock itself sends nothing.
    before = Log().size();
    // A locked left button gives exit 2. Because the Log() snapshot is taken first, the check
    // below also covers this refused command and the unlock.
    EXPECT_EQ(cli.Run({"button", "set", "0", "mouse", "3"}).exitCode, 2);
    EXPECT_EQ(cli.Run({"button", "lock", "off"}).exitCode, 0);
    EXPECT_TRUE(SetFeatures(before).empty());
    EXPECT_EQ(cli.Run({"button", "set", "0", "mouse", "3"}).exitCode, 0);
    EXPECT_EQ(Button(1, 0).macro_value, 3);

    // The first macro created is macro 1, which bind then puts on button 4.
    ASSERT_EQ(cli.Run({"macro", "new"}).exitCode, 0);
    before = Log().size();
    r = cli.Run({"macro", "bind", "1", "4"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(Button(1, 4).macro_type, 4);
    EXPECT_EQ(Button(1, 4).macro_value, 1);
    EXPECT_FALSE(SetFeatures(before).empty());

    // Deleting the macro gives the button its default back, on the mouse too.
    before = Log().size();
    EXPECT_EQ(cli.Run({"macro", "delete", "1"}).exitCode, 0);
    // After the delete, button 4's macro_type is back to 0, the value it has after reset-all (see
    // below).
    EXPECT_EQ(Button(1, 4).macro_type, 0);
    EXPECT_TRUE(Sent(before, "52 52 04 00")) << Log().substr(before);

    // What button list shows is what the store holds.
    r = cli.Run({"--json", "button"});
    // Button 0 shows kind 1 and value 3, the mouse 3 assignment made above. Button 3 shows kind 2,
    // the key assignment.
    EXPECT_NE(r.out.find(R"("index":0,"name":"Left button","kind":1,"value":3)"), std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find(R"("index":3,"name":"Back button","kind":2)"), std::string::npos);

    before = Log().size();
    EXPECT_EQ(cli.Run({"button", "reset-all"}).exitCode, 0);
    EXPECT_EQ(Button(1, 3).macro_type, 0);
    EXPECT_TRUE(Sent(before, "51 0b"));
}

TEST_F(TalvaneCliTest, AFreshMouseReadsBackWithTheBuiltInDefaults) {
    StartMouse("cable");
    CliResult r = cli.Run({"sync"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    r = cli.Run({"--json", "button"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // The groups capture index, name, kind and value. The name is used only to label a failure.
    const std::regex entry(R"re("index":(\d+),"name":"([^"]*)","kind":(\d+),"value":(\d+))re");
    int buttons = 0;
    for (std::sregex_iterator m(r.out.begin(), r.out.end(), entry), end; m != end; ++m) {
        const int index = std::stoi((*m)[1]);
        const ButtonFunction expected = DefaultButtonFunction(index);
        EXPECT_EQ(std::stoi((*m)[3]), expected.kind) << (*m)[2];
        EXPECT_EQ(std::stoi((*m)[4]), expected.value) << (*m)[2];
        ++buttons;
    }
    // The count of 8 makes sure the regex matched every entry; otherwise a pattern that matched
    // nothing would pass without checking anything.
    EXPECT_EQ(buttons, 8) << r.out;
}

TEST_F(TalvaneCliTest, AMouseThatCannotBeOpenedIsNamedWithTheReason) {
    // The mouse's descriptions without its sockets: found by enumeration, shut to the open.
    StartMouse("cable");
    const std::string shut = folder / "shut";
    std::filesystem::create_directories(shut);
    // Only the .hid description files are copied. StopMouse then removes the real folder, so
    // enumeration finds the descriptions but the socket they point at is gone, which gives the
    // system's "No such file or directory".
    for (const auto& entry : std::filesystem::directory_iterator(hid)) {
        if (entry.path().extension() == ".hid") {
            std::filesystem::copy_file(entry.path(), shut + "/" + entry.path().filename().string());
        }
    }
    StopMouse();
    CliRunner shutCli(folder.Path(), shut);
    // The regex accepts the model name with or without the "Talvane " prefix, followed by the
    // socket path inside the shut folder.
    const std::regex found("found (Talvane )?Veyra at " + shut +
                           "/[^ ]+\\.sock but cannot open it: " + "No such file or directory");
    CliResult r = shutCli.Run({"info"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(std::regex_search(r.err, found)) << r.err;
    // The message must name the mouse that was found and why it cannot be opened, not report that
    // nothing was found.
    EXPECT_EQ(r.err.find("no Veyra was found"), std::string::npos) << r.err;
    r = shutCli.Run({"list"});
    // list still exits 0 and marks the entry instead of failing.
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("(cannot open it)"), std::string::npos) << r.out;
    EXPECT_TRUE(std::regex_search(r.out, found)) << r.out;
}

TEST_F(TalvaneCliTest, LightingGoesThroughTheReceiverOnly) {
    StartMouse("receiver");
    size_t before = Log().size();
    EXPECT_EQ(cli.Run({"lighting", "mode", "2"}).exitCode, 0);
    EXPECT_TRUE(Sent(before, "51 22 01 02")) << Log().substr(before);
    before = Log().size();
    EXPECT_EQ(cli.Run({"lighting", "colour", "ff8000"}).exitCode, 0);
    EXPECT_TRUE(Sent(before, "51 28")) << Log().substr(before);
    CliResult r = cli.Run({"--json", "lighting"});
    // active 2 is the mode 2 that was just set.
    EXPECT_NE(r.out.find(R"("active":2,)"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(R"("mode":2,)"), std::string::npos);
    EXPECT_NE(r.out.find(R"("colour":"#ff8000")"), std::string::npos) << r.out;
    StopMouse();

    StartMouse("cable");
    const std::string db = Db();
    before = Log().size();
    // On a cable connection the lighting change exits 1 and mentions the receiver. Neither the
    // store's bytes nor the mouse change.
    r = cli.Run({"lighting", "mode", "4"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("receiver"), std::string::npos);
    EXPECT_TRUE(Untouched(before)) << Log().substr(before);
    EXPECT_EQ(Db(), db);
}

TEST_F(TalvaneCliTest, RefusedInputLeavesStoreAndMouseUntouched) {
    StartMouse("receiver");
    const struct {
        std::vector<std::string> args;
        int exitCode;
    } cases[] = {
        {{"frobnicate"}, 2},
        {{"--frobnicate", "info"}, 2},
        {{"--profile", "9", "dpi"}, 2},
        {{"dpi", "set", "3"}, 2},
        {{"dpi", "set", "9", "400"}, 2},
        {{"dpi", "set", "x", "400"}, 2},
        {{"rate", "set", "300"}, 2},
        {{"debounce", "set", "21"}, 2},
        {{"debounce", "set", "99999999999999"}, 2},
        {{"sensor", "set", "1", "maybe"}, 2},
        {{"button", "set", "3", "key", "nosuch"}, 2},
        {{"button", "set", "99", "mouse", "1"}, 2},
        {{"button", "set", "3", "mouse", "77"}, 2},
        {{"button", "set", "3", "fire", "mouse", "1", "5", "10"}, 2},
        {{"macro", "bind", "42", "3"}, 2},
        {{"lighting", "brightness", "300"}, 2},
        {{"lighting", "colour", "orange"}, 2},
        {{"profile", "switch", "6"}, 2},
        {{"profile", "import", folder / "missing.xml"}, 2},
        {{"--model", "999", "info"}, 2},
    };
    // A single snapshot covers every case: none of them may write to the store or send anything to
    // the mouse.
    const std::string db = Db();
    const size_t before = Log().size();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[0] + (c.args.size() > 1 ? " " + c.args[1] : ""));
        CliResult r = cli.Run(c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << r.out << r.err;
        // It begins with one line saying why.
        EXPECT_EQ(r.err.rfind("talvane-cli: ", 0), 0u) << r.err;
    }
    EXPECT_EQ(Db(), db);
    EXPECT_TRUE(Untouched(before)) << Log().substr(before);
    // An unknown command prints the usage; so does none at all.
    EXPECT_NE(cli.Run({}).err.find("Usage: talvane-cli"), std::string::npos);
    EXPECT_NE(cli.Run({"--help"}).out.find("factory-reset"), std::string::npos);
    EXPECT_EQ(cli.Run({"--version"}).out.rfind("talvane-cli 1.", 0), 0u);
}

TEST_F(TalvaneCliTest, OverBluetoothOnlyTheConnectionIsShownAndNothingIsSent) {
    StartMouse("bluetooth");
    const std::string db = Db();
    const size_t before = Log().size();
    // Over Bluetooth, info still works and shows the connection. Every command after it that
    // changes or reads the mouse exits 1, naming Bluetooth.
    CliResult r = cli.Run({"--json", "info"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find(R"("connection":"bluetooth")"), std::string::npos) << r.out;
    for (const std::vector<std::string>& args : {std::vector<std::string>{"dpi", "set", "1", "800"},
                                                 {"sync"},
                                                 {"rate", "set", "125"},
                                                 {"button", "set", "3", "media", "1"},
                                                 {"--yes", "factory-reset"}}) {
        SCOPED_TRACE(args[0]);
        r = cli.Run(args);
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_NE(r.err.find("Bluetooth"), std::string::npos) << r.err;
    }
    EXPECT_EQ(Db(), db);
    EXPECT_TRUE(Untouched(before)) << Log().substr(before);
}

TEST_F(TalvaneCliTest, ALevelAndRateCodeOutOfRangeFromTheMouseAreNotStored) {
    // The state file gives profile 0 level codes of 9 and rate codes of 6, the out-of-range values
    // this test is about, alongside five valid DPI values.
    WriteFileText(folder / "state-cable",
                  "talvane-virtual-mouse-state=1\nprofile.0.level=9,9,9\nprofile.0.rate=6,6,6\n"
                  "profile.0.dpi=400,800,1600,3200,6400\n");
    StartMouse("cable");
    CliResult r = cli.Run({"sync"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // The sync succeeds, and the valid part of the answer, level 1 at 400, is stored.
    EXPECT_EQ(Config(1, L"dpi_group0_value"), L"400") << "the rest of the answer is stored";
    r = cli.Run({"dpi"});
    // The level and rate shown come from the store, not from the mouse's codes of 9 and 6.
    EXPECT_NE(r.out.find("active level 2"), std::string::npos) << r.out;
    r = cli.Run({"rate"});
    EXPECT_NE(r.out.find("Polling rate: 1000 Hz"), std::string::npos) << r.out;
}

// A trigger refuses every change of a setting, as a read-only or full disk would.
TEST_F(TalvaneCliTest, AStoreWriteThatFailsIsAFailureOfTheCommand) {
    StartMouse("cable");
    {
        // The connection is scoped so it closes before the CLI runs. The trigger stays in the file
        // and aborts every UPDATE of t_configdata.
        SQLiteDB raw;
        ASSERT_TRUE(raw.Open((cli.DataDir() + "db/Veyra_data.db").c_str(), SQLITE_OPEN_READWRITE));
        ASSERT_EQ(raw.Execute("CREATE TRIGGER refuse BEFORE UPDATE ON t_configdata BEGIN "
                              "SELECT RAISE(ABORT, 'refused'); END"),
                  0);
    }
    CliResult r = cli.Run({"sync"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("the settings store could not be written"), std::string::npos) << r.err;
    // No success line may be printed once the store write has failed.
    EXPECT_EQ(r.out.find("Read the mouse"), std::string::npos) << r.out;
    r = cli.Run({"dpi", "set", "1", "800"});
    EXPECT_EQ(r.exitCode, 1);
    // After the failed dpi set, the level 1 value is still 1000, what the store held before.
    EXPECT_EQ(Config(1, L"dpi_group0_value"), L"1000");
}

TEST_F(TalvaneCliTest, AWriterThatHoldsTheStoreTooLongMakesAChangeFailAsBusy) {
    StartMouse("cable");
    SQLiteDB other;
    ASSERT_TRUE(other.Open((cli.DataDir() + "db/Veyra_data.db").c_str(), SQLITE_OPEN_READWRITE));
    // BEGIN IMMEDIATE takes the write lock and holds it until the COMMIT below, so the CLI's
    // change cannot get in and is reported as busy.
    ASSERT_EQ(other.Execute("BEGIN IMMEDIATE"), 0);
    CliResult r = cli.Run({"dpi", "set", "1", "800"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("busy"), std::string::npos) << r.err;
    ASSERT_EQ(other.Execute("COMMIT"), 0);
    // Once the other writer has committed, the same command goes through.
    r = cli.Run({"dpi", "set", "1", "800"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
}

TEST_F(TalvaneCliTest, AFileThatIsNotOurStoreIsRefusedAndLeftAsItIs) {
    // No mouse runs in this test: both commands must fail on the store alone.
    const std::string path = cli.DataDir() + "db/Veyra_data.db";
    std::filesystem::create_directories(cli.DataDir() + "db");
    const std::pair<const char*, const char*> cases[] = {
        {"someone else's SQLite file", "CREATE TABLE notes(id INTEGER, text TEXT)"},
        {"not SQLite", nullptr},
    };
    for (const auto& [name, sql] : cases) {
        SCOPED_TRACE(name);
        // Each case starts without the file, so the second case is not opened over what the first
        // one made.
        std::filesystem::remove(path);
        if (sql != nullptr) {
            SQLiteDB raw;
            ASSERT_TRUE(raw.Open(path.c_str(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE));
            ASSERT_EQ(raw.Execute(sql), 0);
        } else {
            WriteFileText(path, "a note, not a database\n");
        }
        // Both commands are compared against this byte snapshot, taken after the foreign file has
        // been written.
        const std::string before = Db();
        for (const char* command : {"sync", "dpi"}) {
            CliResult r = cli.Run({command});
            EXPECT_EQ(r.exitCode, 1) << command;
            EXPECT_NE(r.err.find("cannot open the store"), std::string::npos) << r.err;
        }
        EXPECT_EQ(Db(), before);
        // No write-ahead log file may appear beside the foreign file.
        EXPECT_FALSE(std::filesystem::exists(path + "-wal"));
    }
}

// A window that holds the lock but does not listen on its socket.
TEST_F(TalvaneCliTest, WhileTheWindowRunsOnlyTheStoreIsRead) {
    // In a window run, the window holds the lock and listens on its socket, which is the opposite
    // of the case tested here.
    if (ThroughWindow()) {
        GTEST_SKIP() << "the window of this run holds the lock and listens";
    }
    StartMouse("cable");
    // The CLI and this InstanceLock must see the same runtime folder, otherwise they would not
    // compete for the same lock file.
    ScopedEnv runtime("XDG_RUNTIME_DIR", cli.RuntimeDir());
    InstanceLock window;
    ASSERT_EQ(window.TryTake(), InstanceLockState::kTaken);
    const std::string db = Db();
    const size_t before = Log().size();
    // info and watch are refused here as well as the changes, because they need the mouse that the
    // window would own.
    for (const std::vector<std::string>& args : {std::vector<std::string>{"dpi", "set", "1", "800"},
                                                 {"info"},
                                                 {"watch"},
                                                 {"macro", "new"},
                                                 {"profile", "rename", "2", "Work"}}) {
        SCOPED_TRACE(args[0]);
        CliResult r = cli.Run(args);
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_NE(r.err.find("Talvane is running"), std::string::npos) << r.err;
    }
    // Reading the store alone is still allowed; level 1 shows the 1000 it held before.
    CliResult r = cli.Run({"dpi"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_NE(r.out.find("level 1: 1000"), std::string::npos) << r.out;
    EXPECT_EQ(Db(), db);
    EXPECT_TRUE(Untouched(before)) << Log().substr(before);
    // Once the lock is released, the same change goes through on its own.
    window.Release();
    EXPECT_EQ(cli.Run({"dpi", "set", "1", "800"}).exitCode, 0);
}

TEST_F(TalvaneCliTest, AnotherProfileIsOnlyStoredAndSwitchingSendsIt) {
    StartMouse("cable");
    size_t before = Log().size();
    // The change goes into profile 2, which is not the profile the mouse is using. It is only
    // stored, and the output says so.
    CliResult r = cli.Run({"--profile", "2", "dpi", "set", "1", "800"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(Config(2, L"dpi_group0_value"), L"800");
    EXPECT_EQ(Config(1, L"dpi_group0_value"), L"1000");
    // Nothing reaches the mouse for a profile that is not active.
    EXPECT_TRUE(Untouched(before)) << Log().substr(before);
    EXPECT_NE(r.out.find("which is not active"), std::string::npos) << r.out;
    r = cli.Run({"profile", "switch", "2"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // This check starts from the same offset as the one above, which showed the set sent nothing,
    // so the report found here came from the switch.
    EXPECT_TRUE(Sent(before, "52 57")) << Log().substr(before);
    // The mouse now reads back as profile 2.
    EXPECT_EQ(cli.Run({"sync"}).exitCode, 0);
    EXPECT_EQ(Config(2, L"dpi_group0_value"), L"800");
    r = cli.Run({"--json", "info"});
    EXPECT_NE(r.out.find(R"("mouse_profile":2)"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(R"("active_profile":2)"), std::string::npos) << r.out;
}

TEST_F(TalvaneCliTest, ApplicationRulesAreListedChangedAndRefused) {
    StartMouse("cable");
    const std::string file = folder / "config/Talvane/Veyra.applications";
    const struct {
        std::vector<std::string> args;
        std::string out;
    } changes[] = {
        {{"profile", "auto", "add", "steam_app_570", "3"}, "steam_app_570 switches to profile 3\n"},
        {{"profile", "auto", "add", "Gedit", "2"}, "Gedit switches to profile 2\n"},
        {{"profile", "auto", "add", "xclock", "5"}, "xclock switches to profile 5\n"},
        {{"profile", "auto", "remove", "XCLOCK"}, "The rule for XCLOCK is removed\n"},
        {{"profile", "auto", "on"}, "Switching profiles with the application in front is on\n"},
        {{"profile", "auto", "default", "4"}, "Any other application switches to profile 4\n"},
    };
    for (const auto& c : changes) {
        CliResult r = cli.Run(c.args);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(r.out, c.out);
    }
    // The listing shows the rules in the order they were added, and the removed rule is gone.
    CliResult r = cli.Run({"profile", "auto"});
    EXPECT_EQ(r.out,
              "Switch profiles with the application in front: on\n"
              "  steam_app_570  profile 3 (Profile 3)\n"
              "  Gedit  profile 2 (Profile 2)\n"
              "Any other application switches to profile 4\n");
    r = cli.Run({"--json", "profile", "auto"});
    EXPECT_EQ(r.out, R"({"on":true,"other":4,"rules":[)"
                     R"({"application":"steam_app_570","profile":3,"name":"Profile 3"},)"
                     R"({"application":"Gedit","profile":2,"name":"Profile 2"}]})"
                     "\n");
    r = cli.Run({"profile", "auto", "default", "keep"});
    EXPECT_EQ(r.out, "Any other application keeps the current profile\n");

    // The rules file is kept so it can be compared after the refused commands, which must leave it
    // byte for byte unchanged.
    const std::string kept = ReadFileText(file);
    const struct {
        std::vector<std::string> args;
        std::string err;
    } refused[] = {
        {{"profile", "auto", "add", "", "1"}, "an application name is needed"},
        {{"profile", "auto", "add", std::string(129, 'x'), "1"},
         "an application name is at most 128 characters, without control characters"},
        {{"profile", "auto", "add", "game", "6"}, "a profile number is 1 to 5"},
        {{"profile", "auto", "add", "game", "x"}, "a profile number is 1 to 5"},
        {{"profile", "auto", "add", "GEDIT", "1"}, "that application already has a rule"},
        {{"profile", "auto", "remove", "game"}, "no rule names that application"},
        {{"profile", "auto", "default", "0"}, "a profile number is 1 to 5"},
        {{"profile", "auto", "maybe"},
         "profile auto takes on, off, add APP N, remove APP or default N|keep"},
    };
    for (const auto& c : refused) {
        r = cli.Run(c.args);
        EXPECT_EQ(r.exitCode, 2);
        // Each refusal is the exact line: the prefix, the reason, then the pointer to --help.
        EXPECT_EQ(r.err, "talvane-cli: " + c.err + " (talvane-cli --help lists the commands)\n");
    }
    EXPECT_EQ(ReadFileText(file), kept);
}

TEST_F(TalvaneCliTest, SwitchingToAProfileWithoutLightingSendsItsStoredEffect) {
    StartMouse("receiver");
    // Nothing has shown profile 2's lighting yet: the store has no rows of it.
    LightModeSettings row;
    {
        DeviceDataDB db;
        ASSERT_TRUE(db.OpenDeviceDatabase(Quorl::Utf8ToWide(cli.DataDir()), L"Veyra"));
        // GetLightMode returns false because profile 2 has no lighting rows yet.
        ASSERT_FALSE(db.GetLightMode(2, 3, row));
    }
    const size_t before = Log().size();
    CliResult r = cli.Run({"profile", "switch", "2"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // 0x51 settings, 0x22 lighting mode, 0x01 always, 0x03 the built-in effect (cycle); never
    // 0x00, which turns the lighting off.
    EXPECT_TRUE(Sent(before, "51 22 01 03")) << Log().substr(before);
    // Because the store has no row, the switch must send the stored effect rather than turning the
    // lighting off.
    EXPECT_FALSE(Sent(before, "51 22 01 00")) << Log().substr(before);
    r = cli.Run({"--json", "lighting"});
    // JSON active 3 is the effect that was just sent.
    EXPECT_NE(r.out.find(R"("active":3,)"), std::string::npos) << r.out;
}

TEST_F(TalvaneCliTest, AProfileFileSurvivesImportAndExportUnchanged) {
    StartMouse("receiver");
    ASSERT_EQ(cli.Run({"dpi", "set", "2", "2250"}).exitCode, 0);
    ASSERT_EQ(cli.Run({"button", "set", "3", "key", "shift+f5"}).exitCode, 0);
    ASSERT_EQ(cli.Run({"lighting", "mode", "1"}).exitCode, 0);
    const std::string first = folder / "first.xml", again = folder / "again.xml";
    ASSERT_EQ(cli.Run({"profile", "export", "1", first}).exitCode, 0);
    // The file exported from profile 1 is imported into profile 3. Exporting profile 3 must then
    // give the same file, apart from the name.
    CliResult r = cli.Run({"--profile", "3", "profile", "import", first});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    ASSERT_EQ(cli.Run({"profile", "export", "3", again}).exitCode, 0);
    // The files differ only in the profile's own name, which an import keeps.
    auto withoutName = [](const std::string& text) {
        // The name attribute is cut out of both texts, because an import keeps the name of the
        // profile it goes into.
        return std::regex_replace(text, std::regex(R"(<profileinfo name="[^"]*")"), "<profileinfo");
    };
    EXPECT_EQ(withoutName(ReadFileText(again)), withoutName(ReadFileText(first)));
    // This makes sure the file carries the level set above, so the comparison is not between two
    // empty profiles.
    EXPECT_NE(ReadFileText(first).find("2250"), std::string::npos);
    // A macro file likewise.
    ASSERT_EQ(cli.Run({"macro", "new"}).exitCode, 0);
    // Exporting to "m" writes m.xml, as the import on the next line expects.
    ASSERT_EQ(cli.Run({"macro", "export", "1", folder / "m"}).exitCode, 0);
    // The imported macro becomes macro 2, since macro 1 already exists.
    ASSERT_EQ(cli.Run({"macro", "import", folder / "m.xml"}).exitCode, 0);
    ASSERT_EQ(cli.Run({"macro", "rename", "1", "Other"}).exitCode, 0);
    ASSERT_EQ(cli.Run({"macro", "rename", "2", "Custom 1"}).exitCode, 0);
    ASSERT_EQ(cli.Run({"macro", "export", "2", folder / "m2.xml"}).exitCode, 0);
    // After the renames, the export of macro 2 must match the first file byte for byte.
    EXPECT_EQ(ReadFileText(folder / "m2.xml"), ReadFileText(folder / "m.xml"));
}

// The profile write carries no level count; what the store takes from a file must reach the
// mouse all the same, in the DPI settings report (byte 15).
TEST_F(TalvaneCliTest, AnImportedLevelCountReachesTheMouse) {
    StartMouse("cable");
    const std::string file = folder / "three.xml";
    ASSERT_EQ(cli.Run({"profile", "export", "1", file}).exitCode, 0);
    std::string text = ReadFileText(file);
    // The exported file holds four levels; changing it to three makes the import change the level
    // count.
    const size_t count = text.find("dpi_count=\"4\"");
    ASSERT_NE(count, std::string::npos) << text;
    // 13 is the length of dpi_count="4": nine characters of name, the equals sign, and three for
    // the quoted digit.
    text.replace(count, 13, "dpi_count=\"3\"");
    WriteFileText(file, text);
    const size_t before = Log().size();
    CliResult r = cli.Run({"profile", "import", file});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(Config(1, L"dpi_count"), L"3");
    bool countSent = false;
    for (const std::string& report : SetFeatures(before)) {
        // "51 40" and then bytes 2 to 15, three characters each.
        countSent |= report.compare(0, 5, "51 40") == 0 && report.size() >= 47 &&
                     report.compare(45, 2, "03") == 0;
    }
    EXPECT_TRUE(countSent) << Log().substr(before);
}

// A file name is the bytes the system gives, whatever their encoding.
TEST_F(TalvaneCliTest, FileNamesThatAreNotUtf8AreUsedAsTheyAre) {
    ASSERT_EQ(cli.Run({"macro", "new"}).exitCode, 0);
    // 0xE9 on its own is not valid UTF-8. The name must still be created, and read back, with
    // exactly these bytes.
    const std::string name = folder / "caf\xE9";
    CliResult r = cli.Run({"macro", "export", "1", name});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // The export adds .xml to the name it is given.
    EXPECT_TRUE(std::filesystem::is_regular_file(name + ".xml"));
    r = cli.Run({"macro", "import", name + ".xml"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    r = cli.Run({"profile", "export", "1", name});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    r = cli.Run({"--profile", "2", "profile", "import", name + ".xml"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
}

TEST_F(TalvaneCliTest, NamesReachTheTerminalWithTheirControlCharactersEscaped) {
    ASSERT_EQ(cli.Run({"macro", "new"}).exitCode, 0);
    {
        DeviceDataDB db;
        ASSERT_TRUE(db.OpenDeviceDatabase(Quorl::Utf8ToWide(cli.DataDir()), L"Veyra"));
        // The name is written to the store directly, bypassing the CLI. It contains ESC, a newline
        // and U+009B.
        ASSERT_TRUE(db.RenameMacro(1, L"x\x1b[2Jy\nz\u009b"));
    }
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"macro", "list"}, {"macro", "show", "1"}, {"--json", "macro"}}) {
        CliResult r = cli.Run(args);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        // In each of the three output forms, there must be no raw ESC, no C2 9B bytes (U+009B in
        // UTF-8) and no literal newline between y and z.
        EXPECT_EQ(r.out.find('\x1b'), std::string::npos) << r.out;
        EXPECT_EQ(r.out.find("\xC2\x9B"), std::string::npos) << r.out;
        EXPECT_EQ(r.out.find("y\nz"), std::string::npos) << r.out;
        // A backslash after x shows that the ESC was written as an escape rather than being
        // dropped silently.
        EXPECT_NE(r.out.find("x\\"), std::string::npos) << r.out;
    }
    // What is typed keeps its text and loses its control characters.
    CliResult r = cli.Run({"macro", "rename", "1", "Fast\x1b[31m\nrun"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    r = cli.Run({"macro", "list"});
    // With ESC and the newline removed, the printable rest, [31m, stays between Fast and run.
    EXPECT_NE(r.out.find("Fast[31mrun"), std::string::npos) << r.out;
    // A name of 40 characters is refused; the limit is 39.
    r = cli.Run({"macro", "rename", "1", std::string(40, 'n')});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("at most 39 characters"), std::string::npos) << r.err;
}

// A lock that cannot be taken might hide a running window: nothing that changes the store or
// the mouse goes ahead.
TEST_F(TalvaneCliTest, ALockThatCannotBeTakenCountsAsRunning) {
    // The lock file sits in the CLI's runtime folder. Each case puts something there that cannot
    // be taken as a lock.
    const std::string lock = cli.RuntimeDir() + "/Talvane.lock";
    struct Case {
        const char* what;
        std::function<void()> set;
        const char* mentions;
    };
    const Case cases[] = {
        {"a folder", [&] { std::filesystem::create_directories(lock); }, "Talvane.lock"},
        {"a link",
         [&] {
             WriteFileText(folder / "elsewhere", "");
             std::filesystem::create_symlink(folder / "elsewhere", lock);
         },
         "Talvane.lock"},
        {"a runtime folder of another user",
         [&] { ASSERT_EQ(chown(cli.RuntimeDir().c_str(), getuid() + 4242, -1), 0); },
         "XDG_RUNTIME_DIR"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The runtime folder is made again for each case so that what the previous case set up is
        // gone.
        std::filesystem::remove_all(cli.RuntimeDir());
        std::filesystem::create_directories(cli.RuntimeDir());
        // Only root can give the folder to another user. Other users skip this case.
        if (std::string(c.what) == "a runtime folder of another user" && getuid() != 0) {
            continue;  // only root can give a folder away
        }
        c.set();
        CliResult r = cli.Run({"macro", "new"});
        EXPECT_EQ(r.exitCode, 1) << r.out;
        EXPECT_NE(r.err.find(c.mentions), std::string::npos) << r.err;
        // The listing must show no macro 1, which proves the refused macro new created nothing.
        EXPECT_EQ(cli.Run({"macro", "list"}).out.find("  1  "), std::string::npos);
    }
}

TEST_F(TalvaneCliTest, FactoryResetAsksAndResetsMouseAndStore) {
    StartMouse("cable");
    ASSERT_EQ(cli.Run({"dpi", "set", "1", "800"}).exitCode, 0);
    size_t before = Log().size();
    // The answer "n" on stdin declines the reset: exit 1, no reset report, and the 800 is kept.
    CliResult r = cli.Run({"factory-reset"}, "n\n");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_FALSE(Sent(before, "51 0b"));
    EXPECT_EQ(Config(1, L"dpi_group0_value"), L"800");
    r = cli.Run({"factory-reset"}, "y\n");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // This check starts from the offset taken before the declined run, which sent nothing, so the
    // reset report found here came from the "y" run.
    EXPECT_TRUE(Sent(before, "51 0b aa")) << Log().substr(before);
    // After the reset, the store also holds the default of 1000 again.
    EXPECT_EQ(Config(1, L"dpi_group0_value"), L"1000");
}

// A client left at the factory reset's question holds up no other client's command.
TEST_F(TalvaneCliTest, AQuestionLeftUnansweredHoldsUpNoOtherClient) {
    if (!ThroughWindow()) {
        GTEST_SKIP() << "needs a running window";
    }
    StartMouse("cable");
    const std::string socket = cli.RuntimeDir() + "/Talvane.sock";
    RawClient asked(socket);
    // The asked client sends the factory reset and is left at the window's question.
    ASSERT_TRUE(asked.Send(ClientRequest({"factory-reset"}).Line()));
    const std::optional<std::string> question = asked.ReadLine();
    ASSERT_TRUE(question.has_value());
    EXPECT_NE(question->find("\"ask\""), std::string::npos) << *question;
    // Another terminal meanwhile: its command is done, within the guard of ReadToEnd.
    {
        // A second client is handled while the first is still waiting on its question.
        RawClient other(socket);
        ASSERT_TRUE(other.Send(ClientRequest({"dpi", "set", "1", "800"}).Line()));
        const std::optional<std::string> answer = other.ReadToEnd();
        ASSERT_TRUE(answer.has_value()) << "held up behind the question";
        EXPECT_NE(answer->find("\"exit\":0"), std::string::npos) << *answer;
    }
    EXPECT_EQ(Config(1, L"dpi_group0_value"), L"800");
    // The question answered late still takes its turn.
    ASSERT_TRUE(asked.Send(MakeInstanceMessage().Set("answer", "n").Line()));
    const std::optional<std::string> end = asked.ReadToEnd();
    ASSERT_TRUE(end.has_value());
    EXPECT_NE(end->find("nothing was reset"), std::string::npos) << *end;
    EXPECT_EQ(Config(1, L"dpi_group0_value"), L"800");
}

TEST_F(TalvaneCliTest, WatchPrintsWhatTheMouseReportsAndStoresIt) {
    StartMouse("receiver");
    // Level 1 is made active first, so the DPI button press moves the mouse to level 2.
    ASSERT_EQ(cli.Run({"dpi", "active", "1"}).exitCode, 0);
    WatchRun watch(cli, hid);
    ASSERT_TRUE(watch.Printed("connection: receiver, online")) << watch.Output();
    ASSERT_TRUE(watch.Printed("battery: 85%")) << watch.Output();
    // The mouse has been read into the store.
    ASSERT_TRUE(watch.Printed("firmware: R2.01, mouse V1.08")) << watch.Output();
    const size_t before = Log().size();
    mouse->Send("dpi-button");
    EXPECT_TRUE(watch.Printed("dpi level: 2")) << watch.Output();
    // The store keeps the level counting from 0, so level 2 is stored as 1, just as active 1 was
    // stored as 0 in the settings test.
    EXPECT_TRUE(WaitUntil([&] { return Config(1, L"dpi_index") == L"1"; }));
    mouse->Send("battery 40 charging");
    EXPECT_TRUE(watch.Printed("battery: 40%, charging")) << watch.Output();
    mouse->Send("sleep");
    EXPECT_TRUE(watch.Printed("connection: receiver, offline")) << watch.Output();
    mouse->Send("wake");
    EXPECT_TRUE(watch.Printed("connection: receiver, online")) << watch.Output();
    // Unplugging and plugging the receiver back in.
    const size_t shown = watch.Output().size();
    mouse->Send("unplug");
    EXPECT_TRUE(watch.Printed("connection: none")) << watch.Output();
    mouse->Send("plug");
    EXPECT_TRUE(WaitUntil([&] {
        return watch.Output().find("connection: receiver, online", shown) != std::string::npos;
    })) << watch.Output();
    // The DPI button only reported: nothing was sent for it.
    for (const std::string& r : SetFeatures(before)) {
        EXPECT_NE(r.compare(0, 5, "51 40"), 0) << r;
    }
    EXPECT_EQ(watch.End(), 0);
    // Each change once: the level line is not repeated.
    const std::string& out = watch.Output();
    // find and rfind give the same position only if the line appears exactly once.
    EXPECT_EQ(out.find("dpi level: 2"), out.rfind("dpi level: 2")) << out;
}

// What a client sends the window's socket, and what the window answers. Whatever comes, the
// window keeps running and answering, and nothing is stored or sent that was not asked for.
TEST_F(TalvaneCliTest, TheWindowSurvivesBadRequestsAndDoesNothingForThem) {
    if (!ThroughWindow()) {
        GTEST_SKIP() << "needs a running window";
    }
    StartMouse("cable");
    const std::string socket = cli.RuntimeDir() + "/Talvane.sock";
    const std::string db = Db();
    const size_t before = Log().size();
    struct Case {
        const char* what;
        std::string sent;
        const char* answered;  // a part of the error answer
    };
    const Case cases[] = {
        {"garbage", std::string("\x01\xff\x00zz\n", 6), "refused"},
        {"JSON that breaks off", "{\"version\":1,\"request\":\"cli\",\"args\":[\"dpi\"\n",
         "not understood"},
        {"a nested object", "{\"version\":1,\"request\":{\"x\":1}}\n", "nested"},
        {"another version", ClientRequest({"dpi", "set", "1", "800"}).Set("version", 2).Line(),
         "version 2"},
        {"no version", "{\"request\":\"cli\",\"args\":[\"dpi\",\"set\",\"1\",\"800\"]}\n",
         "no protocol version"},
        {"an unknown request", MakeInstanceMessage().Set("request", "format-disk").Line(),
         "no such request"},
        {"arguments of the wrong kind",
         MakeInstanceMessage().Set("request", "cli").Set("args", "dpi set 1 800").Line(),
         "lacks its arguments"},
        {"another data folder",
         ClientRequest({"dpi", "set", "1", "800"}).Set("data", folder / "elsewhere").Line(),
         "nothing was done"},
        {"another mouse", ClientRequest({"dpi", "set", "1", "800"}).Set("mouse", "").Line(),
         "system's devices"},
        {"ten megabytes", "{" + std::string(10 * 1024 * 1024, ' ') + "}\n", "longer than"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case gets a new connection, so each one is answered on its own.
        RawClient client(socket);
        ASSERT_TRUE(client.Connected());
        client.Send(c.sent);  // the window may stop reading a long one early
        const std::optional<std::string> answer = client.ReadToEnd();
        ASSERT_TRUE(answer.has_value());
        EXPECT_NE(answer->find(c.answered), std::string::npos) << *answer;
    }
    // Half a request, then silence: dropped after the window's idle time.
    {
        RawClient half(socket);
        ASSERT_TRUE(half.Connected());
        half.Send("{\"version\":1,\"request\":\"cli\",");
        // An empty string, rather than no value at all, means the window closed the connection
        // without answering.
        EXPECT_EQ(half.ReadToEnd(), "");
    }
    // Clients that go away in the middle of their answer, or of a watch.
    for (const char* command : {"button", "watch"}) {
        RawClient gone(socket);
        ASSERT_TRUE(gone.Connected());
        gone.Send(ClientRequest({"--json", command}).Line());
        if (std::string(command) == "watch") {
            ASSERT_TRUE(gone.ReadLine().has_value());
        }
        gone.Close();
    }
    // Fifty at once, of every kind above; they all end, and the window stays responsive.
    {
        std::vector<std::thread> clients;
        // i % 5 picks among five kinds of client, so ten clients of each kind run at once.
        for (int i = 0; i < 50; ++i) {
            clients.emplace_back([&, i] {
                RawClient client(socket);
                switch (i % 5) {
                    case 0:
                        break;  // silent
                    case 1:
                        client.Send("nonsense\n");
                        break;
                    case 2:
                        client.Send(ClientRequest({"dpi"}).Line());
                        break;
                    case 3:
                        client.Send(ClientRequest({"dpi"}).Set("version", 7).Line());
                        break;
                    default:
                        client.Send("{\"version\":1,");
                        break;
                }
                client.ReadToEnd();
            });
        }
        for (std::thread& t : clients) {
            t.join();
        }
    }
    // After everything above, the window is still running, the store's bytes are unchanged, and
    // nothing has been set on the mouse.
    EXPECT_TRUE(window->Running());
    EXPECT_EQ(Db(), db);
    EXPECT_TRUE(SetFeatures(before).empty()) << Log().substr(before);
    // And a real command still goes through.
    CliResult r = cli.Run({"dpi", "set", "1", "800"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(Config(1, L"dpi_group0_value"), L"800");
    // This check starts from before the bad requests, which were shown to send nothing, so the
    // report found here comes from this command.
    EXPECT_TRUE(Sent(before, "51 40")) << Log().substr(before);
}

// Another user's process: the socket's mode keeps it out, and the window's own check refuses
// it even through a socket opened to all.
TEST_F(TalvaneCliTest, TheWindowTakesNothingFromAnotherUser) {
    if (!ThroughWindow()) {
        GTEST_SKIP() << "needs a running window";
    }
    if (getuid() != 0) {
        GTEST_SKIP() << "only root can connect as another user";
    }
    StartMouse("cable");
    const std::string socket = cli.RuntimeDir() + "/Talvane.sock";
    const std::string db = Db();
    const std::string line = MakeInstanceMessage()
                                 .Set("request", "cli")
                                 .Set("args", std::vector<std::string>{"dpi", "set", "1", "800"})
                                 .Set("folder", folder.Path())
                                 .Set("config", folder / "config")
                                 .Set("data", folder / "data")
                                 .Set("mouse", hid)
                                 .Line();
    // The child process drops to uid 4242 before connecting. Its exit code says how far it got: 2
    // if setuid failed, 3 if it could not connect, 4 if the connection closed without an answer, 1
    // otherwise.
    auto asAnotherUser = [&] {
        const pid_t pid = fork();
        if (pid == 0) {
            if (setuid(4242) != 0) {
                _exit(2);
            }
            RawClient client(socket);
            if (!client.Connected()) {
                _exit(3);
            }
            client.Send(line);
            const std::optional<std::string> answer = client.ReadToEnd();
            _exit(answer && answer->empty() ? 4 : 1);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    // With the folders and socket as the window left them, a different user cannot connect at all.
    EXPECT_EQ(asAnotherUser(), 3) << "the socket's mode lets nobody else connect";
    // Open the way through the file system, so that only the window's own check is left.
    ASSERT_EQ(chmod(folder.Path().c_str(), 0711), 0);
    ASSERT_EQ(chmod(cli.RuntimeDir().c_str(), 0711), 0);
    ASSERT_EQ(chmod(socket.c_str(), 0666), 0);
    // Now the connection succeeds, but the window closes it without answering, and the store's
    // bytes stay unchanged.
    EXPECT_EQ(asAnotherUser(), 4) << "closed without an answer";
    EXPECT_EQ(Db(), db);
    EXPECT_TRUE(window->Running());
}

// talvane-cli before a window that answers wrongly: it says so, exits 1 and does nothing alone.
TEST_F(TalvaneCliTest, AWrongAnswerFromTheWindowIsAFailureWithAMessage) {
    if (ThroughWindow()) {
        GTEST_SKIP() << "plays a window of its own";
    }
    StartMouse("cable");
    ScopedEnv runtime("XDG_RUNTIME_DIR", cli.RuntimeDir());
    InstanceLock lock;
    // The test takes the lock itself, so the CLI treats it as a running window and talks to the
    // fake socket below.
    ASSERT_EQ(lock.TryTake(), InstanceLockState::kTaken);
    struct Case {
        const char* what;
        std::string answer;  // sent after the request has been read; then the end
        const char* said;
    };
    const Case cases[] = {
        {"an older window", "refused\n", "older release"},
        {"another version", MakeInstanceMessage().Set("version", 2).Set("exit", 0).Line(),
         "version 2"},
        {"garbage", "\x01\x02{{{\n", "not understood"},
        {"an answer that breaks off",
         MakeInstanceMessage().Set("out", "DPI level 1 set").Line() + "{\"version\":1,\"ex",
         "ended the connection"},
        {"an error", InstanceErrorAnswer("the store is busy").Line(), "the store is busy"},
    };
    const std::string db = Db();
    const size_t before = Log().size();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = cli.RuntimeDir() + "/Talvane.sock";
        // The socket file left by the previous case is removed before binding again.
        std::filesystem::remove(path);
        const int listener = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // Copying one byte less than sun_path holds keeps the zero-filled terminator in place.
        std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
        ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        ASSERT_EQ(listen(listener, 4), 0);
        // The client is forked from this process: only once the fake is parked in poll(),
        // holding no allocator lock, so the child cannot inherit one taken mid-start.
        std::atomic<bool> parked{false};
        // The fake window waits up to 30 seconds for the CLI, reads its request up to the newline,
        // sends this case's canned answer and closes the connection.
        std::thread fake([&] {
            pollfd waiting = {listener, POLLIN, 0};
            parked = true;
            if (poll(&waiting, 1, 30000) <= 0) {
                return;  // the client never asked: the test fails on its exit code
            }
            const int fd = accept(listener, nullptr, nullptr);
            std::string request;
            char byte;
            while (recv(fd, &byte, 1, 0) == 1 && byte != '\n') {
                request += byte;
            }
            send(fd, c.answer.data(), c.answer.size(), MSG_NOSIGNAL);
            close(fd);
        });
        // The loop waits until the fake has set parked, then 50 ms more, so that it is inside
        // poll() before the CLI is started.
        while (!parked) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        CliResult r = cli.Run({"dpi", "set", "1", "800"});
        // The fake thread is joined only after the CLI has returned, and the listener is closed
        // before the next case binds the path again.
        fake.join();
        close(listener);
        EXPECT_EQ(r.exitCode, 1) << r.out;
        // Every wrong answer must give exit 1 and one prefixed line naming what went wrong.
        EXPECT_EQ(r.err.rfind("talvane-cli: ", 0), 0u) << r.err;
        EXPECT_NE(r.err.find(c.said), std::string::npos) << r.err;
    }
    // No case may lead the CLI to go on by itself: the store's bytes and the mouse stay as they
    // were.
    EXPECT_EQ(Db(), db);
    EXPECT_TRUE(Untouched(before)) << Log().substr(before);
}

// File names are the caller's: relative ones from its working folder, shown as typed.
TEST_F(TalvaneCliTest, RelativeFileNamesAreTakenFromTheCallersFolder) {
    StartMouse("cable");
    const std::string work = folder / "work";
    std::filesystem::create_directories(work);
    // Relative names are taken from this working folder and echoed back exactly as typed.
    cli.SetFolder(work);
    ASSERT_EQ(cli.Run({"macro", "new"}).exitCode, 0);
    CliResult r = cli.Run({"macro", "export", "1", "mine"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("written to mine.xml"), std::string::npos) << r.out;
    // The file lands inside work, the folder the caller is in.
    EXPECT_TRUE(std::filesystem::is_regular_file(work + "/mine.xml"));
    r = cli.Run({"macro", "import", "mine.xml"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("Imported mine.xml as macro 2"), std::string::npos) << r.out;
    r = cli.Run({"profile", "export", "1", "p.xml"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // A profile file given by a relative name is read from the same folder.
    r = cli.Run({"--profile", "2", "profile", "import", "p.xml"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
}

}  // namespace
