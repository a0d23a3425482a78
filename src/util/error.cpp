// Run-time errors as the user sees them, and the standard error report.
#include "util/error.h"

#include <cmath>
#include <new>

#include "util/host.h"

namespace quellon {

// Any number without a case here, such as 1000, gets the generic text, so every int has a
// description.
std::string ErrorDescription(int number) {
    switch (number) {
        case 5: return "Invalid procedure call or argument";
        case 6: return "Overflow";
        case 7: return "Out of memory";
        case 9: return "Subscript out of range";
        case 11: return "Division by zero";
        case 13: return "Type mismatch";
        case 51: return "Internal error";
        case 52: return "Bad file name or number";
        case 53: return "File not found";
        case 54: return "Bad file mode";
        case 57: return "Device I/O error";
        case 61: return "Disk full";
        case 62: return "Input past end of file";
        case 70: return "Permission denied";
        case 75: return "Path/File access error";
        case 76: return "Path not found";
        case 32755: return "Cancel was selected.";
        default: return "Application-defined or object-defined error";
    }
}

// Delegating keeps what() and description holding the same text.
QuellonError::QuellonError(int n) : QuellonError(n, ErrorDescription(n)) {}
QuellonError::QuellonError(int n, std::string desc)
    : std::runtime_error(desc), number(n), description(std::move(desc)) {}

void Raise(int number) { throw QuellonError(number); }

// Unlike CheckedDiv, 0 / 0 raises 11 here rather than 6, and a finite quotient that overflows,
// such as 1e308 / 1e-10, raises 6 through CheckFinite.
double SafeDiv(double n, double d) {
    if (d == 0.0) Raise(kErrDivZero);
    return CheckFinite(n / d);
}

double CheckFinite(double v) {
    if (!std::isfinite(v)) Raise(kErrOverflow);
    return v;
}

void ReportError(Host& host, std::string_view procedure, std::string_view module, const QuellonError& e) {
    std::string title = "ERROR in ";
    title += procedure;
    title += " of ";
    title += module;
    // For example, number 11 gives "Error: 11. Division by zero".
    std::string text = "Error: " + std::to_string(e.number) + ". " + e.description;
    host.MsgBox(text, kMbOkOnly, title);
}

QuellonError ErrorFromException(const std::exception& e) {
    // QuellonError is tested first so its own number and description come through unchanged; the
    // other casts only match the standard types they name or types derived from them.
    if (const auto* q = dynamic_cast<const QuellonError*>(&e)) return *q;
    if (dynamic_cast<const std::bad_alloc*>(&e)) return QuellonError(kErrOutOfMemory);
    if (dynamic_cast<const std::out_of_range*>(&e)) return QuellonError(kErrSubscript);
    return QuellonError(kErrInternal);
}

// Only exceptions derived from std::exception are caught and reported; anything else thrown by
// body propagates to the caller.
bool Trapped(Host& host, std::string_view procedure, std::string_view module, const std::function<void()>& body) {
    try {
        body();
        return true;
    } catch (const std::exception& e) {
        ReportError(host, procedure, module, ErrorFromException(e));
    }
    return false;
}

void ShowFileError(Host& host, std::string_view title, int number, std::string_view description) {
    // The lines are separated with CR LF, and the number and description each sit on a line of
    // their own.
    host.MsgBox("The following error occured: \r\nError # " + std::to_string(number) + "\r\n" + std::string(description),
                kMbCritical, title);
}

}  // namespace quellon
