/*
 * Opens a private D-Bus connection. An empty address is first resolved to the given standard bus.
 * It then connects as an authenticating client and, on failure, reports the reason.
 */
#include "app/platform/GioBus.h"

GDBusConnection* OpenOwnBusConnection(const std::string& address, GBusType fallback,
                                      std::string* problem) {
    GError* error = nullptr;
    gchar* busAddress = address.empty() ? g_dbus_address_get_for_bus_sync(fallback, nullptr, &error)
                                        : g_strdup(address.c_str());
    GDBusConnection* connection = nullptr;
    if (busAddress != nullptr) {
        connection = g_dbus_connection_new_for_address_sync(
            busAddress,
            static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                              G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
            nullptr, nullptr, &error);
        g_free(busAddress);
    }
    // The GError from either step is the reason; "no bus" covers a failure that set none.
    if (connection == nullptr && problem != nullptr) {
        *problem = error != nullptr ? error->message : "no bus";
    }
    g_clear_error(&error);
    return connection;
}
