#pragma once

#include <mutex>

#include "app/store/DeviceDataDB.h"

// A transaction over several store operations that either all stay or all go: it holds the
// store lock from start to end, so no statement of the worker lands inside it, and rolls back
// unless committed. It nests with the store's own transactions (AddMacroEvents, AddProfile)
// as SQLiteAutoTransaction does, so those may run inside it.
class StoreTransaction {
public:
    explicit StoreTransaction(DeviceDataDB& db) : hold_(db.Lock()), transaction_(&db) {}
    StoreTransaction(const StoreTransaction&) = delete;
    StoreTransaction& operator=(const StoreTransaction&) = delete;

    bool Active() const { return transaction_.IsActive(); }
    bool Commit() { return transaction_.Commit(); }

private:
    std::lock_guard<std::recursive_mutex> hold_;
    SQLiteAutoTransaction transaction_;
};
