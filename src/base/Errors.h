#pragma once
// Exceptions of the core. The windows show what() in a message box; the batch tool prints it.
#include <new>
#include <stdexcept>
#include <string>
#include <string_view>

namespace dz {

// A text that does not convert to a number, date or time ("\"abc\" is an invalid integer").
class EConvertError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A file that cannot be opened, read or written; the message names the file.
class EInOutError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// "WHAT "NAME": the system's text for the error number", the name shown as ReadableName shows
// it. The message of an EInOutError.
std::string FileErrorText(std::string_view what, std::string_view path, int error);

// Memory ran out while a file was read: "Not enough memory to read "NAME"." in the program's
// language, the name shown as ReadableName shows it. A std::bad_alloc, so that whatever treats
// running out of memory apart goes on doing so.
class EOutOfMemory : public std::bad_alloc {
public:
    explicit EOutOfMemory(std::string_view path);
    const char* what() const noexcept override { return message_.c_str(); }

private:
    std::string message_;
};

// The text for running out of memory where no file is known, in the program's language.
std::string NotEnoughMemoryText();

// A file whose content is refused ("Invalid file", "Bad Header ", ...).
class EFileFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A broken internal assumption on outside data, e.g. "TRiffChunk.Create: Invalid File (riffu, line 79)".
class EAssertionFailed : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Floating-point result that has no integer ("Invalid floating point operation").
class EInvalidOp : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// An operation the user asked for that cannot be done; the text is meant for the user.
class EOperationRefused : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace dz
