// The CPF rule of the customer register: eleven digits, not one digit repeated, modulo-11 check digits.
#include <gtest/gtest.h>
#include "registers/cpf.h"

TEST(Cpf, ValidAndInvalidNumbers)
{
    struct Case { const char* cpf; bool valid; };
    const Case cases[] = {
        {"123.456.789-09", true},
        {"529.982.247-25", true},
        {"12345678909", true},          // without punctuation
        {" 123.456.789-09 ", true},     // surrounding blanks
        {"123.456.789/09", true},       // a slash is dropped too
        {"000.000.001-91", true},       // leading zeros
        {"100.000.001-08", true},       // first check digit from remainder 1
        {"100.000.006-04", true},       // first check digit from remainder 0
        {"100.000.002-80", true},       // second check digit from remainder 0
        {"123.456.789-08", false},      // second check digit wrong
        {"123.456.789-19", false},      // first check digit wrong
        {"111.111.111-11", false},      // check digits fit, but one digit repeated
        {"000.000.000-00", false},
        {"999.999.999-99", false},
        {"", false},
        {"1234567890", false},          // ten digits
        {"123456789090", false},        // twelve digits
        {"123.456.78a-09", false},
        {"123.456.78 -  ", false},      // a mask typed in part
        {"123 456 789 09", false},      // inner blanks stay
    };
    for (const Case& c : cases) EXPECT_EQ(CPFValido(QString::fromLatin1(c.cpf)), c.valid) << c.cpf;
}
