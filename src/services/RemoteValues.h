#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

// Parsing of remote-configuration texts: booleans are true/false in any case, integers are
// optionally signed decimal digits fitting 32 bits; blanks around either are allowed.
namespace RemoteValues {

std::optional<bool> ParseBool(std::string_view text);
std::optional<int32_t> ParseInt(std::string_view text);

// A fetched remote configuration: one JSON object. Texts are taken as they are; true, false
// and whole numbers as their JSON text, so each key's own rule reads them. Nullopt with
// `error` set when the text is not JSON or not an object; other members (fractions, whose
// text JSON does not keep, objects, arrays, null) are left out and named in `skipped`.
using Values = std::map<std::string, std::string, std::less<>>;
std::optional<Values> ParseDocument(std::string_view json, std::string& error, std::string& skipped);

}  // namespace RemoteValues
