#include "data/datamodule.h"

TDataModule1* DataModule1 = nullptr;

TDataModule1::TDataModule1(const DbSettings& settings) : UniConnection1(settings) {}
