// The program entry: one copy at a time; settles the language, prepares the data folders and
// runs the main window, shown or hidden in the tray ("-hide"). With --console it instead picks
// the model, opens its database, reads the mouse into the store, says what it found on
// standard output and ends.
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "app/cli/CliWindowRunner.h"
#include "app/console/ConsoleSessionView.h"
#include "app/device/DeviceSession.h"
#include "app/device/StartModel.h"
#include "app/device/VirtualHidBackend.h"
#include "app/devicedesc/DeviceDescription.h"
#include "app/devicedesc/DeviceList.h"
#include "app/mainwnd/DeviceMainDlg.h"
#include "app/platform/InstanceClient.h"
#include "app/platform/InstanceLock.h"
#include "app/platform/InstanceServer.h"
#include "app/runtime/DeviceRuntime.h"
#include "app/settings/Settings.h"
#include "app/startup/Paths.h"
#include "app/startup/Startup.h"
#include "app/startup/StartupTimes.h"
#include "app/store/DeviceDataDB.h"
#include "quorl/core/Utf8.h"
#include "quorl/platform/HeadlessPlatform.h"
#include "quorl/render/Manager.h"

// The program's resource bundle (TalvaneResources.c, compiled at build time).
extern "C" struct _GResource* talvane_resources_get_resource(void);
extern "C" void talvane_resources_register_resource(void);

namespace {

void PrintHelp() {
    std::puts(
        "Usage: talvane [-hide] [--virtual-mouse[=cable|receiver|bluetooth]] [--virtual-dir DIR]\n"
        "               [--console] [--quit] [--reload-texts] [--help] [--version]\n"
        "\n"
        "Configures the mice of the Talvane family.\n"
        "\n"
        "  -hide                 start hidden in the tray\n"
        "  --virtual-mouse[=M]   start a virtual mouse of our own (cable by default) and use it\n"
        "  --virtual-dir DIR     use the running talvane-virtual-mouse whose folder is DIR\n"
        "                        (TALVANE_VIRTUAL_HID_DIR does the same)\n"
        "  --console             no window: read the mouse into the store, print it and exit\n"
        "  --quit                end the running copy\n"
        "  --reload-texts        let the running copy show its texts again in the stored language\n"
        "  --help                show this text and exit\n"
        "  --version             show the version and exit\n"
        "\n"
        "Settings:  $XDG_CONFIG_HOME/Talvane/settings.ini\n"
        "Databases: $XDG_DATA_HOME/Talvane/db/");
}

// The model to start with (the one attached when only one is, else the last chosen), stored
// as the choice.
int SettleStartModel(const DeviceList& devices, DeviceRuntime& runtime) {
    const int deviceType = ChooseStartModel(
        devices, runtime.HasBackend() ? &runtime.Backend() : nullptr, ReadDeviceType());
    if (deviceType != 0) {
        WriteDeviceType(deviceType);
    }
    return deviceType;
}

// Reads the mouse into the store and says what it found.
int RunConsole(DeviceRuntime::Options device) {
    const int language = SettleLanguage();
    CreateDataFolders();

    // Without a list no model matches and the database is "_data.db".
    DeviceList devices;
    LoadDeviceList(DeviceListPath(GetProgramDataFolder()), devices);

    // The mouse: a virtual one when asked for (it plays the last chosen model), else the real
    // devices.
    DeviceRuntime runtime;
    std::string problem;
    device.deviceType = devices.SelectDeviceType(ReadDeviceType());
    if (!runtime.OpenBackend(device, problem)) {
        std::fprintf(stderr, "talvane: %s\n", problem.c_str());
        return 1;
    }
    const int deviceType = SettleStartModel(devices, runtime);
    const bool opened = OpenModelDatabase(devices.ModelName(deviceType));
    DeviceDataDB& store = DeviceDataDB::Instance();
    std::printf("Talvane: language %d, model %d, %s %s\n", language, deviceType,
                opened ? "opened" : "could not open", store.Path().c_str());
    ConsoleSessionView view(stdout);
    runtime.Connect(view, devices, deviceType, store);
    if (!runtime.Connected()) {
        for (const std::string& line :
             runtime.DescribeUnopenedMouse(devices.ModelName(deviceType))) {
            std::printf("%s\n", line.c_str());
        }
    } else if (runtime.Session().InitialSync()) {
        const int profile = runtime.Session().CurrentProfile();
        std::wstring count, level;
        store.GetConfigValue(profile, L"dpi_count", count);
        store.GetConfigValue(profile, L"dpi_index", level);
        std::printf("Read the mouse into profile %d: %s DPI levels, level %d active\n", profile,
                    Quorl::WideToUtf8(count).c_str(), LeadingDecimal(level) + 1);
    }
    runtime.CloseBluetoothBattery();  // before the view goes
    return 0;
}

// What talvane-cli's commands, run in this process for its clients, use of the window.
class WindowForCommands : public CliWindow {
public:
    WindowForCommands(DeviceMainDlg& window, const DeviceList& devices)
        : window_(window), devices_(devices) {}
    DeviceRuntime& Runtime() override { return window_.Runtime(); }
    const DeviceList& Devices() override { return devices_; }
    SessionViewFanOut& WorkerViews() override { return window_.WorkerViews(); }
    void RefreshPagesFromStore() override { window_.RefreshPagesFromStore(); }
    void CallOnUiThread(std::function<void()> call) override {
        window_.CallOnUiThread(std::move(call));
    }
    void AutoProfileRulesChanged() override { window_.AutoProfileRulesChanged(); }

private:
    DeviceMainDlg& window_;
    const DeviceList& devices_;
};

// The main window until it quits; a missing display is said and ends the program.
int RunWindow(DeviceRuntime::Options device, bool hidden) {
    SettleLanguage();
    CreateDataFolders();
    MarkStartup("language and data folders");
    if (dynamic_cast<Quorl::HeadlessPlatform*>(&Quorl::Platform::Current()) != nullptr) {
        std::fprintf(stderr,
                     "talvane: cannot open a window (no display?): the window needs an X display, "
                     "which Wayland desktops offer through XWayland; --console works without\n");
        return 1;
    }
    MarkStartup("platform");
    Quorl::Manager::InitGdiplus();
    Quorl::Manager::SetFontName(L"Arial");
    // The skins lie with the other data, which an installed program keeps apart from itself.
    Quorl::Manager::SetProgramFolder(GetProgramDataFolder());
    talvane_resources_register_resource();
    Quorl::Manager::SetInstance(talvane_resources_get_resource());
    DeviceList devices;
    LoadDeviceList(DeviceListPath(GetProgramDataFolder()), devices);
    device.deviceType = devices.SelectDeviceType(ReadDeviceType());
    MarkStartup("resources and model list");
    DeviceRuntime runtime;
    std::string problem;
    if (!runtime.OpenBackend(device, problem)) {
        std::fprintf(stderr, "talvane: %s\n", problem.c_str());
    }
    MarkStartup("device back end");
    int code = 1;
    {
        const DeviceList known = devices;
        DeviceMainDlg window(runtime, std::move(devices));
        WindowForCommands forCommands(window, known);
        CliWindowRunner commands(forCommands);
        // Other copies of this user ask over the instance socket, and talvane-cli hands its
        // commands to this process there; without it they still find the lock: a second copy
        // leaves without bringing this one forward, talvane-cli refuses changes.
        InstanceServer instances;
        if (!instances.Start(
                [&window](InstanceRequest r) { window.TakeInstanceRequest(r); },
                [&commands](InstanceMessage request, std::unique_ptr<InstanceConnection> client) {
                    commands.Take(std::move(request), std::move(client));
                })) {
            std::fprintf(stderr, "talvane: %s\n", instances.Problem().c_str());
        }
        MarkStartup("instance server");
        code = window.Run(!hidden);
        instances.Stop();
        commands.Stop();
    }
    Quorl::Manager::UnInitGdiplus();
    return code;
}

}  // namespace

int main(int argc, char** argv) {
    MarkStartup("main");
    std::string virtualMode;
    bool console = false;
    std::optional<InstanceRequest> request;
    // "-hide" anywhere, also inside a longer argument.
    bool hidden = false;
    std::string virtualDir = VirtualHidBackend::FolderFromEnvironment();
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--virtual-mouse") {
            virtualMode = "cable";
            continue;
        }
        if (arg.starts_with("--virtual-mouse=")) {
            virtualMode = arg.substr(16);
            if (virtualMode != "cable" && virtualMode != "receiver" && virtualMode != "bluetooth") {
                std::fprintf(stderr,
                             "talvane: --virtual-mouse takes cable, receiver or bluetooth\n");
                return 2;
            }
            continue;
        }
        if (arg == "--virtual-dir") {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "talvane: --virtual-dir needs a folder\n");
                return 2;
            }
            virtualDir = argv[++i];
            continue;
        }
        if (arg == "--quit" || arg == "--reload-texts") {
            request = arg == "--quit" ? InstanceRequest::kQuit : InstanceRequest::kReloadTexts;
            continue;
        }
        if (arg == "--console") {
            console = true;
            continue;
        }
        if (arg.find("-hide") != std::string::npos) {
            hidden = true;
        }
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            PrintHelp();
            return 0;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("talvane %s\n", TALVANE_VERSION);
            return 0;
        }
    }

    // One copy at a time; talvane-cli also leaves the mouse alone while this is held.
    InstanceLock instance;
    switch (instance.TryTake()) {
        case InstanceLockState::kTaken:
            break;
        case InstanceLockState::kHeldElsewhere:
            // The running copy comes forward (or takes the request); this one leaves.
            if (!SendInstanceRequest(request.value_or(InstanceRequest::kComeForward))) {
                std::printf("Talvane is already running\n");
            } else if (!request) {
                std::printf("Talvane is already running; it was brought forward\n");
            }
            return 0;
        case InstanceLockState::kUnavailable:
            // Another copy may hold what cannot be taken; two would fight over the mouse.
            std::fprintf(stderr, "Talvane: cannot take the single-instance lock: %s\n",
                         instance.Problem().c_str());
            return 1;
    }

    MarkStartup("instance lock");
    if (request) {
        std::fprintf(stderr, "talvane: no running copy to ask\n");
        return 1;
    }
    const DeviceRuntime::Options device{virtualMode, virtualDir, 0};
    return console ? RunConsole(device) : RunWindow(device, hidden);
}
