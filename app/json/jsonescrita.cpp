/*
 * Writes JSON text as byte arrays: Texto escapes and quotes a string, Objeto joins key-value pairs
 * in the order given, and AcrescentaNaLista grows list text that FechaLista closes.
 */
#include "app/json/jsonescrita.h"

namespace jsonescrita {

Json Texto(const QString& s)
{
    Json out = "\"";
    for (const char c : s.toUtf8()) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) out += QStringLiteral("\\u%1").arg(int(c), 4, 16, QLatin1Char('0')).toLatin1();
            else out += c;
        }
    }
    return out + "\"";
}

Json Objeto(std::initializer_list<std::pair<const char*, Json>> members)
{
    Json out = "{";
    bool first = true;
    for (const auto& [key, value] : members) {
        if (!first) out += ',';
        first = false;
        out += Texto(QLatin1String(key)) + ':' + value;
    }
    return out + '}';
}

void AcrescentaNaLista(Json& lista, const Json& item)
{
    if (lista.isEmpty()) lista = "[";
    // Only "[" alone means no item yet, so every item after the first is preceded by a comma.
    if (lista.size() > 1) lista += ',';
    lista += item;
}

} // namespace jsonescrita
