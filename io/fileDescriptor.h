#pragma once
#include <unistd.h>

#include <utility>

// An open file descriptor, closed when its one owner goes, on every path out, a throw included.
class fileDescriptor {
 public:
  fileDescriptor() = default;
  // Owns `fd`; a negative one is none.
  explicit fileDescriptor(int fd) : fd(fd) {}
  fileDescriptor(fileDescriptor&& other) noexcept : fd(std::exchange(other.fd, -1)) {}
  fileDescriptor& operator=(fileDescriptor&& other) noexcept {
    if (this != &other) {
      close();
      fd = std::exchange(other.fd, -1);
    }
    return *this;
  }
  fileDescriptor(const fileDescriptor&) = delete;
  fileDescriptor& operator=(const fileDescriptor&) = delete;
  ~fileDescriptor() { close(); }

  int get() const { return fd; }

 private:
  void close() {
    if (fd >= 0) ::close(fd);
    fd = -1;
  }

  int fd = -1;
};
