// A table file's lock between processes: shared while a process reads the table, exclusive while one may
// write it.
#pragma once

#include <memory>
#include <string>

class TPxFileLock {
public:
    enum class TKind { Shared, Exclusive };
    // Takes the lock at once or raises EDBEngineError saying that another program has the table open.
    TPxFileLock(const std::string& path, TKind kind);
    ~TPxFileLock();
    TPxFileLock(const TPxFileLock&) = delete;
    TPxFileLock& operator=(const TPxFileLock&) = delete;

    TKind Kind() const { return kind_; }
    // Shared to exclusive, when this process is the only one holding the file; raises as the constructor.
    void Upgrade();

private:
    struct TImpl;
    std::unique_ptr<TImpl> impl_;
    std::string path_;
    TKind kind_;
};
