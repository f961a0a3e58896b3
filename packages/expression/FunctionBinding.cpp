/*
 * Resolves one name in both built-in tables, so later lookups need just a pointer choice.
 */
#include "packages/expression/FunctionBinding.hpp"

#include "packages/expression/FunctionSet.hpp"

FunctionBinding FunctionBinding::standard(std::string_view name) {
    return FunctionBinding{FunctionSet::standardFunction(name, false),
                           FunctionSet::standardFunction(name, true)};
}
