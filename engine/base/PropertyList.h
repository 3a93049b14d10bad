#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/base/PropertyListView.h"
#include "engine/base/RefPtr.h"

namespace engine {

class CCDictionary;
class CCObject;

// Apple-style XML property lists: dict, array and string, with integer,
// real, true and false read as strings ("1" and "0" for the booleans).
// Unknown or misplaced elements are skipped; nothing here throws.
// Game files are untrusted: only regular files are read, and a list nested
// deeper than kMaxNesting is refused whole (reading and releasing nested
// containers recurse, so the depth bounds the stack).
namespace PropertyList {

constexpr int kMaxNesting = 256;

// A parsed file held whole, read through views without building an object
// per value; views into it are valid while it lives.
class Document {
public:
    struct Parsed; // the file's text and its parse, made by the readers below
    explicit Document(std::unique_ptr<Parsed> parsed);
    ~Document();
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    // The root dict.
    PropertyListView root() const;
    // Every value, the root dict first, in reading order.
    const std::vector<PropertyListNode>& nodes() const;

private:
    std::unique_ptr<Parsed> m_parsed;
};

// Null on the same failures as readFile, with the same `error`.
std::unique_ptr<Document> readDocument(const std::string& path, std::string* error = nullptr);
// The same from a regular file already open (RegularFile), read whole; `name`
// names it in the log.
std::unique_ptr<Document> readDocument(int fd, const std::string& name, std::string* error = nullptr);
std::unique_ptr<Document> parseDocument(const std::string& xml, std::string* error = nullptr);

// The two readers those try in turn, alone, for tests that hold them to the
// same result: `Direct` reads the common form of a list straight into its
// layout and refuses any other text; `Tree` parses any text with pugixml.
enum class Reader { Direct, Tree };
std::unique_ptr<Document> parseDocument(const std::string& xml, Reader only, std::string* error = nullptr);

// Null when the file is missing, not a regular file, malformed, nested too
// deeply or its root is not a dict; `error` then says which.
CCDictionary* readFile(const std::string& path, std::string* error = nullptr);
// The same, held by the caller alone: the whole tree goes the moment the
// caller lets go, without waiting for the autorelease pool.
RefPtr<CCDictionary> readFileHeld(const std::string& path, std::string* error = nullptr);
// The same from a regular file already open (RegularFile); `name` names it in the log.
RefPtr<CCDictionary> readFileHeld(int fd, const std::string& name, std::string* error = nullptr);
CCDictionary* readString(const std::string& xml, std::string* error = nullptr);

// Dictionaries, arrays and strings; other objects are left out.
std::string writeString(const CCDictionary* root);
// Written through a temporary file and a rename, so a reader never sees half a file.
bool writeFile(const CCDictionary* root, const std::string& path);

} // namespace PropertyList
} // namespace engine
