// Numbers as text: picture formats, the general conversion, the leading-blank form, entry parsing.
#pragma once

#include <string>
#include <string_view>

namespace quellon {

// Picture formatting: a picture describes the text of a number by placeholders. "0" a required digit, "#" an
// optional digit, "." the decimal point,
// "," (between digit placeholders) thousands grouping, "%" percent, "E+00"/"E-00" an exponent, any
// other character literal text ("#0.000 MRayls"); "\x" and "..." quote literal text; up to three
// sections "positive;negative;zero". Rounds half away from zero on the 15-digit decimal value.
// Uses the display decimal separator.
//
// Digit counts follow the placeholders by kind, not by position: the integer part shows at least
// as many digits as it has "0" placeholders (so "###.##0" shows 0.5 as ".5"), the fraction shows at
// most as many digits as it has placeholders and at least as many as it has "0" placeholders
// ("##0.##0": one to three decimals). The decimal point is left out when no fraction digit is
// shown ("0.####" shows 3 as "3"), and a value that rounds to zero shows no minus sign.
// An empty pattern gives GeneralNumber(value). A value that is not finite gives "NaN", "Inf" or
// "-Inf" whatever the picture, so that it can never pass for a number.
std::string Format(double value, std::string_view pattern);

// The general numeric-to-text conversion: shortest form with up to 15 significant digits, no
// thousands separator, exponent form "1E-06"/"2.5E+20" when the decimal exponent is below -4 or at
// least 15, a leading "0" before the point of magnitudes below 1 ("0.5"), no leading blank. Uses the
// display decimal separator. Non-finite values give "NaN", "Inf" and "-Inf".
std::string GeneralNumber(double value);
// The same for single-precision values: up to 7 significant digits, exponent form from 1E+07 on
// ("2.5E+07"); a value beyond the single range gives "Inf" or "-Inf".
std::string GeneralSingle(float value);

// The same with a leading blank where a minus sign would stand for a non-negative value: " 3", "-3",
// " Inf", " NaN". Counts and layer numbers in titles and lists use it.
std::string LeadingBlank(double value);

// Text of an entry field as a number: empty or non-numeric text gives 0, without an error. Accepts
// surrounding blanks, a sign, digits with "." or the display decimal separator, with or without a
// digit before the point, and an exponent ("1.5E+06", "2e-3").
double SafeVal(std::string_view text);

// Decimal separator of display texts ("." unless the desktop sets the user's locale). Files always
// use ".". Process-wide because it is a property of the user's environment, not of a session.
void SetDisplayDecimalSeparator(char c);
char DisplayDecimalSeparator();

// Low-level general conversion shared by the display forms above and the list-output writer.
enum class GeneralKind {
    Display15,      // double, rounded to 15 significant digits, exponent form from 1E+15
    DisplaySingle,  // float, rounded to 7 significant digits, exponent form from 1E+07
    FileDouble,     // double, shortest text that reads back to the same double, exponent from 1E+15
    FileSingle,     // float, shortest text that reads back to the same float, exponent from 1E+07
};
constexpr int kGeneralCharsMax = 32;  // room GeneralChars needs
// Writes the general text of v ("." as decimal point) at out and returns the end. Non-finite
// values give "NaN", "Inf" or "-Inf" (the list-output writer refuses them before it gets here).
char* GeneralChars(char* out, double v, GeneralKind kind);

}  // namespace quellon
