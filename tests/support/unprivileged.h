// Running part of a test as a user whom file permissions bind, even when the tests run as root.
#pragma once

#include <functional>
#include <string>

// Runs `body` in a child process of the test: as root, under the unprivileged user nobody, who
// owns the current folder for the time (so that mode bits bind it as they bind a player);
// otherwise as the test's own user. Answers what the body answered, or "child failed: ..." when
// the child could not run it. Call it while the test runs no other thread.
std::string as_unprivileged_user(const std::function<std::string()>& body);
