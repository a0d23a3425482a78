// Numbers as text: picture formats, the general conversion, the leading-blank form, entry parsing.
#pragma once

#include <string>
#include <string_view>

namespace quellon {

// Classic picture formatting: "0" a required digit, "#" an optional digit, "." the decimal point,
// "E+00"/"E-00" an exponent, any other character literal text ("#0.000 MRayls"). Rounds half away
// from zero. Uses the display decimal separator.
std::string Format(double value, std::string_view pattern);

// The general numeric-to-text conversion: shortest form with up to 15 significant digits, no
// thousands separator, exponent form "1E-06"/"2.5E+07" for very small or large magnitudes, no
// leading blank. Uses the display decimal separator.
std::string GeneralNumber(double value);

// The same with a leading blank for non-negative values (the classic Str form): " 3", "-3".
std::string LeadingBlank(double value);

// Text of an entry field as a number: empty or non-numeric text gives 0, without an error.
double SafeVal(std::string_view text);

// Decimal separator of display texts ("." unless the desktop sets the user's locale). Files always
// use ".". Process-wide because it is a property of the user's environment, not of a session.
void SetDisplayDecimalSeparator(char c);
char DisplayDecimalSeparator();

}  // namespace quellon
