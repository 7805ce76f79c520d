/*
 * Backs PointerSettings with a GSettings schema, one key at a time. KeyOf maps each pointer key to
 * a desktop key name and value type, and Usable checks that the schema has that key, with that
 * type, and that it is writable. Usable keys are read and written in GSettings, with speed and the
 * acceleration profile converted to and from the page's values. Every other key goes to the
 * fallback. Without the schema the factory returns the fallback alone, and
 * CreateDesktopPointerSettings uses the desktop mouse schema on the default back end with
 * settings.ini behind it.
 */
#include "app/platform/GsettingsPointer.h"

#include <string>

#include "app/platform/DesktopPointerSettings.h"
#include "app/startup/Trace.h"

namespace {

constexpr const char* kFlat = "flat";
constexpr const char* kAdaptive = "adaptive";

struct DesktopKey {
    const char* name;  // null: the desktop keeps no such setting
    const char* type;
};

// kWheelLines breaks out to the null pair, so the wheel always goes to the fallback.
DesktopKey KeyOf(PointerKey key) {
    switch (key) {
        case PointerKey::kSpeed:
            return {"speed", "d"};
        case PointerKey::kEnhancedPrecision:
            // An enumeration of profiles; adaptive acceleration is the enhanced precision.
            return {"accel-profile", "s"};
        case PointerKey::kWheelLines:
            break;
        case PointerKey::kDoubleClickTime:
            return {"double-click", "i"};
    }
    return {nullptr, nullptr};
}

class GsettingsPointerSettings : public PointerSettings {
public:
    // Takes over one reference each to schema and settings, dropped in the destructor; copying is
    // deleted so they are dropped only once.
    GsettingsPointerSettings(GSettingsSchema* schema, GSettings* settings,
                             std::unique_ptr<PointerSettings> fallback)
        : schema_(schema), settings_(settings), fallback_(std::move(fallback)) {}
    ~GsettingsPointerSettings() override {
        g_object_unref(settings_);
        g_settings_schema_unref(schema_);
    }
    GsettingsPointerSettings(const GsettingsPointerSettings&) = delete;
    GsettingsPointerSettings& operator=(const GsettingsPointerSettings&) = delete;

    int Get(PointerKey key) override {
        const DesktopKey k = KeyOf(key);
        // Usable is checked on every call, so a key that stops being writable is served by the
        // fallback from then on.
        if (!Usable(k)) {
            return fallback_->Get(key);
        }
        switch (key) {
            case PointerKey::kSpeed:
                return PointerSpeedFromDesktop(g_settings_get_double(settings_, k.name));
            case PointerKey::kEnhancedPrecision: {
                gchar* profile = g_settings_get_string(settings_, k.name);
                // The desktop's default profile for a mouse is the adaptive one.
                const bool flat = std::string(profile) == kFlat;
                g_free(profile);
                // Any profile other than flat reads as enhanced precision (1).
                return flat ? 0 : 1;
            }
            default:
                // Only the double-click time reaches here; a desktop value outside the page's
                // range is brought into it.
                return PointerValueInRange(key, g_settings_get_int(settings_, k.name));
        }
    }

    bool Set(PointerKey key, int value) override {
        const DesktopKey k = KeyOf(key);
        if (!Usable(k)) {
            return fallback_->Set(key, value);
        }
        // The value is brought into the page's range before conversion, so the desktop side only
        // sees page values; for example, speed 20 becomes 1.0.
        const int v = PointerValueInRange(key, value);
        GVariant* variant = nullptr;
        switch (key) {
            case PointerKey::kSpeed:
                variant = g_variant_new_double(PointerSpeedToDesktop(v));
                break;
            case PointerKey::kEnhancedPrecision:
                variant = g_variant_new_string(v != 0 ? kAdaptive : kFlat);
                break;
            default:
                variant = g_variant_new_int32(v);
                break;
        }
        // Sinking the floating variant lets both the range check and g_settings_set_value use it
        // without using it up; the unref below frees it.
        g_variant_ref_sink(variant);
        GSettingsSchemaKey* schemaKey = g_settings_schema_get_key(schema_, k.name);
        // A value outside the schema's range is not written. Set then returns false and does not
        // pass the value to the fallback.
        const bool inRange = g_settings_schema_key_range_check(schemaKey, variant);
        g_settings_schema_key_unref(schemaKey);
        const bool written = inRange && g_settings_set_value(settings_, k.name, variant);
        g_variant_unref(variant);
        if (!written) {
            TraceFailure(std::string("pointer settings: ") + k.name + " not written");
            return false;
        }
        // Pushes pending writes to the back end before Set reports success.
        g_settings_sync();
        return true;
    }

private:
    // The schema has the key with the type read here, and the desktop lets us write it.
    bool Usable(const DesktopKey& k) const {
        if (k.name == nullptr || !g_settings_schema_has_key(schema_, k.name)) {
            return false;
        }
        GSettingsSchemaKey* schemaKey = g_settings_schema_get_key(schema_, k.name);
        const bool typed = g_variant_type_equal(g_settings_schema_key_get_value_type(schemaKey),
                                                G_VARIANT_TYPE(k.type));
        g_settings_schema_key_unref(schemaKey);
        return typed && g_settings_is_writable(settings_, k.name);
    }

    GSettingsSchema* schema_;
    GSettings* settings_;
    std::unique_ptr<PointerSettings> fallback_;
};

}  // namespace

std::unique_ptr<PointerSettings> CreateGsettingsPointerSettings(
    const char* schemaId, GSettingsBackend* backend, std::unique_ptr<PointerSettings> fallback) {
    GSettingsSchemaSource* source = g_settings_schema_source_get_default();
    // TRUE makes the lookup search parent sources too; with no default source there is no schema.
    GSettingsSchema* schema =
        source ? g_settings_schema_source_lookup(source, schemaId, TRUE) : nullptr;
    if (schema == nullptr) {
        TraceFailure(std::string("pointer settings: no schema ") + schemaId +
                     ", kept in settings.ini");
        // The fallback itself is returned, so every key lives in it.
        return fallback;
    }
    GSettings* settings = g_settings_new_full(schema, backend, nullptr);
    return std::make_unique<GsettingsPointerSettings>(schema, settings, std::move(fallback));
}

std::unique_ptr<PointerSettings> CreateDesktopPointerSettings() {
    return CreateGsettingsPointerSettings(kDesktopMouseSchema, nullptr,
                                          std::make_unique<IniPointerSettings>());
}
