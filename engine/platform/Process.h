#pragma once
// Starting helper programs (the browser opener) without a shell: the
// arguments reach the program exactly as given, so nothing in them is ever
// interpreted. The program runs detached; no zombie is left behind.
#include <string>
#include <vector>

namespace engine {

// argv[0] is looked up on PATH. Returns false (and sets `error`) when the
// program could not be started; its own exit status is not waited for.
bool SpawnDetached(const std::vector<std::string>& argv, std::string* error = nullptr);

}  // namespace engine
