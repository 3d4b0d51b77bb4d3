#pragma once
#include <QString>
#include "frame/screenparts.h"
#include "widgets/dbcheckbox.h"
#include "widgets/dbedit.h"
#include "widgets/dbtext.h"

// Building blocks of the registers' record pages, beside the ones every screen has.

// A data-aware edit, named and bound, its letters forced as asked, with an optional edit mask.
DBEdit* CaixaDados(QWidget* parent, const QString& name, DataSource* source, const QString& field,
                   CharCase letras = CharCase::Upper, const QString& mask = {});
// The row's code, read-only and bold.
DBText* CodigoRegistro(QWidget* parent, DataSource* source, const QString& name = QStringLiteral("DBText1"));
// The "ATIVO" box over the column `ativo`.
DBCheckBox* CaixaAtivo(QWidget* parent, DataSource* source, const QString& name = QStringLiteral("DBCheckBox1"),
                       const QString& marcado = QStringLiteral("1"), const QString& desmarcado = QStringLiteral("0"));
