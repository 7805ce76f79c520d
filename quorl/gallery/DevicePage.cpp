// The gallery's page of device widgets: the DPI level and polling-rate buttons, the DPI scale
// and the hue strip at the design's scale and at 1.4 side by side, over the DPI area and the
// model pictures; the battery gauge at several levels and the connection plate with the
// English and Russian connection texts.
#include <cstdio>
#include <fstream>
#include <map>
#include <string>

#include "quorl/controls/container/MPanel.h"
#include "quorl/controls/picture/MPicture.h"
#include "quorl/controls/text/CArea.h"
#include "quorl/controls/text/MText.h"
#include "quorl/core/Utf8.h"
#include "quorl/device/BatteryCtrl.h"
#include "quorl/device/CColorPalette.h"
#include "quorl/device/CColorSelect.h"
#include "quorl/device/CDeviceState.h"
#include "quorl/device/CirclePalette.h"
#include "quorl/device/ColorButtonEx.h"
#include "quorl/device/DPIControl.h"
#include "quorl/device/DPISlider.h"
#include "quorl/device/LightSlider.h"
#include "quorl/device/MPalette.h"
#include "quorl/device/PaletteBar.h"
#include "quorl/gallery/GalleryPage.h"
#include "quorl/render/Manager.h"

namespace Quorl::Gallery {
namespace {

// Once every control is built, this value is handed to the manager's SetMTimer.
constexpr UINT kAnimationMs = 10;
constexpr ARGB kStateText = 0xFFB8D3EF;

// Texts 50–55 of a language file (program folder's language/<id>.lan); the ids where missing.
std::map<int, std::wstring> ConnectionTexts(const char* language) {
    std::map<int, std::wstring> out;
    // The program folder's text and "language/" are joined directly. If the file cannot be opened,
    // the loop reads nothing and all six ids fall back to their own numbers.
    std::ifstream in(WideToUtf8(Manager::GetProgramFolder().GetString()) + "language/" + language +
                     ".lan");
    std::string line;
    while (std::getline(in, line)) {
        const auto eq = line.find('=');
        // The '=' test comes first, so an empty line is skipped before line[0] is read.
        if (eq == std::string::npos || line[0] == ';') {
            continue;
        }
        int id = 0;
        // A key that stoi cannot parse skips the line. stoi reads a leading number and ignores
        // what follows it, so "52 =x" still gives id 52.
        try {
            id = std::stoi(line.substr(0, eq));
        } catch (...) {
            continue;
        }
        if (id >= 50 && id <= 55) {
            std::string text = line.substr(eq + 1);
            // A trailing '\r' from a file with CRLF line ends is dropped. For example,
            // "52=Connected\r" gives the text "Connected".
            if (!text.empty() && text.back() == '\r') {
                text.pop_back();
            }
            out[id] = Utf8ToWide(text);
        }
    }
    // emplace leaves ids that were read untouched and adds only the missing ones, so the at(t)
    // calls in StatusBand always find all six ids.
    for (int id = 50; id <= 55; ++id) {
        out.emplace(id, std::to_wstring(id));
    }
    return out;
}

class DevicePage : public GalleryPage {
public:
    // Both columns and the pickers are built before the timer starts. The columns sit at x 20 and
    // 540 at scales 1.0 and 1.4, and the pickers at x 1180.
    void Build(MDialog& dialog, PaintManager& manager, CRect) override {
        StatusBand(dialog, manager);
        Column(dialog, manager, 20, 1.0f, L"device/veyra_mouse.png", 300);
        Column(dialog, manager, 540, 1.4f, L"device/veyralite_mouse.png", 400);
        Pickers(dialog, manager, 1180);
        manager.SetMTimer(kAnimationMs);
    }

    // The typed value of a DPI level, once its editing ended, for the window test.
    LRESULT OnNotify(MDialog&, UINT id, UINT code, UINT, LONG) override {
        // Only NOTIFY_EDITEND for an id held in m_levels is printed, and the output is flushed at
        // once so that the test reading the pipe sees it. Every notification returns 1.
        if (code == NOTIFY_EDITEND) {
            if (auto it = m_levels.find(id); it != m_levels.end()) {
                std::printf("value %u %d\n", id, it->second->GetValue());
                std::fflush(stdout);
            }
        }
        return 1;
    }

private:
    // m_levels holds the DPI level buttons of both columns, keyed by id: 115 to 119 and 1115 to
    // 1119.
    std::map<UINT, ColorButtonEx*> m_levels;

    // The title bar's widgets: they keep their pixel sizes at every scale.
    void StatusBand(MDialog& dialog, PaintManager& manager) {
        auto* band = static_cast<CArea*>(
            manager.AddControl(new CArea(&dialog, 900, CRect(0, 0, 1160, 150), TRUE, TRUE)));
        band->SetTransparent(100, 100, RGB(16, 22, 30));
        struct Gauge {
            int level, state;
            const wchar_t* label;
        };
        const Gauge gauges[] = {{0, 0, L"0 %"},    {15, 0, L"15 %"},   {30, 0, L"30 %"},
                                {60, 0, L"60 %"},  {100, 0, L"100 %"}, {60, 1, L"60 % charging"},
                                {0, 2, L"unknown"}};
        // Gauges start at x 20 and step 160 to 980; the last one ends at 1105, inside the 1160
        // band. Their ids are 41, 141 and so on up to 641, and the labels under them use 800 + id,
        // from 841 to 1441.
        int x = 20;
        UINT id = 41;
        for (const Gauge& g : gauges) {
            auto* battery = static_cast<BatteryCtrl*>(manager.AddControl(
                new BatteryCtrl(&dialog, id, CRect(x, 11, x + 125, 39), TRUE, TRUE)));
            battery->SetImage(L"icon\\icon_battery_bkg.png", 1);
            battery->SetBatteryIcon(L"icon\\icon_batteryvalue.png", L"icon\\icon_charge.png");
            battery->SetTextColor(Color(kStateText));
            battery->SetBatteryInfo(g.level, g.state);
            Label(dialog, manager, 800 + id, CRect(x, 40, x + 120, 56), g.label);
            x += 160;
            id += 100;
        }
        const char* languages[] = {"1033", "1049"};
        for (int row = 0; row < 2; ++row) {
            const auto texts = ConnectionTexts(languages[row]);
            int px = 20;
            for (int t = 50; t <= 55; ++t) {
                const int y = 66 + row * 40;
                // Plate ids are 42 + 100 per text plus 1000 for the second row, which gives 42 to
                // 542 and 1042 to 1542. The rows sit at y 66 and 106.
                auto* plate = static_cast<CDeviceState*>(manager.AddControl(new CDeviceState(
                    &dialog, 42 + 100 * (t - 50) + row * 1000, CRect(px, y, px + 100, y + 27),
                    texts.at(t).c_str(), TRUE, TRUE)));
                plate->SetImage(L"img_area.png", 4);
                plate->SetTextColor(Color(kStateText));
                plate->SetFont(L"Arial", 14, 0);
                // Placed one after the other as the plates fit themselves; the widest text
                // gets the room it takes.
                px += 185;
            }
        }
    }

    // One column of scaled widgets in a panel (as the main window's pages hold them), over
    // the DPI area and a model picture.
    void Column(MDialog& dialog, PaintManager& manager, int x0, float s, const wchar_t* model,
                int modelWidth) {
        // S scales and truncates. At 1.4, S(430) is 602 and S(12) is 16.
        auto S = [s](int v) { return static_cast<int>(v * s); };
        const int y0 = 170;
        // The second column's ids are offset by 1000 from the first column's. s is compared
        // exactly, which works because the caller passes the literal 1.0f.
        const UINT base = s == 1.0f ? 0 : 1000;
        Label(dialog, manager, 700 + base, CRect(x0, y0 - 18, x0 + 300, y0 - 2),
              s == 1.0f ? L"scale 1.0" : L"scale 1.4");
        auto* panel = static_cast<MPanel*>(manager.AddControl(
            new MPanel(&dialog, 600 + base, CRect(x0, y0, x0 + S(440), y0 + S(430)), TRUE)));
        panel->SetScrollEnabled(FALSE);
        auto* area = static_cast<MPicture*>(panel->AddControl(
            new MPicture(panel, 111 + base, CRect(x0, y0, x0 + S(440), y0 + S(430)), TRUE, TRUE)));
        area->SetImage(L"img_area_content.png", 1);
        area->SetShowMode(SHOW_MODE_FRAME, 10);
        // The model, behind the DPI levels as on the home page.
        const int modelHeight = modelWidth * 340 / 220;
        // The picture is two thirds of the model's size, and its right edge is 8 pixels inside the
        // area. At scale 1.0 with x0 = 20 this gives CRect(260, 178, 452, 486).
        auto* picture = static_cast<MPicture*>(
            panel->AddControl(new MPicture(panel, 112 + base,
                                           CRect(x0 + S(440) - modelWidth * 2 / 3, y0 + S(8),
                                                 x0 + S(440) - 8, y0 + S(8) + modelHeight * 2 / 3),
                                           TRUE, TRUE)));
        picture->SetImage(model, 1);
        picture->SetShowMode(SHOW_MODE_STRETCH, 0);

        // The fifth level has colour 0, so SetColor is skipped for it. Its button is disabled in
        // the 1.4 column, because i != 4 || s == 1.0f is false only for i = 4 at that scale.
        const ARGB levelColours[5] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFA500, 0};
        const wchar_t* levelTitles[5] = {L"400", L"800", L"1200", L"3600", L"16000"};
        for (int i = 0; i < 5; ++i) {
            const int y = y0 + S(20 + 40 * i);
            auto* b = static_cast<ColorButtonEx*>(panel->AddControl(new ColorButtonEx(
                panel, 115 + i + base, CRect(x0 + S(20), y, x0 + S(120), y + S(30)), levelTitles[i],
                TRUE, i != 4 || s == 1.0f)));
            b->SetGroupName(L"MOUSE_DPICTRL");
            // Each level is recorded here so that OnNotify can read its value once editing ends.
            m_levels[115 + i + base] = b;
            b->SetShowEdit(TRUE);
            b->SetFontWidth(S(12));
            if (levelColours[i]) {
                b->SetColor(Color(levelColours[i]));
            }
            b->SetCheck(i == 0);
        }
        // The slider's left edge and width are scaled separately, so at 1.4 it spans x0 + 14 to x0
        // + 560.
        auto* slider = static_cast<DPISlider*>(panel->AddControl(new DPISlider(
            panel, 120 + base, CRect(x0 + S(10), y0 + S(230), x0 + S(10) + S(390), y0 + S(280)),
            TRUE, TRUE)));
        slider->SetScaleValue(s);
        slider->SetImage(L"img_dpi_bar.png", 4);
        slider->SetFont(L"Arial", S(11), 0);
        slider->SetProgress(16);

        const wchar_t* rates[4] = {L"125Hz", L"250Hz", L"500Hz", L"1000Hz"};
        for (int i = 0; i < 4; ++i) {
            const int x = x0 + S(20 + 100 * i);
            auto* b = static_cast<ColorButtonEx*>(panel->AddControl(new ColorButtonEx(
                panel, 128 + i + base, CRect(x, y0 + S(300), x + S(90), y0 + S(330)), rates[i],
                TRUE, TRUE)));
            b->SetGroupName(L"REPORTRATE");
            // The rate buttons reuse the first four level colours.
            b->SetColor(Color(levelColours[i]));
            b->SetFontWidth(S(12));
            b->SetCheck(i == 0);
        }
        Label(dialog, manager, 197 + base, CRect(x0 + S(20), y0 + S(350), x0 + S(300), y0 + S(366)),
              L"hue (PaletteBar)", panel);
        // Only the bar's position is scaled; its width stays 370 at both scales.
        auto* hue = static_cast<PaletteBar*>(panel->AddControl(
            new PaletteBar(panel, 198 + base,
                           CRect(x0 + S(20), y0 + S(370), x0 + S(20) + 370, y0 + S(390)), TRUE)));
        hue->SetImage(L"img_slider_bar.png", 4);
        hue->SetThumbPos(120);
    }

    // The pickers the program does not create, at the design's size.
    void Pickers(MDialog& dialog, PaintManager& manager, int x0) {
        Label(dialog, manager, 2700, CRect(x0, 152, x0 + 360, 168), L"pickers, scale 1.0");
        // The panel runs from y 170 to 890, and the children added to it below are placed in
        // dialog coordinates.
        auto* panel = static_cast<MPanel*>(
            manager.AddControl(new MPanel(&dialog, 2600, CRect(x0, 170, x0 + 370, 890), TRUE)));
        panel->SetScrollEnabled(FALSE);
        Label(dialog, manager, 2701, CRect(x0, 175, x0 + 360, 191), L"LightSlider", panel);
        auto* light = static_cast<LightSlider*>(panel->AddControl(
            new LightSlider(panel, 2185, CRect(x0, 195, x0 + 300, 235), TRUE, TRUE)));
        light->SetThumbImage(L"img_slider_bar.png");
        Label(dialog, manager, 2702, CRect(x0, 245, x0 + 360, 261), L"CColorSelect", panel);
        auto* row = static_cast<CColorSelect*>(
            panel->AddControl(new CColorSelect(panel, 2640, CRect(x0, 265, x0 + 200, 295), TRUE)));
        row->SetColorIndex(4);
        Label(dialog, manager, 2703, CRect(x0, 305, x0 + 360, 321), L"MPalette", panel);
        auto* palette = static_cast<MPalette*>(
            panel->AddControl(new MPalette(panel, 2620, CRect(x0, 325, x0 + 360, 475), TRUE)));
        palette->SetThumbImage(L"img_palette_thumb.png");
        Label(dialog, manager, 2704, CRect(x0, 485, x0 + 360, 501), L"CirclePalette", panel);
        panel->AddControl(
            new CirclePalette(panel, 2660, CRect(x0 + 60, 505, x0 + 300, 745), TRUE, TRUE));
        // This palette is added to the dialog, not to the pickers panel. Its y range of 612 to 872
        // lies below the scale-1.0 column, which ends at 600.
        Label(dialog, manager, 2706, CRect(20, 612, 400, 628), L"CColorPalette, scale 1.0");
        manager.AddControl(new CColorPalette(&dialog, 2800, CRect(20, 632, 408, 872), TRUE));
        Label(dialog, manager, 2705, CRect(x0, 755, x0 + 360, 771), L"DPIControl", panel);
        // Two controls show 800 and 1600, red and green, on y 775 to 815 and 825 to 865. Both get
        // SetCheck(TRUE), but only the first gets a true check state.
        for (int i = 0; i < 2; ++i) {
            auto* level = static_cast<DPIControl*>(panel->AddControl(new DPIControl(
                panel, 2700 + 10 * i, CRect(x0, 775 + 50 * i, x0 + 240, 815 + 50 * i), TRUE)));
            level->SetDPIValue(800 * (i + 1));
            level->SetColor(i == 0 ? RGB(255, 0, 0) : RGB(0, 255, 0));
            level->SetCheck(TRUE);
            level->SetCheckState(i == 0);
        }
    }

    // With a panel given, the label is a child of that panel; otherwise it is added to the manager
    // with the dialog as its parent. Either way it gets the same text colour.
    static void Label(MDialog& dialog, PaintManager& manager, UINT id, CRect rect,
                      const wchar_t* text, MPanel* panel = nullptr) {
        MText* label =
            panel
                ? static_cast<MText*>(panel->AddControl(new MText(panel, id, rect, text, TRUE)))
                : static_cast<MText*>(manager.AddControl(new MText(&dialog, id, rect, text, TRUE)));
        label->SetTextColor(Color(0xFFE0E8F0));
    }
};

const GalleryPageEntry kDevice("device", L"Device widgets", {1560, 900},
                               [] { return std::unique_ptr<GalleryPage>(new DevicePage()); });

}  // namespace
}  // namespace Quorl::Gallery
