#include "app/platform/AppIndicatorTray.h"
#include "app/platform/GtkStatusIconTray.h"
#include "app/platform/TrayIcon.h"

TrayKind ChooseTrayKind(const std::string& busAddress) {
    return StatusNotifierWatcherPresent(busAddress) ? TrayKind::kStatusNotifierItem
                                                    : TrayKind::kStatusIcon;
}

std::unique_ptr<TrayIcon> CreateTrayIcon(TrayHandlers handlers) {
    if (ChooseTrayKind() == TrayKind::kStatusNotifierItem) {
        return CreateAppIndicatorTray(std::move(handlers));
    }
    return CreateGtkStatusIcon(std::move(handlers));
}
