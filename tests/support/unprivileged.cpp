// A child process under the user nobody for the parts of a test that root would get through.
#include "unprivileged.h"

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

namespace {

constexpr uid_t kNobody = 65534;

// Drops every privilege of root for good; false when that fails.
bool become_nobody() {
  // Groups and group go first and the user last: once setuid has given up root, the other two
  // calls would be refused.
  return ::setgroups(0, nullptr) == 0 && ::setgid(kNobody) == 0 && ::setuid(kNobody) == 0 &&
         ::getuid() == kNobody;
}

void write_all(int fd, const std::string& text) {
  for (std::size_t done = 0; done < text.size();) {
    const ssize_t written = ::write(fd, text.data() + done, text.size() - done);
    if (written <= 0) return;
    done += static_cast<std::size_t>(written);
  }
}

// Ends at end of file, which comes only when every write end is closed, so the parent closes its
// own before it reads.
std::string read_all(int fd) {
  std::string text;
  char buffer[512];
  for (ssize_t count; (count = ::read(fd, buffer, sizeof buffer)) > 0;) {
    text.append(buffer, static_cast<std::size_t>(count));
  }
  return text;
}

}  // namespace

std::string as_unprivileged_user(const std::function<std::string()>& body) {
  const bool root = ::geteuid() == 0;
  if (root && ::chown(".", kNobody, kNobody) != 0) return "child failed: chown";
  int pipe_ends[2];
  if (::pipe(pipe_ends) != 0) return "child failed: pipe";
  // Output still buffered at the fork would be copied into the child and printed twice.
  std::fflush(nullptr);
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(pipe_ends[0]);
    if (root && !become_nobody()) {
      write_all(pipe_ends[1], "child failed: could not become nobody");
      ::_exit(1);
    }
    write_all(pipe_ends[1], body());
    std::fflush(nullptr);
    ::_exit(0);
  }
  ::close(pipe_ends[1]);
  // Read before waiting: a child with more to say than the pipe holds would block in write and
  // never end.
  std::string said = child > 0 ? read_all(pipe_ends[0]) : "child failed: fork";
  ::close(pipe_ends[0]);
  int status = 0;
  // An exit with code 1 keeps the child's own message; death by a signal replaces it.
  if (child > 0 && (::waitpid(child, &status, 0) != child || !WIFEXITED(status))) {
    said = "child failed: it did not end by itself";
  }
  if (root && ::chown(".", 0, 0) != 0) said += " (and the folder could not be given back)";
  return said;
}
