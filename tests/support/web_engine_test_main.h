#pragma once

#include "step_four/contract/web_engine_startup.h"

#include <QGuiApplication>
#include <QTest>

namespace ekyc {

// QTEST_MAIN for a test that may show the contract screen: Qt WebEngine is set up before the
// application is made, as the app does it.
#define EKYC_WEB_ENGINE_TEST_MAIN(TestObject)                                                                          \
    int main(int argc, char *argv[])                                                                                   \
    {                                                                                                                  \
        prepareWebEngine();                                                                                            \
        QGuiApplication app(argc, argv);                                                                               \
        TestObject test;                                                                                               \
        QTEST_SET_MAIN_SOURCE_PATH                                                                                     \
        return QTest::qExec(&test, argc, argv);                                                                        \
    }

} // namespace ekyc
