#pragma once
#include <QMetaType>
#include <QVariant>

// A fetched value kept as the server's bytes until it is first read: a list of thousands of rows
// converts only what is shown or used. `offset`/`length` place the bytes in the data set's buffer.
struct PendingCell {
    quint32 offset = 0;
    quint32 length = 0;
};
Q_DECLARE_METATYPE(PendingCell)

// Asked at every read of a value: the type's description is one object, so its address tells.
inline bool IsPending(const QVariant& v) { return v.metaType().iface() == QMetaType::fromType<PendingCell>().iface(); }
