/*
 * Builds the data module whose connection keeps route tables to guarded writes.
 */
#include "data/datamodule.h"
#include "data/correcaodarota.h"

TDataModule1* DataModule1 = nullptr;

TDataModule1::TDataModule1(const DbSettings& settings) : UniConnection1(settings)
{
    UniConnection1.keepToGuardedWrites(TabelasDaRota(), unguardedWrites);
}
