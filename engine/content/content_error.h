/*
 * Carries a content failure as an exception: the full message is composed once, in the
 * constructor, and the parts stay readable on their own.
 */
#pragma once
// The one error type of content loading: names the file, the object path and the field.
#include <stdexcept>
#include <string>

namespace eng {

class ContentError : public std::runtime_error {
public:
    // The base is initialised before the members, so Compose sees the strings before they are
    // moved from.
    ContentError(std::string file, std::string objectPath, std::string field,
                 const std::string& what)
        : std::runtime_error(Compose(file, objectPath, field, what)),
          file_(std::move(file)),
          objectPath_(std::move(objectPath)),
          field_(std::move(field)) {}

    const std::string& file() const { return file_; }
    const std::string& objectPath() const { return objectPath_; }
    const std::string& field() const { return field_; }

private:
    // Empty parts are left out: "a.json", "Root/Icon", "scale" and "bad" give "a.json: object
    // 'Root/Icon': field 'scale': bad".
    static std::string Compose(const std::string& file, const std::string& path,
                               const std::string& field, const std::string& what) {
        std::string s = file.empty() ? std::string("content") : file;
        if (!path.empty()) s += ": object '" + path + "'";
        if (!field.empty()) s += ": field '" + field + "'";
        return s + ": " + what;
    }
    std::string file_, objectPath_, field_;
};

}  // namespace eng
