/*
 * Keeps resource files in a temporary folder and opens that folder as a bundle, so a test writes
 * its files first and then calls bundle().
 */
#include "packages/rates/tests/support/TempBundle.hpp"

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

void TempBundle::write(std::string_view fileName, std::string_view contents) const {
    // Truncation makes a second write replace the file, and binary mode keeps line ends as given.
    std::ofstream out(dir_.path() / std::string(fileName), std::ios::binary | std::ios::trunc);
    out << contents;
}

void TempBundle::remove(std::string_view fileName) const {
    // A file that does not exist is no error here; the call just returns false.
    std::filesystem::remove(dir_.path() / std::string(fileName));
}

foundation::Bundle TempBundle::bundle() const {
    return *foundation::Bundle::open(dir_.path());
}

std::string TempBundle::detailJSON(const std::string& name, const std::vector<std::string>& countries) {
    // The empty lists need json::array(), since empty braces would not give an array.
    nlohmann::json json = {
        {"name", name},
        {"symbols", {{"pref", "X$"}, {"official", "$"}, {"variation", {"X$", "$"}}}},
        {"countries", countries},
        {"subunit", {{{"name", "cent"}, {"symbol", "c"}, {"unit", "1/100"}}}},
        {"banknotes", {{"frequent", {"$5", "$10"}}, {"rare", nlohmann::json::array()}}},
        {"coins", {{"frequent", {"1c"}}, {"rare", nlohmann::json::array()}}},
        {"crypto", false},
    };
    return json.dump();
}
