#pragma once
// Reading one of the gameplay data files: the members present replace the
// record's defaults and `check` vets the result; on any fault the record is
// `fallback`, one error line names the file and says what is used instead
// (`what`), and `error`, when given, gets the fault.
#include <filesystem>
#include <string>

#include "platform/core/JsonUtility.h"
#include "platform/core/Log.h"

namespace gameplaydata {

template <class T, class Check>
T loadDataFile(const std::filesystem::path& file, T fallback, Check check, const char* what,
               std::string* error) {
    T record = fallback;
    std::string fault = hv::JsonUtility::overwriteFromFile(file, record, check);
    if (!fault.empty()) hv::Log::error("GamePlay: " + file.string() + ": " + fault + "; " + what);
    if (error) *error = fault;
    return record;
}

}  // namespace gameplaydata
