#include <QApplication>
#include <gtest/gtest.h>
#include "core/userformats.h"
#include "data/datamodule.h"
#include "data/dberror.h"
#include "widgets/appearance.h"
#include "tests/support/testdb.h"

// Every test executable: a QApplication (offscreen) and DataModule1 on the suite's own database,
// made from the reference structure when the test command gives a server (RETAGUARDA_DB_*
// variables; a settings file of the user's is not for tests).
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    UseBrazilianFormats();  // as the program does at start
    AplicaAparencia();
    ::testing::InitGoogleTest(&argc, argv);
    // a write of a route's rows that skipped its guard fails the test that made it
    TDataModule1::unguardedWrites = UnguardedWrite::Refused;
    std::unique_ptr<TDataModule1> module;
    if (qEnvironmentVariableIsSet("RETAGUARDA_DB_PORT") || qEnvironmentVariableIsSet("RETAGUARDA_DB_HOST")) {
        try {
            testdb::Admin();
            module = std::make_unique<TDataModule1>(testdb::Settings());
            DataModule1 = module.get();
        } catch (const DbError& e) {
            fprintf(stderr, "test database unavailable: %s\n", qPrintable(e.message()));
            return 1;
        }
    }
    const int rc = RUN_ALL_TESTS();
    DataModule1 = nullptr;
    module.reset();
    testdb::Shutdown();
    return rc;
}
