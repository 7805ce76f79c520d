// The macro device form decoder over any bytes read back from the mouse: it stores at most the
// whole items that arrived, as one macro bound to the button, or nothing.
#include <cstdint>
#include <cstdlib>

#include "app/device/DeviceCommands.h"
#include "app/device/DeviceTrace.h"
#include "app/device/HidDeviceManager.h"
#include "app/device/MacroFlash.h"
#include "app/device/MacroTransfer.h"
#include "app/device/Sleeper.h"
#include "app/store/DeviceDataDB.h"
#include "fuzz/FuzzStore.h"

namespace {

// No time passes: the decoder's time stamps come from the items alone.
class StillClock : public Sleeper {
public:
    void SleepMs(int) override {}
    int64_t NowMs() override { return 1000; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = [] {
        SetDeviceTraceHook([](std::string_view) {});
        return true;
    }();
    (void)quiet;
    DeviceDataDB& db = fuzz::TemporaryStore();
    StillClock clock;
    HidDeviceManager hid(nullptr, &clock);  // no mouse: the name read fails, as when asleep
    DeviceCommands commands(hid, db);
    MacroFlash flash(fuzz::TemporaryFolder() + "macro_flash.dat");
    MacroTransfer macros(commands, db, flash, clock);
    macros.SetLanguage([] { return 1033; }, [](int) { return std::wstring(L"Macro"); });
    const int button = size > 0 ? data[0] % 8 : 0;
    const int macroId = macros.DecodeDeviceMacro(1, button, data, size);
    if (macroId != 0) {
        MacroEventList events;
        db.ListMacroEvents(macroId, events);
        if (size < 6 || events.size() > (size - 6) / 4) {
            fuzz::Fail("the decoder stored more items than the bytes hold");
        }
        db.DeleteMacro(macroId);
    }
    return 0;
}
