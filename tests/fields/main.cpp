// Test main of fields_tests: widgets run offscreen (also when CTest lists the
// tests at build time, on a machine without a display) and numbers are read
// and shown in the C locale unless a test says otherwise.
#include <cstdlib>

#include <QApplication>
#include <QLocale>

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale::c());
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
