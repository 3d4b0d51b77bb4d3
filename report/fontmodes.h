#pragma once
#include <QFlags>

// Font modes of report text, combined freely: `negrito` is bold, the `comp` modes condense the text
// to 12, 15, 17 or 20 characters per inch. Without a `comp` mode text takes the report's default size.
enum ModoFonte : unsigned {
    negrito = 0x01,
    comp12 = 0x02,
    comp15 = 0x04,
    comp17 = 0x08,
    comp20 = 0x10,
};
Q_DECLARE_FLAGS(ModosFonte, ModoFonte)
Q_DECLARE_OPERATORS_FOR_FLAGS(ModosFonte)

// The usual combinations, as the report layouts name them.
namespace Fonte {
inline constexpr ModosFonte B12{negrito, comp12};
inline constexpr ModosFonte B15{negrito, comp15};
inline constexpr ModosFonte B17{negrito, comp17};
inline constexpr ModosFonte C12{comp12};
inline constexpr ModosFonte C15{comp15};
inline constexpr ModosFonte C17{comp17};
inline constexpr ModosFonte C20{comp20};
}

// Characters per inch of text in these modes; when several `comp` modes are given the most
// condensed one wins, as it would on the printer.
int CpiDosModos(ModosFonte modos, int cpiPadrao);
