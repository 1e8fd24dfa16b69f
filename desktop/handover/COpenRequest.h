#pragma once

#include <optional>
#include <string>
#include <vector>

// What a start of the program asks of the copy that runs already, as file managers' "Open
// With" starts it: come to the front, and install these PC files. The paths are absolute, so
// that the running copy finds them whatever folder it was started from.
struct SOpenRequest {
    std::vector<std::string> files;

    bool operator==(const SOpenRequest&) const = default;
};

// The request as the text of a window data message, and back. The text starts with a tag and
// a version, then the files as length-prefixed strings; anything else (another program's
// message, a damaged one) decodes to none.
std::string EncodeOpenRequest(const SOpenRequest& request);
std::optional<SOpenRequest> DecodeOpenRequest(const std::string& text);
// What the running copy answers a request it took.
inline constexpr const char* kOpenRequestTaken = "taken";

// The command line's files as absolute paths against the folder the program was started in
// (the desktop entry's %F hands paths, never URLs).
std::vector<std::string> AbsoluteFilePaths(const std::vector<std::string>& arguments,
                                           const std::string& startFolder);
