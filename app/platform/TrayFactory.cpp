#include "app/platform/GtkStatusIconTray.h"
#include "app/platform/StatusNotifierItem.h"
#include "app/platform/TrayIcon.h"

TrayKind ChooseTrayKind(const std::string& busAddress) {
    return StatusNotifierWatcherPresent(busAddress) ? TrayKind::kStatusNotifierItem
                                                    : TrayKind::kStatusIcon;
}

std::unique_ptr<TrayIcon> CreateTrayIcon(TrayHandlers handlers, const std::string& busAddress) {
    if (ChooseTrayKind(busAddress) == TrayKind::kStatusNotifierItem) {
        return std::make_unique<StatusNotifierItem>(std::move(handlers), busAddress);
    }
    return CreateGtkStatusIcon(std::move(handlers));
}
