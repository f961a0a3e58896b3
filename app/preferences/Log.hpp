#pragma once
// The system's one file log: every text written is appended to log.txt in the app-group
// container (the program's Documents folder when there is no container), without separators.
#include <filesystem>
#include <memory>
#include <mutex>
#include <string_view>

class Log {
  public:
    virtual ~Log() = default;

    // The process's log, made on first use; replaced for a scope with foundation::Shared<Log>::Override.
    static std::shared_ptr<Log> log();

    // Appends the text; errors are swallowed.
    virtual void write(std::string_view text);

    // Where the next write goes.
    static std::filesystem::path fileURL();
    // The program's Documents copy of log.txt (what a problem report attaches).
    static std::filesystem::path documentsFileURL();

  private:
    std::mutex mutex_; // writes from several threads stay whole
};
