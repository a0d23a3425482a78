// Run-time errors as the user sees them, and the standard error report.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace quellon {

class Host;

// Classic run-time error numbers.
enum ErrNo : int {
    kErrInvalidCall = 5,
    kErrOverflow = 6,
    kErrSubscript = 9,
    kErrDivZero = 11,
    kErrTypeMismatch = 13,
    kErrBadFile = 52,
    kErrFileNotFound = 53,
    kErrPastEof = 62,
    kErrPermission = 70,
    kErrPathAccess = 75,
    kErrPathNotFound = 76,
    kErrCancel = 32755,
};

// The classic description for an error number ("Division by zero" for 11).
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

// Runs body under the standard trap. Returns true when it finished without error. Any
// QuellonError (or std::bad_alloc / std::out_of_range, reported as 6 / 9) is shown with the
// standard report and swallowed, so the caller carries on as the classic program did.
bool Trapped(Host& host, std::string_view procedure, std::string_view module, const std::function<void()>& body);

}  // namespace quellon
