#pragma once
#include <functional>
#include <string>

namespace vek::pack {

// Readers keep a password in 127 UTF-16 units and cut a longer one, which
// would then derive another key than the writer's: longer ones are refused.
inline constexpr size_t kMaxPasswordUnits = 127;

// Throws UsageError when `password` (UTF-8) is empty, not UTF-8 or longer
// than kMaxPasswordUnits. The message never repeats the password.
void checkPassword(const std::string& password);

// Asks for the password twice through `ask` (which shows its prompt and
// returns the answer without its line end) and returns it once both
// answers agree and pass checkPassword.
std::string askPassword(const std::function<std::string(const std::string& prompt)>& ask);

}  // namespace vek::pack
