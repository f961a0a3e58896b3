#pragma once
// The standard function that a function node's name stands for, looked up once when the node is
// built, so evaluation neither folds nor hashes the name again. Function sets refuse names that a
// standard function already carries, so a bound standard function is always the one the set answers.
#include <string_view>

class FunctionRegistration;

struct FunctionBinding {
    // The standard function under the name lower-cased (case-insensitive sets), or null.
    const FunctionRegistration* caseInsensitive = nullptr;
    // The standard function under the name exactly as written (case-sensitive sets), or null.
    const FunctionRegistration* caseSensitive = nullptr;

    static FunctionBinding standard(std::string_view name);

    const FunctionRegistration* forSet(bool caseSensitiveSet) const {
        return caseSensitiveSet ? caseSensitive : caseInsensitive;
    }
};
