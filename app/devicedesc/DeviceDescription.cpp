/*
 * Reads a mouse's description XML into a DeviceDescription and works out where its pictures and
 * button list go on screen. LoadDeviceDescription walks the document in a set order: pictures,
 * then the firmware link, then the key list. It reports each section it found in a
 * DescriptionReadResult and passes every key's rect text to SplitButtonRect. The remaining helpers
 * build file paths or do plain size arithmetic, and OpenModelDatabase switches the shared device
 * store to one model.
 */
#include "app/devicedesc/DeviceDescription.h"

#include "app/devicedesc/AttributeNumbers.h"
#include "app/startup/Paths.h"
#include "app/store/DeviceDataDB.h"
#include "app/xml/XmlDocument.h"
#include "quorl/core/Utf8.h"

// Fields are separated by '#': point1 takes the first and third fields, point2 the second and
// third. With only one '#', as in "10#25", the second take finds no '#' and yields an empty field,
// which leaves "25" as the third field.
void SplitButtonRect(std::wstring_view rect, ButtonPoint& point1, ButtonPoint& point2) {
    auto take = [](std::wstring_view& rest) {
        const size_t mark = rest.find(L'#');
        if (mark == std::wstring_view::npos) {
            return std::wstring_view();
        }
        const std::wstring_view part = rest.substr(0, mark);
        rest.remove_prefix(mark + 1);
        return part;
    };
    std::wstring_view rest = rect;
    const int32_t a = ParseDecimalAttribute(take(rest));
    const int32_t b = ParseDecimalAttribute(take(rest));
    const int32_t c = ParseDecimalAttribute(rest);
    point1 = {a, c};
    point2 = {b, c};
}

DescriptionReadResult LoadDeviceDescription(std::wstring_view path,
                                            DeviceDescription& description) {
    DescriptionReadResult result;
    XmlDocument document;
    if (!document.LoadFile(std::filesystem::path(Quorl::WideToUtf8(path))) ||
        !document.FindElement(L"mouse")) {
        // A missing file or root element returns with no flag set here and leaves the description
        // untouched.
        return result;
    }
    result.loaded = true;
    document.EnterElement();
    if (document.FindElement(L"image_file")) {
        result.picturesFound = true;
        description.pictures.homeImage = document.ReadAttribute(L"home_img");
        description.pictures.mouseImage = document.ReadAttribute(L"mouse_img");
        description.pictures.capImage = document.ReadAttribute(L"cap_img");
    }
    document.FindElement(L"menu");
    if (document.FindElement(L"firmware")) {
        result.firmwareFound = true;
        description.firmwareUrl = document.ReadAttribute(L"url");
    }
    if (document.FindElement(L"mouse_key")) {
        result.buttonsFound = true;
        // The lists are replaced only when the key section exists; fields of sections that are
        // absent keep their earlier values.
        description.buttons.clear();
        description.defaults.clear();
        document.EnterElement();
        while (document.FindElement(L"key")) {
            DeviceButton button;
            button.nameText = document.ReadAttribute(L"name");
            button.nameId = ParseDecimalAttribute(button.nameText);
            button.keyValue = ParseDecimalAttribute(document.ReadAttribute(L"key_value"));
            button.direction = ParseDecimalAttribute(document.ReadAttribute(L"direction"));
            SplitButtonRect(document.ReadAttribute(L"rect"), button.point1, button.point2);
            button.funcDescText = document.ReadAttribute(L"func_desc");
            button.funcDescId = ParseDecimalAttribute(button.funcDescText);
            button.funcType = ParseDecimalAttribute(document.ReadAttribute(L"func_type"));
            button.funcValue = ParseDecimalAttribute(document.ReadAttribute(L"func_value"));
            // The default entry copies the button's strings before the button is moved below,
            // after which they could no longer be relied on.
            description.defaults.push_back({button.keyValue, button.keyValue, button.nameText,
                                            button.funcType, button.funcValue,
                                            button.funcDescText});
            description.buttons.push_back(std::move(button));
        }
    }
    return result;
}

std::wstring DeviceDescriptionPath(std::wstring_view programFolder, std::wstring_view model) {
    // No separator is added, so programFolder must end with one: "/opt/app/" and "M1" give
    // "/opt/app/device/M1.xml".
    return std::wstring(programFolder) + L"device/" + std::wstring(model) + L".xml";
}

std::wstring DevicePictureName(std::wstring_view file) {
    return L"device/" + std::wstring(file);
}

PlacementRect ButtonListPlacement(float scale, int32_t buttonCount) {
    const auto scaled = [scale](int32_t length) { return static_cast<int32_t>(length * scale); };
    // Each length is truncated after scaling on its own. At 1.5, 27 becomes 40, so rows are 46
    // high, and the top is 75 + 75 + 54 = 204.
    const int32_t rowHeight = 6 + scaled(27);
    return {100 + scaled(15), 75 + scaled(50) + scaled(36), scaled(220), buttonCount * rowHeight};
}

PlacementRect HomePicturePlacement(int32_t clientWidth, int32_t clientHeight, int32_t imageWidth,
                                   int32_t imageHeight) {
    // Centres the image with integer halving: a 400 by 300 image in an 800 by 600 client goes to
    // 200, 150, and an image larger than the client gets a negative offset.
    return {(clientWidth - imageWidth) / 2, (clientHeight - imageHeight) / 2, imageWidth,
            imageHeight};
}

PlacementRect SmallPicturePlacement(int32_t clientRight, int32_t imageWidth, int32_t imageHeight) {
    return {clientRight - imageWidth - 155, 120, imageWidth, imageHeight};
}

bool OpenModelDatabase(std::wstring_view model) {
    DeviceDataDB& store = DeviceDataDB::Instance();
    if (store.IsOpened()) {
        store.CloseDeviceDatabase();
    }
    // Any open database is closed first, so the shared store is not left on the previous model.
    return store.OpenDeviceDatabase(GetDataFolder(), model);
}
