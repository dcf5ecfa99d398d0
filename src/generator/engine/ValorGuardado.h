#pragma once

#include <QByteArray>
#include <QVariant>

// Row values put aside as bytes (in a spool on disk until the file's turn for them) and read back
// with the types the cursor gave them, so that a value formats the same either way.
namespace karvo::generator::valorGuardado {

// Appends `v` to `b`: null, text, integer, amount, date, real, logical or bytes (any other type is
// put aside as its text).
void grava(QByteArray& b, const QVariant& v);

// The value at `p`, which moves past it. Never reads at or past `fim`: a value cut short reads as
// null and leaves `p` at `fim`.
QVariant le(const char*& p, const char* fim);

// Every value of `b`, in order.
QVariantList todos(const QByteArray& b);

}  // namespace karvo::generator::valorGuardado
