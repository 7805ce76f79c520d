/*
 * Passes on the tasks of a succeeded page operation to the queue, or traces why it failed.
 */
#include "app/mainwnd/pages/PageServices.h"

#include <string>

#include "app/startup/Trace.h"

bool PageServices::Queue(const PageResult& result, const char* page) const {
    if (!result.ok) {
        TraceFailure(std::string(page) + ": " + (result.storeFailed ? "store failed" : "refused"));
        return false;
    }
    queue(result.tasks);
    return true;
}
