// Run-time errors as the user sees them, and the standard error report.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace quellon {

class Host;

// Run-time error numbers as the user sees them in "Error: <n>. <description>". The numbers are
// those the help file explains, so a user can look one up.
enum ErrNo : int {
    kErrInvalidCall = 5,
    kErrOverflow = 6,
    kErrOutOfMemory = 7,
    kErrSubscript = 9,
    kErrDivZero = 11,
    kErrTypeMismatch = 13,
    kErrInternal = 51,  // any other C++ exception: a fault of the program, not of the input
    kErrBadFile = 52,
    kErrFileNotFound = 53,
    kErrPastEof = 62,
    kErrPermission = 70,
    kErrPathAccess = 75,
    kErrPathNotFound = 76,
    kErrCancel = 32755,
};

// The description shown with an error number ("Division by zero" for 11).
std::string ErrorDescription(int number);

struct QuellonError : std::runtime_error {
    int number;
    std::string description;
    explicit QuellonError(int n);
    QuellonError(int n, std::string desc);
};

[[noreturn]] void Raise(int number);

// Raises 11 when d is zero, otherwise returns n / d.
double SafeDiv(double n, double d);
// Raises 6 when v is not finite.
double CheckFinite(double v);

// The standard report: title "ERROR in <procedure> of <module>", text "Error: <n>. <description>",
// OK button only.
void ReportError(Host& host, std::string_view procedure, std::string_view module, const QuellonError& e);

// The box of the file commands and the data file readers: critical icon, the given title, text
// "The following error occured: " CR LF "Error # " n CR LF description.
void ShowFileError(Host& host, std::string_view title, int number, std::string_view description);

// The run-time error a C++ exception stands for: a QuellonError itself, std::bad_alloc as 7 "Out of
// memory", std::out_of_range as 9 "Subscript out of range", any other exception as 51 "Internal
// error".
QuellonError ErrorFromException(const std::exception& e);

// Runs body under the standard trap. Returns true when it finished without error. A QuellonError or
// any other C++ exception (mapped by ErrorFromException) is shown with the standard report and
// swallowed: the procedure returns normally, keeping what was already computed, and the caller
// decides from the result whether to go on.
bool Trapped(Host& host, std::string_view procedure, std::string_view module, const std::function<void()>& body);

}  // namespace quellon
