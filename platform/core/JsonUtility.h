#pragma once
// The engine's JSON utility for plain data records. A record lists its fields
// in order with a visitor:
//
//   struct Entry {
//       std::string name; bool isLocked = true; int price = 0;
//       template <class V> void visitFields(V& v) { v("name", name); v("isLocked", isLocked); v("price", price); }
//   };
//
// toJson() writes compact text with members in field order. fromJsonOverwrite()
// replaces the fields whose members are present (an array is replaced whole)
// and keeps the others; it checks everything before changing anything, so a
// text that does not fit leaves the record as it was.
#include <filesystem>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

namespace hv {

class JsonUtility {
public:
    template <class T>
    static std::string toJson(const T& record) {
        return toValue(record).dump();
    }

    // Returns an empty text on success, else what was wrong.
    template <class T>
    static std::string fromJsonOverwrite(const std::string& text, T& record) {
        nlohmann::ordered_json j = nlohmann::ordered_json::parse(text, nullptr, false);
        if (j.is_discarded()) return "not valid JSON";
        T copy = record;
        std::string error = read(j, copy, "");
        if (!error.empty()) return error;
        record = std::move(copy);
        return {};
    }

    // Reads `file` over `record` as fromJsonOverwrite() does, then runs
    // `check(record)` (returns a fault text, empty when fine). On any fault
    // the record is left as it was; returns the fault ("cannot be read" for
    // a file that cannot be opened).
    template <class T, class Check>
    static std::string overwriteFromFile(const std::filesystem::path& file, T& record, Check check) {
        std::ifstream in(file, std::ios::binary);
        if (!in) return "cannot be read";
        std::stringstream text;
        text << in.rdbuf();
        T read = record;
        std::string fault = fromJsonOverwrite(text.str(), read);
        if (fault.empty()) fault = check(read);
        if (fault.empty()) record = std::move(read);
        return fault;
    }

private:
    template <class T>
    static nlohmann::ordered_json toValue(const T& v) {
        if constexpr (std::is_same_v<T, bool> || std::is_arithmetic_v<T> || std::is_same_v<T, std::string>) {
            return v;
        } else if constexpr (requires {
                                 typename T::value_type;
                                 v.begin();
                             }) {
            auto arr = nlohmann::ordered_json::array();
            for (const auto& e : v) arr.push_back(toValue(e));
            return arr;
        } else {
            nlohmann::ordered_json obj = nlohmann::ordered_json::object();
            auto writer = [&obj](const char* name, const auto& field) { obj[name] = toValue(field); };
            const_cast<T&>(v).visitFields(writer);
            return obj;
        }
    }

    template <class T>
    static std::string read(const nlohmann::ordered_json& j, T& out, const std::string& where) {
        if constexpr (std::is_same_v<T, bool>) {
            if (!j.is_boolean()) return where + " is not a boolean";
            out = j.get<bool>();
        } else if constexpr (std::is_integral_v<T>) {
            if (!j.is_number_integer()) return where + " is not an integer";
            auto v = j.get<long long>();
            if (v < static_cast<long long>(std::numeric_limits<T>::min()) ||
                v > static_cast<long long>(std::numeric_limits<T>::max()))
                return where + " is out of range";
            out = static_cast<T>(v);
        } else if constexpr (std::is_floating_point_v<T>) {
            if (!j.is_number()) return where + " is not a number";
            out = j.get<T>();
        } else if constexpr (std::is_same_v<T, std::string>) {
            if (!j.is_string()) return where + " is not a text";
            out = j.get<std::string>();
        } else if constexpr (requires {
                                 typename T::value_type;
                                 out.push_back(std::declval<typename T::value_type>());
                             }) {
            if (!j.is_array()) return where + " is not an array";
            T items;
            for (std::size_t i = 0; i < j.size(); ++i) {
                typename T::value_type item{};
                auto err = read(j[i], item, where + "[" + std::to_string(i) + "]");
                if (!err.empty()) return err;
                items.push_back(std::move(item));
            }
            out = std::move(items);
        } else {
            if (!j.is_object())
                return (where.empty() ? std::string("the text") : where) + " is not an object";
            std::string error;
            auto reader = [&](const char* name, auto& field) {
                if (!error.empty()) return;
                auto it = j.find(name);
                if (it == j.end()) return;
                error = read(*it, field, where.empty() ? std::string(name) : where + "." + name);
            };
            out.visitFields(reader);
            return error;
        }
        return {};
    }
};

}  // namespace hv
