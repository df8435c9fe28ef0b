#pragma once
// A named pipe put in the place of a file the program reads: a reader left waiting on it would
// hang the test, so a watch opens its writing end once some seconds have passed, and the test
// fails instead (`unblocked()`).

#include <QByteArray>
#include <QFile>
#include <QString>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <fcntl.h>
#include <mutex>
#include <thread>
#include <unistd.h>

namespace kv::test {

// Opens the writing end of a pipe once `seconds` have passed, so that a reader left waiting on
// it goes on and the test fails instead of hanging; says whether it had to.
class PipeWatch {
public:
    PipeWatch(const QString& path, int seconds)
        : path_(QFile::encodeName(path)), thread_([this, seconds] {
              std::unique_lock<std::mutex> lock(mutex_);
              if (cv_.wait_for(lock, std::chrono::seconds(seconds), [this] { return done_; })) return;
              while (!done_) {
                  const int fd = ::open(path_.constData(), O_WRONLY | O_NONBLOCK);
                  if (fd >= 0) {
                      unblocked_ = true;
                      ::close(fd);
                  }
                  cv_.wait_for(lock, std::chrono::milliseconds(50), [this] { return done_; });
              }
          }) {}
    ~PipeWatch() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            done_ = true;
        }
        cv_.notify_all();
        thread_.join();
    }
    PipeWatch(const PipeWatch&) = delete;
    PipeWatch& operator=(const PipeWatch&) = delete;
    bool unblocked() const { return unblocked_; }

private:
    QByteArray path_;
    std::mutex mutex_;
    std::condition_variable cv_;
    bool done_ = false;
    std::atomic<bool> unblocked_{false};
    std::thread thread_;
};

}  // namespace kv::test
